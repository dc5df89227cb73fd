/*
 * Drives a borrowed NPC body one frame at a time, between an `Init` that takes its animator,
 * rigidbody and collider and a `DeInit` that gives them back. `Move` reads the body's velocity
 * into a shared field, derives turn and forward amounts, rotates, checks the ground, corrects the
 * velocity, feeds the animator and writes the velocity back last. The ground result decides
 * friction, gravity and whether root motion applies. The state behaviours at the end react to
 * animator states, one of them releasing the flag that `CantMove` reports.
 */
#include "population/smart/smart_humanoid_animation_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/explosions/explosion.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/aiming/target_manager.h"
#include "population/npc/base_npc.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kSmashAhead = 1;    ///< m in front of the body.
constexpr float kSmashLift = 0.8f;  ///< m: at the waist, so the pavement under the fists blocks none of the blast.
}  // namespace

// The robot tag is read from this component's own object, not from the NPC it later controls.
// Reserving the hit list here spares the ground check an allocation.
void SmartHumanoidAnimationController::OnCreate() {
  isRobot = Owner().CompareTag("Robot");
  groundHits.reserve(currentHits.size());
}

// The model's collider is preferred, with the NPC's own object as fallback. Its material must be
// saved before `Move` first replaces it. Starting as grounded keeps the first ground check from
// reporting a landing.
void SmartHumanoidAnimationController::Init(BaseNPC& npc) {
  controlledAnimator = npc.NPCAnimator.Get();
  rbody = npc.NPCRigidbody.Get();
  mainCollider = nullptr;
  if (SceneObject* model = npc.RootModel.Get()) mainCollider = model->Get<Collider>();
  if (!mainCollider) mainCollider = npc.Owner().Get<Collider>();
  if (const Collider* collider = mainCollider.Get()) ownMaterial = collider->Material();
  rootObject = &npc.Owner();
  onGround = true;
  turnAmount = forwardAmount = strafeAmount = 0;
}

// Gravity, root motion and friction are restored while the references are still set, because
// `Move` may have left each of them changed.
void SmartHumanoidAnimationController::DeInit() {
  if (Rigidbody* body = rbody.Get()) body->SetUseGravity(true);
  if (Animator* animator = controlledAnimator.Get()) animator->applyRootMotion = true;
  if (Collider* collider = mainCollider.Get()) collider->SetMaterial(ownMaterial);
  controlledAnimator = nullptr;
  rbody = nullptr;
  mainCollider = nullptr;
  rootObject = nullptr;
}

bool SmartHumanoidAnimationController::CantMove() const {
  // The parameter's existence is tested first, so an animator without it counts as free to move.
  const Animator* animator = controlledAnimator.Get();
  return animator && animator->HasParameter("ForceGet") && animator->GetBool("ForceGet");
}

void SmartHumanoidAnimationController::Move(const Input& newInput) {
  Animator* animator = controlledAnimator.Get();
  Rigidbody* body = rbody.Get();
  if (!animator || !body || !rootObject) return;
  input = newInput;
  lookPos = newInput.LookPos;
  velocity = body->Velocity();
  ConvertMoveInput();
  TurnTowardsLook();
  const Transform& t = rootObject->transform;
  // The turn rate grows with forward movement: at forward 0.5 it is 270, so a turn amount of 0.5
  // gives 135 degrees per second.
  const float extra = Time::Delta() * turnAmount *
                      (StationaryTurnSpeed + (MovingTurnSpeed - StationaryTurnSpeed) * std::clamp(forwardAmount, 0.f, 1.f));
  if (extra != 0) rootObject->transform.SetRotation(QuatFromEuler(Vec3(0, extra, 0)) * t.Rotation());
  GroundCheck();

  // The limit is the smallest normal float, so in effect only a zero move counts as standing.
  const bool standing = Length(input.CamMove) < std::numeric_limits<float>::min();
  if (Collider* collider = mainCollider.Get())
    collider->SetMaterial(onGround && standing ? HighFrictionMaterial : ZeroFrictionMaterial);
  if (onGround) {
    // Cleared only after the ground check, which needs the vertical speed for its tests and for
    // the landing callback.
    velocity.y = 0;
    if (standing) velocity.x = velocity.z = 0;
  } else {
    // With a 0.02 s frame this closes 4% of the gap to the air speed; the clamp stops a long frame
    // from overshooting.
    const float k = std::clamp(AirControl * Time::Delta(), 0.f, 1.f);
    const Vec3 air = input.CamMove * AirSpeed;
    velocity.x += (air.x - velocity.x) * k;
    velocity.z += (air.z - velocity.z) * k;
    body->SetUseGravity(true);
    // The body's own gravity already counts once, so only the excess is added: a multiplier of 2
    // adds one more gravity.
    body->AddForce(Physics::Gravity() * (GravityMultiplier - 1) * body->Mass());
  }
  UpdateAnimator();
  body->SetVelocity(velocity);
  if (Animator* a = controlledAnimator.Get()) {
    Vec3 look = lookPos;
    if (SceneObject* target = LookTarget.Get()) look = target->transform.Position();
    a->SetLookAtWeight(LookAtWeight.weight, LookAtWeight.bodyWeight, LookAtWeight.headWeight, LookAtWeight.eyesWeight,
                       LookAtWeight.clampWeight);
    a->SetLookAtPosition(look);
  }
}

void SmartHumanoidAnimationController::ConvertMoveInput() {
  const Vec3 local = rootObject->transform.InverseTransformDirection(input.CamMove);
  // The angle is in radians and zero straight ahead: equal parts right and forward give about
  // 0.785.
  turnAmount = std::atan2(local.x, local.z);
  forwardAmount = local.z;
  strafeAmount = local.x;
  // While aiming, the raw input replaces both amounts, but the turn amount still comes from the
  // world move.
  if (input.AttackState.Aim) {
    forwardAmount = input.InputMove.y;
    strafeAmount = input.InputMove.x;
  }
}

void SmartHumanoidAnimationController::TurnTowardsLook() {
  // Only a body with almost no forward movement turns by itself. A look point 120 degrees aside
  // adds 120 * 2 * 0.001 = 0.24 to the turn amount.
  if (std::fabs(forwardAmount) >= 0.01f) return;
  const Transform& t = rootObject->transform;
  const Vec3 local = t.InverseTransformDirection(lookPos - t.Position());
  const float angle = std::atan2(local.x, local.z) * kRadToDeg;
  if (std::fabs(angle) > AutoTurnThresholdAngle) turnAmount += angle * AutoTurnSpeed * 0.001f;
}

void SmartHumanoidAnimationController::GroundCheck() {
  Rigidbody* body = rbody.Get();
  const Vec3 position = rootObject->transform.Position();
  // Starting 0.1 m up, the ray reaches 0.4 m below the body's position.
  const int count = Physics::RaycastNonAlloc(position + kVec3Up * kGroundRayLift, -kVec3Up, currentHits,
                                             kGroundRayLength, GroundLayerMask, TriggerQuery::Collide);
  groundHits.assign(currentHits.begin(), currentHits.begin() + count);
  std::sort(groundHits.begin(), groundHits.end(), rayHitComparer);
  const bool wasOnGround = onGround;
  // A body rising at this speed or faster keeps its last ground state and gravity setting.
  if (velocity.y < kRisingVelocity) {
    onGround = false;
    body->SetUseGravity(true);
    const RaycastHit* ground = nullptr;
    // The hits are sorted by distance, so the first one that is neither a trigger nor the body
    // itself is the nearest ground.
    for (const RaycastHit& hit : groundHits)
      if (!hit.isTrigger && hit.object != rootObject.Get()) {
        ground = &hit;
        break;
      }
    if (ground) {
      onGround = true;
      // The pull is left out while rising or when something stands close ahead.
      if (velocity.y <= 0 &&
          !Physics::Raycast(position, rootObject->transform.Forward(), nullptr, kStickForwardRay, GroundLayerMask,
                            TriggerQuery::Ignore)) {
        const Vec3 to = ground->point;
        const float step = Time::Delta() * GroundStickyEffect;
        const Vec3 d = to - position;
        const float len = Length(d);
        // At 1 m/s a 0.02 s frame moves 2 cm; a nearer point is taken exactly, which also avoids
        // dividing by a zero length.
        const Vec3 next = len <= step || len < 1e-6f ? to : position + d / len * step;
        const Vec3 f = rootObject->transform.Forward();
        body->MovePosition(next);
        // Flattening the forward vector keeps the body upright; a nearly vertical one has no
        // usable heading and is skipped.
        if (std::fabs(f.x) + std::fabs(f.z) > 1e-5f) body->MoveRotation(LookRotation(Normalize(Vec3(f.x, 0, f.z))));
      }
      body->SetUseGravity(false);
    }
  }
  if (!wasOnGround && onGround && OnFallImpactCallback) OnFallImpactCallback(std::fabs(velocity.y));
}

void SmartHumanoidAnimationController::UpdateAnimator() {
  Animator* animator = controlledAnimator.Get();
  const float dt = Time::Delta();
  const AttackState& attack = input.AttackState;
  animator->applyRootMotion = onGround;
  animator->SetBool("Strafe", attack.Aim);
  animator->SetFloat("StrafeDir", strafeAmount);
  animator->SetFloat("Forward", forwardAmount, kDampTime, dt);
  animator->SetBool("IsMoving", std::fabs(strafeAmount) >= 0.1f || std::fabs(forwardAmount) > 0.1f);
  if (!attack.Aim) animator->SetFloat("Turn", turnAmount, kDampTime, dt);
  animator->SetBool("OnGround", onGround);
  animator->speed = AnimSpeedMultiplier;
  // Both flags are lowered every frame and raised again below only while a melee attack lasts.
  animator->SetBool("DoMelee", false);
  if (isRobot) animator->SetBool("DoSmash", false);
  // Melee takes precedence: during it the ranged parameters keep their last values.
  if (attack.meleeAttackState == MeleeAttackState::None) {
    animator->SetInt("RangedWeaponType", static_cast<int>(attack.rangedWeaponType));
    animator->SetBool("RangedWeaponShoot", attack.rangedAttackState == RangedAttackState::Shoot);
    animator->SetBool("RangedWeaponRecharge", attack.rangedAttackState == RangedAttackState::Recharge);
    return;
  }
  animator->SetBool("DoMelee", true);
  // A robot smashes unless a player or another robot is right ahead, in which case it falls
  // through to the ordinary melee blow.
  if (isRobot && SmashTemplate && !HasRobotInFront()) {
    animator->SetBool("DoSmash", true);
    return;
  }
  animator->SetInt("Melee", static_cast<int>(attack.meleeAttackState));
  animator->SetInt("MeleeWeaponType", static_cast<int>(attack.meleeWeaponType));
}

void SmartHumanoidAnimationController::StartInCar(VehicleType vehicleType, bool force, bool driverDead) {
  Animator* animator = controlledAnimator.Get();
  if (!animator) return;
  // The parameters are written before the trigger, so the transition it fires already sees them.
  animator->SetInt("VehicleType", static_cast<int>(vehicleType));
  animator->SetBool("ForceGet", force);
  animator->SetBool("DeadInCar", driverDead);
  animator->SetTrigger("StartInCar");
}

bool SmartHumanoidAnimationController::HasRobotInFront() const {
  if (!rootObject) return false;
  const Transform& t = rootObject->transform;
  const TargetManager* targets = TargetManager::Instance();
  RaycastHit hit;
  if (!Physics::Raycast(t.Position() + kVec3Up * kRobotProbeLift, t.Forward(), &hit, kRobotProbeLength,
                        targets ? targets->ShootingLayerMask : LayerMask::kDefaultRaycast))
    return false;
  return hit.object && (hit.object->CompareTag("Player") || hit.object->CompareTag("Robot"));
}

void SmartHumanoidAnimationController::Smash(HitEntity* owner, std::span<SceneObject* const> ignored) {
  const SceneObject* blastTemplate = SmashTemplate.Get();
  if (!blastTemplate || !rootObject) return;
  const Transform& t = rootObject->transform;
  SceneObject* blast = PoolManager::Instance().GetFromPool(*blastTemplate, t.Position() + t.Forward() * kSmashAhead + kVec3Up * kSmashLift,
                                                           t.Rotation());
  if (!blast) return;
  // Damage and range are the blast's own values; the caller supplies only the owner and the
  // objects to ignore.
  if (auto* explosion = blast->Get<Explosion>()) explosion->Init(owner, explosion->MaxDamage, explosion->ExplosionRange, ignored);
}

void ForceGetOutReset::OnStateEnter(Animator&, const AnimatorStateInfo&, int) { reseted = false; }

void ForceGetOutReset::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  // The flag is cleared once per entry into the state, on its first update, so setting it again
  // later in the same state is not undone.
  if (reseted) return;
  animator.SetBool("ForceGet", false);
  reseted = true;
}

void PlaySoundTypeOnAnimation::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (PointSoundManager* sounds = PointSoundManager::Instance())
    sounds->PlaySoundAtPoint(animator.Owner().transform.Position(), soundType);
}

void SmartHumanoidAnimationController::ListPooledParts(std::vector<PooledPart>& parts) const {
  // The entry is added even when no smash template is set.
  parts.push_back({SmashTemplate.Get()});
}

}  // namespace bay
