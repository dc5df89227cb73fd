// Super flight: gravity off, the body follows the view at cruise, backward, strafe or sprint speed, levels out
// near the ground and water, and slides along building faces.

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "player/sensors/surface_sensor.h"
#include "player/stats/stats_manager.h"

namespace bay {

namespace {
constexpr float kDeadZone = 0.1f;
constexpr float kFlyDrag = 1;
constexpr Vec3 kFlatCapsuleCentre{0, 0.55f, 0};  ///< The sprinting flier's capsule lies along z about this point.

float WrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360 : a;
}
}  // namespace

void AnimationController::SetCollisionInvulStatus(bool on) {
  RDCollInvulOnFly = on;
  if (!on && IsSuperFlying && flyCollInvulHeld && player) {
    player->SetRDCollInvul(false);
    flyCollInvulHeld = false;
  }
}

void AnimationController::SetExplosionInvulStatus(bool on) {
  RDExpInvulOnFly = on;
  if (!on && IsSuperFlying && flyExpInvulHeld && player) {
    player->SetRDExpInvul(false);
    flyExpInvulHeld = false;
  }
}

void AnimationController::ResetDrag() {
  if (rbody) rbody->SetDrag(defaultDrag);
}

void AnimationController::ResetCollisionNormal() {
  resetNearWalls = true;
  collisionNormal = Vec3(0);
}

void AnimationController::SetCapsuleToVertical() {
  if (!capsule || capsule->Direction() == 1) return;
  capsule->SetDirection(1);
  capsule->SetCenter(Vec3(0, 1, 0));
}

void AnimationController::SetCapsuleToHorizontal() {
  if (!capsule || capsule->Direction() == 2) return;
  // Laid along his heading at once, the body would reach into a wall he faces, and the solver would push it out the
  // shortest way, which from a tall building is down through the pavement into the ground. He stays upright until
  // he has room to lie flat.
  const Transform& t = capsule->GetTransform();
  const Vec3 centre = t.Position() + t.Rotation() * kFlatCapsuleCentre;
  const Vec3 reach = t.Forward() * std::max(0.0f, capsule->Height() * 0.5f - capsule->Radius());
  const int32_t solids = Physics::CollisionMaskOf(capsule->Owner().layer);
  for (const Collider* c :
       Physics::OverlapCapsule(centre - reach, centre + reach, capsule->Radius(), solids, TriggerQuery::Ignore))
    if (!c->AttachedRigidbody()) return;
  capsule->SetDirection(2);
  capsule->SetCenter(kFlatCapsuleCentre);
}

void AnimationController::UpdatePlayerStats() {
  if (!isPlayer) return;
  StatsManager* stats = StatsManager::Instance();
  if (!stats) return;
  // A stat the table does not list reads 0: it would freeze the swings or ground the flight, so it is left alone.
  if (stats->Lists(StatsList::MeleeWeaponAttackSpeed))
    meleeWeaponAttackSpeedMultipler = stats->GetPlayerStat(StatsList::MeleeWeaponAttackSpeed);
  if (stats->Lists(StatsList::SuperFlySpeedMult)) {
    float mult = stats->GetPlayerStat(StatsList::SuperFlySpeedMult);
    SuperFlySpeed = SuperFlyDefaultSpeed * mult;
    SuperFlyBackwardsSpeed = SuperFlyStrafeSpeed = SuperFlySpeed * 0.5f;
    SuperFlySprintSpeed = SuperFlyDefaultSprintSpeed * mult;
  }
}

float AnimationController::SwitchButtonsState(std::vector<Ref<SceneObject>>& buttons, float start, float cd) {
  float now = static_cast<float>(Time::Now());
  if (now - start < cd) return start;
  for (Ref<SceneObject>& b : buttons)
    if (SceneObject* o = b.Get()) o->SetActive(!o->ActiveSelf());
  return now;
}

void AnimationController::AutoResetButtonsState(std::vector<Ref<SceneObject>>& buttons, float start, float cd) {
  if (buttons.empty() || !buttons.front() || buttons.front()->ActiveSelf()) return;
  if (static_cast<float>(Time::Now()) - start < cd) return;
  for (Ref<SceneObject>& b : buttons)
    if (SceneObject* o = b.Get()) o->SetActive(true);
}

void AnimationController::ManageSuperFlying() {
  bool requested = player && player->IsFlying();
  if (requested && _gliding) SetGliding(false);
  if (requested && !IsSuperFlying)
    StartSuperFlying();
  else if (!requested && IsSuperFlying)
    StopSuperFlying();
}

void AnimationController::StartSuperFlying() {
  // A walk to a car would go on steering him in the air.
  if (player) player->AbortMoveToCar();
  if (rbody) rbody->SetDrag(kFlyDrag);
  // Flight holds each immunity at most once, so a restart cannot pile them up.
  if (RDCollInvulOnFly && player && !flyCollInvulHeld) {
    player->SetRDCollInvul(true);
    flyCollInvulHeld = true;
  }
  if (RDExpInvulOnFly && player && !flyExpInvulHeld) {
    player->SetRDExpInvul(true);
    flyExpInvulHeld = true;
  }
  FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
  // Taking off out of a rope flight cut short in the air, the rope's view stayed on through the flight, and at a
  // sprint it stood back metres: the flight's view is the on-foot one with its flying sets.
  if (flyCameraEnabled) LeaveFlyCamera();
  IsSuperFlying = true;
  StartSuperFlyEvent.Raise();
}

void AnimationController::StopSuperFlying() {
  ResetDrag();
  ResetCollisionNormal();
  if (player && flyCollInvulHeld) player->SetRDCollInvul(false);
  if (player && flyExpInvulHeld) player->SetRDExpInvul(false);
  flyCollInvulHeld = flyExpInvulHeld = false;
  FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
  IsSuperFlying = false;
  StopSuperFlyEvent.Raise();
  Transform& t = Owner().transform;
  Quat upright = QuatFromEuler(Vec3(0, t.EulerAngles().y, 0));
  t.SetRotation(upright);
  if (rbody) rbody->MoveRotation(upright);
  SetCapsuleToVertical();
}

bool AnimationController::NearGroundOrWater() const {
  if (AnimOnGround) return true;
  SurfaceSensor* s = SurfaceSensorRef.Get();
  return s && (s->AboveWater() || s->InWater());
}

void AnimationController::SuperFlyMovement(const Vec3& lookDelta) {
  if (!rbody) return;
  rbody->SetUseGravity(false);
  Transform& t = Owner().transform;
  Camera* cam = Camera::Main();
  Transform* camT = cam ? &cam->Owner().transform : nullptr;
  Vec3 d = camT ? camT->Forward() : t.Forward();
  Vec3 camRight = camT ? camT->Right() : t.Right();
  float dt = Time::Delta();

  flyNearWalls = SqrLength(collisionNormal) >= 1e-10f;
  if (resetNearWalls) {
    resetNearWalls = false;
    flyNearWalls = true;
  }
  Vec3 stick = input.inputMove;
  bool outsideDeadZone = std::fabs(stick.y) >= kDeadZone || std::fabs(stick.x) >= kDeadZone;
  // The look point is kept in his front half (his head never turns round to look behind him), but a flier heads
  // where the view does: with the view behind him, the look point mirrored in front would hold him flying on
  // backwards, facing the view, for as long as the two stayed in line.
  Vec3 heading = lookDelta;
  if (camT)
    if (Vec3 view = t.InverseTransformDirection(d); view.z < 0) heading = view;
  float pitch = 0, yaw = 0;
  if (input.sprint)
    pitch = -std::atan2(lookDelta.y, lookDelta.z) * kRad2Deg;
  else if (outsideDeadZone || input.attackState.Aim)
    yaw = std::atan2(heading.x, heading.z) * kRad2Deg;
  if (input.smoothAimRotation) {
    pitch *= dt * 10;
    yaw *= dt * 10;
  }
  Quat before = t.Rotation();
  Vec3 e = EulerFromQuat(before * QuatFromEuler(Vec3(0, yaw, 0)) * QuatFromEuler(Vec3(pitch, 0, 0)));
  e = Vec3(WrapDegrees(e.x), WrapDegrees(e.y), WrapDegrees(e.z));
  bool low = NearGroundOrWater();
  if (low) {
    // Nose down is positive pitch; a nose-up pitch (near 360) is capped to the same small dive.
    if (e.x > MaxAngleNearTheGround) e.x = MaxAngleNearTheGround;
    if (d.y < 0 && stick.y > 0) d.y = 0;
  }
  if (SurfaceSensor* s = SurfaceSensorRef.Get(); s && s->InWater()) {
    Vec3 p = t.Position();
    p.y = Lerp(p.y, s->CurrWaterSurfaceHeight(), Clamp01(2 * dt));
    t.SetPosition(p);
  }
  Quat sprintRotation;
  if (!flyNearWalls) {
    turnAnimMult = 1;
    sprintRotation = QuatFromEuler(Vec3(e.x, e.y, 0));
  } else {
    turnAnimMult = -1;
    sprintRotation = before;
    // The face takes what pushes into it and leaves the rest as it is. Scaled back up to the full course, the small
    // rest of a view a little down (as the view behind a flier looks) would drop him down the face at full speed.
    if (Dot(d, collisionNormal) < 0 && stick.y > 0) d = d - collisionNormal * Dot(d, collisionNormal);
  }
  float speed, strafeSpeed = 0;
  if (input.sprint) {
    t.SetRotation(sprintRotation);
    SetCapsuleToHorizontal();
    speed = SuperFlySprintSpeed;
  } else {
    t.SetRotation(Slerp(t.Rotation(), QuatFromEuler(Vec3(0, e.y, 0)), Clamp01(dt * FlyRotationLerpMult)));
    SetCapsuleToVertical();
    speed = stick.y < 0 ? SuperFlyBackwardsSpeed : SuperFlySpeed;
    strafeSpeed = SuperFlyStrafeSpeed;
  }
  // The body takes this rotation with the transform. Queued as a move, it would be applied only in the next physics
  // step, after that step's turn towards the view, and undo the turn.
  if (!outsideDeadZone) return;
  Vec3 v;
  if (input.sprint)
    v = (low ? d : t.Forward()) * forwardAmount * speed;
  else
    v = d * forwardAmount * speed + camRight * strafeAmount * strafeSpeed;
  rbody->SetVelocity(v);
}

void AnimationController::OnCollisionEnter(const Collision& collision) {
  int layer = collision.object ? collision.object->layer : -1;
  if (IsSuperFlying && (layer == simpleObjectsLayer || layer == complexObjectsLayer)) {
    float len = Length(collision.impulse);
    collisionNormal = len > 1e-5f ? collision.impulse / len : Vec3(0);
  }
  // A rope flight that strikes a wall of the flight layers ends there: on a climbable face it clings, else it stops.
  if (ropeState == RopeShootState::Flying && LayerInLayerMask(layer, WallsLayerMask) && !collision.contacts.empty()) {
    const ContactPoint& c = collision.contacts.front();
    targetPoint = c.point;
    targetNormal = c.normal;
    if (IsClimbAngle(c.normal))
      RopeFlyFinish();
    else
      RopeFlyCancel();
  }
}

void AnimationController::OnCollisionStay(const Collision& collision) { FaceWall(collision); }

void AnimationController::OnCollisionExit(const Collision& collision) {
  int layer = collision.object ? collision.object->layer : -1;
  if (IsSuperFlying && (layer == simpleObjectsLayer || layer == complexObjectsLayer)) collisionNormal = Vec3(0);
}

}  // namespace bay
