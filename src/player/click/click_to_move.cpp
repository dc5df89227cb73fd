/*
 * Steers a humanoid from clicks or stick input and marks its destination with a pulsing projector.
 * Each frame the driver turns input into a target and perhaps an enemy, then measures the distance
 * to that enemy, then fills one motor input from the navigation path. The order matters: the last
 * step acts on the attack flag that the step before has just set. The path comes from the agent,
 * while the direction, look point and flags go to the animation controller.
 */
#include "player/click/click_to_move.h"

#include <cmath>

#include "camera_input/rig/camera_manager.h"
#include "combat/entities/entity_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/camera.h"
#include "platform/render/projector.h"
#include "player/character/human.h"
#include "player/motor/animation_controller.h"

namespace bay {

// ---- The ground marker ----

void RTSProjector::OnCreate() {
  Instance = this;
  projector = Get<Projector>();
}

void RTSProjector::OnDestroy() {
  // Another marker may have taken the static reference since; clearing it only when it still names
  // this one keeps the other reachable.
  if (Instance.Get() == this) Instance = nullptr;
}

void RTSProjector::OnFrame() {
  timeout -= Time::Delta();
  Projector* p = projector.Get();
  if (!p) return;
  if (timeout > 0 && AnimTimeout > 0) {
    // The fraction runs from 1 down to 0, and each half of it is stretched to a full sweep from
    // FovMax to FovMin. With 0.45 s of 0.6 s left, t is 0.75, k is 0.5 and the field of view is
    // 30; at t = 0.5 it jumps back to 40 for the second sweep.
    float t = timeout / AnimTimeout;
    float k = 2 * (t > 0.5f ? t - 0.5f : t);
    p->fieldOfView = FovMin + (FovMax - FovMin) * k;
  } else {
    p->fieldOfView = FovMax;
  }
}

void RTSProjector::Project(const Vec3& pos, const Vec4& color) {
  if (Projector* p = projector.Get()) {
    p->color = color;
    p->SetEnabled(true);
    p->fieldOfView = FovMax;
  }
  timeout = AnimTimeout;
  GetTransform().SetPosition(pos + kVec3Up * Distance);
}

void RTSProjector::Enable() {
  if (Projector* p = projector.Get()) p->SetEnabled(true);
}

void RTSProjector::Disable() {
  if (Projector* p = projector.Get()) p->SetEnabled(false);
}

// ---- The driver ----

namespace {
constexpr float kEnemyPickRadius = 2;  ///< A click this near an enemy picks it (m).
constexpr float kStickReach = 10;      ///< The stick's point lies this far ahead (m).
constexpr float kArrived = 1;          ///< Squared distance to the destination that counts as there (m²).
constexpr float kEnemyLookHeight = 1.6f;
const Vec4 kDestinationColor{1, 1, 1, 1};
const Vec4 kEnemyColor{1, 0, 0, 1};
}  // namespace

void AIController::OnCreate() {
  agent = Get<NavMeshAgent>();
  if (NavMeshAgent* a = agent.Get()) a->SetEnabled(true);
  animController = Get<AnimationController>();
  human = Get<Human>();
  inputManager = &InputManager::Instance();
  targetPos = GetTransform().Position();
}

void AIController::Activate(bool status) {
  SetEnabled(status);
  if (NavMeshAgent* a = agent.Get()) a->SetEnabled(status);
  // With the target reset to where the body stands, the next destination counts as new unless it
  // lies within the tolerance of that spot.
  targetPos = GetTransform().Position();
}

void AIController::SetTarget(const Vec3& target) {
  // The comparison is with the last accepted target, so small shifts add up: at a tolerance of 1,
  // a request 0.6 m away is dropped and one 1.2 m away starts a new path.
  if (Distance(target, targetPos) <= TargetChangeTolerance) return;
  targetPos = target;
  if (NavMeshAgent* a = agent.Get()) {
    // A stop for an attack ends with the next destination.
    a->isStopped = false;
    a->SetDestination(target);
  }
  // An enemy gets its red marker from FollowEnemy instead, and stick targets get none.
  if (!enemyTarget && !stickMove)
    if (RTSProjector* marker = RTSProjector::Instance.Get()) marker->Project(target, kDestinationColor);
}

Vec3 AIController::SmoothVelocityVector(const Vec3& v) {
  // Height is dropped before filtering. Walking and attacking share this one filter, so earlier
  // samples still count when Drive switches between them.
  velocityFilter.AddSample(Vec2(v.x, v.z));
  const Vec2 f = velocityFilter.GetValue();
  return Normalize(Vec3(f.x, 0, f.y));
}

void AIController::OnFrame() {
  Human* h = human.Get();
  if (!h || h->Remote || h->Dead) return;
  ReadInput();
  FollowEnemy();
  Drive();
}

void AIController::ReadInput() {
  InputManager* in = inputManager.Get();
  if (!in) return;
  const InputSlot& waypoint = in->GetInput(InputType::WaypointPos);
  if (waypoint.Valid) {
    if (const Vec3* point = std::get_if<Vec3>(&waypoint.value)) {
      // This must come before SetTarget, which reads it to choose whether to show the white
      // marker. The result replaces any earlier enemy.
      enemyTarget = EntityManager::Instance().Find(*point, kEnemyPickRadius, "Player");
      // The marker shows the new destination only when it comes from a click.
      stickMove = false;
      SetTarget(*point);
      // A click takes precedence over the stick in the same frame.
      return;
    }
  }
  if (in->inputPreset != InputPreset::RPG) return;
  const InputSlot& move = in->GetInput(InputType::Move);
  const Vec2* stick = move.Valid ? std::get_if<Vec2>(&move.value) : nullptr;
  if (!stick) return;
  Camera* camera = Camera::Main();
  if (!camera) return;
  Vec3 forward = camera->GetTransform().Forward();
  forward.y = 0;
  // A camera looking straight down leaves almost no horizontal part to normalize, so the world's
  // forward stands in.
  forward = Length(forward) > 1e-5f ? Normalize(forward) : kVec3Forward;
  Vec3 right = camera->GetTransform().Right();
  stickMove = true;
  // A stick at (0, 1) sets a point 10 m ahead. One that reads valid but centred sets the body's
  // own position, which Drive treats as arrived.
  SetTarget(GetTransform().Position() + (forward * stick->y + right * stick->x) * kStickReach);
}

void AIController::FollowEnemy() {
  attackEnemy = false;
  HitEntity* enemy = enemyTarget.Get();
  if (!enemy) return;
  Vec3 at = enemy->GetTransform().Position();
  // Projecting every frame restarts the timeout, so the pulse cannot run its course while an enemy
  // is followed.
  if (RTSProjector* marker = RTSProjector::Instance.Get()) marker->Project(at, kEnemyColor);
  if (enemy->Dead) {
    enemyTarget = nullptr;
    if (NavMeshAgent* a = agent.Get()) a->ResetPath();
    return;
  }
  Vec3 d = at - GetTransform().Position();
  if (Dot(d, d) < AttackDistance * AttackDistance) attackEnemy = true;
}

void AIController::Drive() {
  Transform& t = GetTransform();
  AnimationController::Input in;
  in.lookPos = t.Position() + t.Forward() + kVec3Up * TargetLookOffset;
  bool aiming = false;
  NavMeshAgent* a = agent.Get();
  if (a && a->HasPath()) {
    HitEntity* enemy = enemyTarget.Get();
    if (attackEnemy && enemy) {
      if (WeaponController* weapons = Get<WeaponController>()) weapons->Attack(enemy);
      a->isStopped = true;
      // The look point still holds its default here, so this is the body's own forward; it has to
      // be read before the next line moves the look point to the enemy.
      in.camMove = SmoothVelocityVector(in.lookPos - t.Position());
      in.lookPos = enemy->GetTransform().Position() + kVec3Up * kEnemyLookHeight;
      aiming = true;
    } else {
      Vec3 toDestination = a->Destination() - t.Position();
      // Within one metre the input keeps its defaults, so no move is requested and the look point
      // stays straight ahead.
      if (Dot(toDestination, toDestination) > kArrived) {
        in.camMove = SmoothVelocityVector(a->SteeringTarget() - t.Position());
        in.inputMove = Vec3(0, 1, 0);
        in.lookPos = t.Position() + in.camMove + kVec3Up * TargetLookOffset;
      }
    }
  }
  if (aiming)
    if (WeaponController* weapons = Get<WeaponController>()) weapons->Aim();
  InputManager* input = inputManager.Get();
  bool reset = input && input->GetInput(InputType::Reset, false);
  if (reset) {
    if (CameraManager* cameras = CameraManager::Instance()) cameras->ResetCameraMode();
    if (Human* h = human.Get()) h->Resurrect();
  }
  in.die = human && human->Dead;
  in.reset = reset;
  in.smoothAimRotation = true;
  if (AnimationController* motor = animController.Get()) motor->Move(in);
}

}  // namespace bay
