// The combat brain's every frame: the attack state its weapon gives, and the move along the path, round a shape
// across the way and away from what its sensors feel.
#include "population/smart/smart_humanoid_controller.h"

#include <algorithm>
#include <cmath>

#include "combat/weapons/weapon.h"
#include "combat/weapons/weapon_kinds.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "player/damage/hit_entity.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {
constexpr float kStashEpsilon = 1e-10f;

float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// The way round a shape across the way: its footprint on the ground, the corners seen from the body found on it
// a little widened, and the points headed for beside them widened by what the body and its sensors need to pass.
constexpr float kDetourSilhouette = 0.2f;  ///< m: the body's middle stays at least a capsule's width off the shape.
constexpr float kDetourCrossing = 0.35f;   ///< m: a straight line this close to the shape still runs into it.
constexpr float kDetourClearance = 0.8f;   ///< m off the shape's corner that the body heads for.
constexpr float kDetourLongest = 6;        ///< s: a way round that takes longer is given up,
constexpr float kDetourRest = 2;           ///< and for this long no other is tried.

/// A shape's footprint: a rectangle on the ground round `centre`, along the axes `u` and `w`.
struct Footprint {
  Vec2 centre{0}, u{1, 0}, w{0, 1};
  float hu = 0, hw = 0;
  Vec2 Corner(int k, float widen) const {
    const float su = (k & 1) ? 1.f : -1.f, sw = (k & 2) ? 1.f : -1.f;
    return centre + u * (su * (hu + widen)) + w * (sw * (hw + widen));
  }
  bool Inside(const Vec2& p, float widen) const {
    const Vec2 d = p - centre;
    return std::fabs(glm::dot(d, u)) < hu + widen && std::fabs(glm::dot(d, w)) < hw + widen;
  }
  /// Whether the segment from `a` to `b` passes within `widen` of the rectangle.
  bool Crossed(const Vec2& a, const Vec2& b, float widen) const {
    const Vec2 la(glm::dot(a - centre, u), glm::dot(a - centre, w)), lb(glm::dot(b - centre, u), glm::dot(b - centre, w));
    const Vec2 half(hu + widen, hw + widen), d = lb - la;
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 2; ++i) {
      if (std::fabs(d[i]) < 1e-6f) {
        if (std::fabs(la[i]) > half[i]) return false;
        continue;
      }
      float ta = (-half[i] - la[i]) / d[i], tb = (half[i] - la[i]) / d[i];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) return false;
    }
    return true;
  }
};

Vec2 Flat(const Vec3& v) { return Vec2(v.x, v.z); }

Footprint FootprintOf(const Collider& c) {
  Footprint f;
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    const Transform& t = c.GetTransform();
    const Vec3 u = t.Right(), w = t.Forward();
    const Vec2 fu = Flat(u), fw = Flat(w);
    // A box lying level: its own axes; one tipped over onto its side is taken by its bounds.
    if (glm::length(fu) > 0.9f && glm::length(fw) > 0.9f) {
      f.centre = Flat(t.TransformPoint(box->Center()));
      f.u = glm::normalize(fu);
      f.w = glm::normalize(fw);
      const Vec3 half = box->Size() * 0.5f * t.LossyScale();
      f.hu = std::fabs(half.x);
      f.hw = std::fabs(half.z);
      return f;
    }
  }
  const Bounds b = c.WorldBounds();
  f.centre = Flat(b.center);
  f.hu = b.extents.x;
  f.hw = b.extents.z;
  return f;
}

}  // namespace

void SmartHumanoidController::FrameStep() {
  if (!IsInited() || !rootObject) return;
  SmartHumanoidAnimationController* animation = AnimationController.Get();
  if (animation && animation->CantMove()) return;
  Owner().transform.SetLocalPosition(kVec3Zero);
  Owner().transform.SetLocalRotation(kQuatIdentity);
  if (SmartHumanoidWeaponController* weapons = WeaponController.Get())
    currentAttackState = weapons->UpdateAttackState(attackEnemy);
  UpdateAttack(currentAttackState);
  ProceedMove();
}

void SmartHumanoidController::UpdateAttack(AttackState& state) {
  const bool aim = state.Aim;
  if (!aim && previousAim) {
    smoothAim = true;
    lastAimTime = Time::Now();
  }
  previousAim = aim;
  if (smoothAim) {
    if (Time::Now() - lastAimTime < AimDelay)
      state.Aim = true;
    else
      smoothAim = false;
  }
  if (state.rangedAttackState == RangedAttackState::ShootInFriendly) strafeTimer = StrafeTime;
  SmartHumanoidWeaponController* weapons = WeaponController.Get();
  if (weapons && weapons->HoldsRanged() && !weapons->CheckCurrentWeaponAmmoExist())
    if (weapons->ActivateWeaponByType(WeaponArchetype::Melee)) {
      previousAim = false;
      attackDistance = MeleeAttackDistance;
    }
  if (state.CanAttack && weapons) {
    weapons->Attack(enemyTarget.Get());
    if (DebugLog && enemyTarget) Log::Info("Атакую: {}", enemyTarget->Owner().name);
  }
}

void SmartHumanoidController::ProceedMove() {
  SmartHumanoidAnimationController* animation = AnimationController.Get();
  if (!IsInited() || !rootObject || (animation && animation->CantMove())) return;
  Vec3 moveDirection{0}, side{0};
  float targetSpeed = 0;
  const Transform& body = rootObject->transform;
  const Vec3 pos = body.Position(), fwd = body.Forward(), up = kVec3Up;
  Vec3 look = pos + fwd + up * TargetHeightOffset;
  NavMeshAgent* agent = NavigationAgent.Get();
  const float dt = Time::Delta();
  if (!moveToDestination) {
    if (agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh()) agent->isStopped = true;
    look = enemyTargetPosition + up * TargetHeightOffset;
    if (enemyTarget) {
      moveDirection = Normalize(enemyTargetPosition - pos);
      moveSpeed = kStandTurnSpeed;
    }
  } else {
    if (agent) agent->isStopped = false;
    const bool followsPath = agent && agent->HasPath() && !directApproach;
    if (followsPath || directApproach) {
      Vec3 toward = followsPath ? agent->SteeringTarget() : approachPoint;
      // A car parked across the way, or another officer, is gone round by its nearer side, toward the goal.
      bool detouring = false;
      if (!attackEnemy) toward = DetourGoal(pos, toward, detouring);
      Vec3 d = SmoothVelocityVector(Normalize(Vec3(toward.x - pos.x, 0, toward.z - pos.z)));
      // Heading straight for the enemy, a blocking car or wall takes longer to get round than a path corner.
      if (!attackEnemy && !detouring)
        d = CalculateMoveVectorWithObstaclesAvoid(d, true, directApproach ? kDirectEvadeTime : EvadeTime);
      moveDirection = d;
      targetSpeed = moveSpeed;
      look = pos + moveDirection + up * TargetHeightOffset;
    }
    if (currentActionState == ActionState::RunOut && enemyTarget) {
      Vec3 away = SmoothVelocityVector(Normalize(pos - enemyTarget->GetTransform().Position()));
      moveDirection = CalculateMoveVectorWithObstaclesAvoid(away, true, RunOutEvadeTime);
      targetSpeed = moveSpeed;
      look = pos + moveDirection + up * TargetHeightOffset;
    }
  }
  if (strafeTimer > 0) {
    // Sidestep out of a friend's way: full sideways input, no forward push, still facing the enemy.
    side = Vec3(1, 0, 0);
    targetSpeed = 0;
    moveDirection = Normalize(enemyTargetPosition - pos);
    strafeTimer -= dt;
  }
  smoothedSpeed += (targetSpeed - smoothedSpeed) * std::clamp(LerpMult * dt, 0.f, 1.f);
  input.CamMove = moveSpeed * moveDirection;
  input.InputMove = Vec3(side.x, smoothedSpeed, side.z);
  input.LookPos = look;
  input.SmoothAimRotation = true;
  input.AimTurn = true;
  input.AttackState = currentAttackState;
  if (animation) animation->Move(input);
  DropSensorStatus();
}

Vec3 SmartHumanoidController::DetourGoal(const Vec3& pos, const Vec3& goal, bool& detouring) {
  detouring = false;
  const Vec2 at = Flat(pos), to = Flat(goal);
  // What the enemy stands in or on is what the NPC goes for, not round.
  const HitEntity* enemy = enemyTarget.Get();
  const DrivableVehicle* enemyVehicle = enemy ? enemy->Owner().GetInParent<DrivableVehicle>() : nullptr;
  const auto usable = [&](const Collider* c) {
    if (!c || !c->Enabled() || !c->Owner().ActiveInHierarchy() || c->IsTrigger()) return false;
    if (enemy && (&c->Owner() == &enemy->Owner() || c->GetTransform().IsChildOf(enemy->GetTransform()))) return false;
    if (enemyVehicle && c->Owner().GetInParent<DrivableVehicle>() == enemyVehicle) return false;
    return true;
  };
  // Shapes gone or left far behind drop out; new ones met in front join.
  int kept = 0;
  for (int i = 0; i < detour.count; ++i)
    if (usable(detour.around[static_cast<size_t>(i)].Get())) detour.around[static_cast<size_t>(kept++)] = detour.around[static_cast<size_t>(i)];
  for (int i = kept; i < detour.count; ++i) detour.around[static_cast<size_t>(i)] = nullptr;
  detour.count = kept;
  bool joined = false;
  for (const Ref<Collider>& r : frontTouched) {
    Collider* c = r.Get();
    if (!usable(c) || detour.count >= Detour::kShapes || Time::Now() < detour.restUntil) continue;
    const auto end = detour.around.begin() + detour.count;
    if (std::find_if(detour.around.begin(), end, [c](const Ref<Collider>& x) { return x.Get() == c; }) != end) continue;
    if (!FootprintOf(*c).Crossed(at, to, kDetourCrossing)) continue;
    detour.around[static_cast<size_t>(detour.count++)] = c;
    joined = true;
  }
  const auto stop = [&] {
    for (Ref<Collider>& r : detour.around) r = nullptr;
    detour.count = 0;
    detour.side = 0;
    return goal;
  };
  if (detour.count == 0) return stop();
  if (detour.side != 0 && Time::Now() - detour.since > kDetourLongest) {
    // Round and round something that will not let him by: the sensors' veer takes over for a while.
    detour.restUntil = Time::Now() + kDetourRest;
    return stop();
  }
  std::array<Footprint, Detour::kShapes> shapes;
  int count = 0;
  bool crossed = false;
  for (int i = 0; i < detour.count; ++i) {
    const Footprint f = FootprintOf(*detour.around[static_cast<size_t>(i)]);
    // A shape the body stands in, as its bounds give it (a wheel, a slanting part), marks no corner to head for.
    if (f.Inside(at, kDetourSilhouette)) continue;
    shapes[static_cast<size_t>(count++)] = f;
    crossed = crossed || f.Crossed(at, to, kDetourCrossing);
  }
  const Vec2 way = to - at;
  if (!crossed || glm::length(way) < 1e-3f) return stop();
  // The corners that bound the shapes as seen from here, to the left and to the right of the line to the goal.
  const Vec2 ahead = glm::normalize(way);
  float most[2] = {-kPi, kPi};
  Vec2 beside[2] = {to, to};
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < 4; ++k) {
      const Vec2 v = shapes[static_cast<size_t>(i)].Corner(k, kDetourSilhouette) - at;
      const float angle = std::atan2(Cross(ahead, v), glm::dot(ahead, v));
      if (angle > most[0]) {
        most[0] = angle;
        beside[0] = shapes[static_cast<size_t>(i)].Corner(k, kDetourClearance);
      }
      if (angle < most[1]) {
        most[1] = angle;
        beside[1] = shapes[static_cast<size_t>(i)].Corner(k, kDetourClearance);
      }
    }
  // The side is chosen when the way round starts and again when another shape joins it, for the shorter way.
  if (detour.side == 0 || joined) {
    const float left = glm::length(beside[0] - at) + glm::length(to - beside[0]);
    const float right = glm::length(beside[1] - at) + glm::length(to - beside[1]);
    const int side = left < right ? 1 : -1;
    if (detour.side == 0) detour.since = Time::Now();
    detour.side = side;
    evadeTimer = 0;
    stashedMoveVector = kVec3Zero;
  }
  detouring = true;
  const Vec2 corner = beside[detour.side > 0 ? 0 : 1];
  return Vec3(corner.x, pos.y, corner.y);
}

Vec3 SmartHumanoidController::SmoothVelocityVector(const Vec3& v) {
  velocityFilter.AddSample(Vec2(v.x, v.z));
  const Vec2 f = velocityFilter.GetValue();
  return Normalize(Vec3(f.x, 0, f.y));
}

Vec3 SmartHumanoidController::CalculateMoveVectorWithObstaclesAvoid(Vec3 v, bool resetEvade, float evadeTime) {
  if (evadeTimer > 0) {
    if (Dot(stashedMoveVector, stashedMoveVector) >= kStashEpsilon)
      v = stashedMoveVector;
    else
      stashedMoveVector = v;
    if (resetEvade) {
      evadeTimer -= Time::Delta();
      if (evadeTimer <= 0) stashedMoveVector = kVec3Zero;
    }
  }
  if (!frontBlocked) return v;
  // Veer by the body's side. While the front stays blocked frame after frame, the veer is added to the one kept from
  // the frame before and so settles on the body's side; a side taken across the kept direction instead would turn
  // it on by an eighth of a circle every frame, and the body, unable to follow, would spin on the spot.
  const Vec3 right = rootObject ? Normalize(rootObject->transform.Right()) : kVec3Right;
  const Vec3 turned = Normalize(!leftBlocked && rightBlocked ? v - right : v + right);
  stashedMoveVector = turned;
  evadeTimer = evadeTime;
  return turned;
}

}  // namespace bay
