#include "player/motor/animation_controller.h"
#include "camera_input/rig/camera_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/layer_names.h"
#include "combat/explosions/explosion.h"
#include "player/aiming/target_manager.h"
#include "player/character/player.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/physics/physics.h"
#include "runtime/pools/pool_manager.h"
#include "player/motor/tweener.h"
#include "player/rope/rope.h"
#include "player/sensors/climbing_sensors.h"
#include "player/sensors/surface_sensor.h"

namespace bay {

namespace {

bool IsZero(const Vec3& v) { return Length(v) < std::numeric_limits<float>::denorm_min(); }
}  // namespace

CapsuleCollider* AnimationController::Capsule() const { return capsule.Get(); }
Rigidbody* AnimationController::Body() const { return rbody.Get(); }

// ---- Set-up ----

void AnimationController::Initialization() {
  ComponentInitialize();
  SetUpAnimator();
  UpdatePlayerStats();
  BindClipEvents();
}

void AnimationController::ComponentInitialize() {
  rbody = Owner().Get<Rigidbody>();
  if (rbody) defaultDrag = rbody->Drag();
  coll = Owner().Get<Collider>();
  if (Player* p = Owner().GetInParent<Player>()) {
    player = p;
    isPlayer = true;
  }
  if (!SurfaceSensorRef) SurfaceSensorRef = Owner().GetInChildren<SurfaceSensor>(true);
  if (!MainAnimator) MainAnimator = Owner().GetInChildren<Animator>(true);
  if (!climbingSensors) climbingSensors = Owner().GetInChildren<ClimbingSensors>(true);
  if (!rope) rope = Owner().GetInChildren<RopeNamespace::Rope>(true);
  simpleObjectsLayer = LayerNames::NameToLayer("SimpleStaticObject");
  complexObjectsLayer = LayerNames::NameToLayer("ComplexStaticObject");
  smallDynamicLayer = LayerNames::NameToLayer("SmallDynamic");
  capsule = dynamic_cast<CapsuleCollider*>(coll.Get());
  if (capsule) {
    originalHeight = capsule->Height();
    capsule->SetCenter(kVec3Up * originalHeight * half);
  } else {
    Log::Error(" collider cannot be cast to CapsuleCollider");
  }
}

void AnimationController::SetUpAnimator() {
  if (Animator* own = Owner().Get<Animator>()) MainAnimator = own;
  std::vector<Animator*> animators;
  Owner().GetAllInChildren<Animator>(animators, true);
  for (Animator* a : animators) {
    if (a == MainAnimator.Get() || !a->avatar) continue;
    if (MainAnimator) MainAnimator->avatar = a->avatar;
    SceneObject::Destroy(*a);
    break;
  }
}

void AnimationController::BindClipEvents() {
  Animator* a = MainAnimator.Get();
  if (!a || eventsBound) return;
  eventsBound = true;
  a->BindEvent(
      "ClimbStart", [this] { ClimbStart(); }, this);
  a->BindEvent(
      "ClimbEnd", [this] { ClimbEnd(); }, this);
  a->BindEvent(
      "StartTweak", [this] { StartTweak(); }, this);
  a->BindEvent(
      "Smash", [this] { Smash(); }, this);
}

void AnimationController::Smash() {
  PoolManager* pools = PoolManager::TryInstance();
  if (!pools || !SmashPrefab) return;
  const Transform& t = Owner().transform;
  const Vec3 at = t.Position() + t.Right() * SmashOffset.x + t.Up() * SmashOffset.y + t.Forward() * SmashOffset.z;
  if (SceneObject* o = pools->GetFromPool(*SmashPrefab, at, kQuatIdentity))
    if (Explosion* blast = o->Get<Explosion>()) {
      SceneObject* self[] = {&Owner()};
      blast->Init(Owner().Get<Human>(), self);
    }
}

bool AnimationController::HasRobotInFront() const {
  const Transform& t = Owner().transform;
  const HitEntity* entity = Owner().Get<HitEntity>();
  const float lift = entity ? Length(entity->NPCShootVectorOffset()) : 0;
  const TargetManager* targets = TargetManager::Instance();
  RaycastHit hit;
  if (!Physics::Raycast(t.Position() + t.Up() * lift, t.Forward(), &hit, kRobotProbeLength,
                        targets ? targets->ShootingLayerMask : LayerMask::kDefaultRaycast))
    return false;
  return hit.object && (hit.object->CompareTag("Player") || hit.object->CompareTag("Robot"));
}

// ---- Queries ----

bool AnimationController::Swimming() const { return isPlayer && player && player->IsSwiming; }

bool AnimationController::HandsFreeToCarry() const {
  return !Swimming() && !IsSuperFlying && !ropeIsActive && !isGetinOutState && animState != AnimState::WallClimb &&
         animState != AnimState::Obstacle;
}

bool AnimationController::GunInSight() const {
  // Put away, as for the phone, a gun leaves the hands as they were.
  WeaponController* weapons = player ? player->weaponController.Get() : nullptr;
  Weapon* held = weapons ? weapons->CurrentWeapon() : nullptr;
  return held && held->Owner().ActiveInHierarchy();
}

bool AnimationController::CanShootInCurrentState() const {
  bool stateOk =
      !ropeIsActive && animState != AnimState::WallClimb && (IsSuperFlying || Swimming() || AnimOnGround) && isAiming;
  bool melee = input.attackState.rangedWeaponType == RangedWeaponType::None;
  return stateOk || melee;
}

bool AnimationController::NeedSpeedCheckInCurrentState() const {
  return !IsSuperFlying && !useSuperheroLandings && !ropeIsActive && AnimOnGround && isGetinOutState;
}

bool AnimationController::NeedCollisionCheckInCurrentState() const {
  if (ropeIsActive || _gliding) return false;
  // A flier crashes into what he hits at speed unless his flight is crash-proof.
  return !(IsSuperFlying && RDCollInvulOnFly);
}

bool AnimationController::CanRotate() const {
  return animState == AnimState::Move || animState == AnimState::Crouch || animState == AnimState::Fly;
}

bool AnimationController::CanClimb() const {
  return input.jump &&
         (animState == AnimState::Move || animState == AnimState::MoveAim || animState == AnimState::GetInOutVehicle) &&
         !ropeIsActive && AnimOnGround;
}

bool AnimationController::ShouldStickToTheGround() const {
  return animState != AnimState::Jump && animState != AnimState::WallClimb && animState != AnimState::Fly &&
         animState != AnimState::FlyAim && !ropeIsActive && !Swimming();
}

bool AnimationController::CanJump() const {
  if (!(Time::Now() - lastAirTime > advancedSettings.jumpRepeatDelayTime)) return false;
  Animator* a = MainAnimator.Get();
  if (!a || !a->GetCurrentStateInfo(BaseLayer).IsName(GroundedState)) return false;
  if (coll) {
    Vec3 top = coll->WorldBounds().Max() - Owner().transform.Up() * kHeadroomStart;
    if (DebugLog) Log::Info("Jump headroom probe from ({}, {}, {})", top.x, top.y, top.z);
    if (Physics::Raycast(top, kVec3Up, nullptr, kHeadroomProbe, advancedSettings.GroundLayerMask, TriggerQuery::Ignore))
      return false;
  }
  return animState == AnimState::Move || animState == AnimState::Jump || animState == AnimState::WallClimb ||
         animState == AnimState::GetInOutVehicle;
}

bool AnimationController::EnoughHeightForGlide() const {
  if (_gliding) return true;
  auto hits = Physics::RaycastAll(Owner().transform.Position() + kVec3Up * 0.1f, kVec3Down, MinHeightForGlide,
                                  advancedSettings.GroundLayerMask, TriggerQuery::Collide);
  for (const RaycastHit& h : hits)
    if (!h.isTrigger) return false;
  return true;
}

// ---- One step ----

void AnimationController::OnPhysicsStep() {
  if (AnimOnGround && !previousIsAnimOnGround && player) player->ResetRotation();
  previousIsAnimOnGround = AnimOnGround;
  FUCounts += 1;
  if (UseSuperFly) ShowFlyButtons();
}

void AnimationController::OnDisable() {
  // Seated in a vehicle the motor rests, and the arms belong to the seat's clip; a run out of a leap not yet spent
  // is over, not carried into the next time he sets foot on the ground.
  if (Animator* a = MainAnimator.Get(); a && a->IsInitialized()) a->SetBool(CarryGunParameter, false);
  runOut = Vec3(0);
}

void AnimationController::ShowFlyButtons() {
  // On a wall or in a rope action a press on them neither starts nor ends a flight: they are away meanwhile, as the
  // sprint button is, and come back as soon as it would.
  if (!CanStartSuperFly()) {
    for (Ref<SceneObject>& b : FlyInputs)
      if (SceneObject* o = b.Get(); o && o->ActiveSelf()) o->SetActive(false);
    return;
  }
  AutoResetButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
}

void AnimationController::Move(const Input& in) {
  if (!MainAnimator) return;
  input = in;
  if (isPlayer && EnableClimbWalls) LeadAwayFromTheWallJustLeft();
  if (isPlayer && UseSuperFly) ManageSuperFlying();
  UpdateAnimState();
  if (!IsSuperFlying) CheckForObstacles();
  lookPos = input.lookPos;
  velocity = rbody ? rbody->Velocity() : Vec3(0);
  const bool fromRest = Length(Vec3(velocity.x, 0, velocity.z)) < kMinSnapSpeed;
  ConvertMoveInput();
  TurnTowardsCameraForward();
  ScaleCapsule();
  ApplyExtraTurnRotation();
  AnimOnGroundCheck();
  SetFriction();
  if (!(IsSuperFlying && isPlayer)) {
    if (!AnimOnGround && !Swimming()) {
      HandleAirborneVelocities();
    } else if (ShouldStickToTheGround()) {
      HandleGroundedVelocities();
      RunOutStep();
      // The step decides a lunge: with the stick at rest the grounded velocities above have just stopped him. A
      // parked car in the way is slid along, as the walk does, not shoved.
      if (input.closeIn && AnimOnGround && Time::Delta() > 0) {
        const Vec3 lunge = SlideAlongHeavyBodies(CloseInVelocity(Time::Delta()));
        velocity.x = lunge.x;
        velocity.z = lunge.z;
      }
    }
  }
  if (isPlayer) {
    if (EnableClimbWalls && !IsSuperFlying) WallClimbCheck();
    // With the rope for flight alone, a shot already under way is played to its end after he lands, and then its
    // button goes: on foot it would do nothing.
    bool ropeAllowed = useRope || (IsSuperFlying && UseRopeWhileFlying);
    if ((ropeAllowed || ropeIsActive) && !(animState == AnimState::Fly && input.sprint))
      HandleRopeStage();
    else if (!ropeAllowed)
      for (Ref<SceneObject>& b : ShootRopeButtons)
        if (SceneObject* button = b.Get(); button && button->ActiveSelf()) button->SetActive(false);
  }
  UpdateAnimator();
  if (fromRest) TakeOpeningPace();
  // On the way round an overhang the tween alone moves the body; the climb's push would drive it into the awning.
  if (roundingOverhang) velocity = Vec3(0);
  if (rbody) {
    rbody->SetVelocity(velocity);
    // The motor alone turns the figure (its transform, every step). A spin that a knock in flight or a glancing
    // contact leaves in the upright body would otherwise outlast the knock, wind the figure back against every
    // turn it is given and walk it into the wall it is trying to turn away from.
    rbody->SetAngularVelocity(Vec3(0));
  }
}

void AnimationController::UpdateAnimState() {
  if (defAnimState == AnimState::Fly && !IsSuperFlying) defAnimState = AnimState::Move;
  if (defAnimState == AnimState::Move && IsSuperFlying) defAnimState = AnimState::Fly;
  switch (animState) {
    case AnimState::Move:
    case AnimState::MoveAim:
    case AnimState::Crouch:
    case AnimState::Fly:
    case AnimState::FlyAim: {
      bool flying = animState == AnimState::Fly || animState == AnimState::FlyAim;
      if (input.die)
        animState = AnimState::Death;
      else if (!flying && input.crouch)
        animState = AnimState::Crouch;
      else if (input.attackState.Aim)
        animState = flying ? AnimState::FlyAim : AnimState::MoveAim;
      else
        animState = defAnimState;
      break;
    }
    case AnimState::Death:
      if (input.reset) animState = defAnimState;
      break;
    case AnimState::Jump:
      if (IsSuperFlying) animState = AnimState::Fly;
      break;
    default:
      break;
  }
}

void AnimationController::CheckForObstacles() {
  if (!input.jump || !AnimOnGround || ropeIsActive) return;
  if (animState != AnimState::Move && animState != AnimState::MoveAim && animState != AnimState::GetInOutVehicle)
    return;
  Transform& t = Owner().transform;
  obstacle = ObstacleHelper::FindObstacle(t.Position(), t.Forward(), MaxmaxHeightObstacle, MaxmaxHeightObstacle,
                                          ObstaclesLayerMask);
  if (obstacle.Type != ObstacleType::ObstacleLow && obstacle.Type != ObstacleType::ObstacleMedium) return;
  startClimbEvent = false;
  climbTrigger = true;
  animState = AnimState::Obstacle;
  if (obstacle.Type == ObstacleType::ObstacleMedium) {
    climbVelocity = advancedSettings.climbVelocityMedium;
    climbTriggerName = "ClimbMedium";
  } else {
    climbVelocity = advancedSettings.climbVelocityLow;
    climbTriggerName = "ClimbLow";
  }
  Vec3 e = EulerFromQuat(LookRotation(-obstacle.WallNormal, kVec3Up));
  Tweener::Instance().RotateTo(t, QuatFromEuler(Vec3(0, e.y, 0)), kVaultTurnTime);
}

void AnimationController::ClimbStart() {
  startClimbEvent = true;
  if (rbody) rbody->SetUseGravity(false);
  if (capsule) capsule->SetEnabled(false);
}

void AnimationController::ClimbEnd() {
  startClimbEvent = false;
  if (animState == AnimState::Obstacle) animState = defAnimState;
  if (rbody) rbody->SetUseGravity(true);
  if (capsule) capsule->SetEnabled(true);
}

void AnimationController::ConvertMoveInput() {
  if (!input.sprint) {
    input.camMove = input.camMove * moveToSprintMultiplier;
    input.inputMove = input.inputMove * moveToSprintMultiplier;
  }
  Vec3 local = Owner().transform.InverseTransformDirection(input.camMove);
  if (!isAiming && (!IsSuperFlying || input.sprint)) {
    forwardAmount = local.z;
    turnAmount = std::atan2(local.x, local.z);
    strafeAmount = local.x;
  } else {
    strafeAmount = input.inputMove.x;
    forwardAmount = input.inputMove.y;
    turnAmount = 0;
  }
}

void AnimationController::TurnTowardsCameraForward() {
  if (std::fabs(forwardAmount) >= 0.01f) return;
  Transform& t = Owner().transform;
  Vec3 d = t.InverseTransformDirection(lookPos - t.Position());
  float error = std::atan2(d.x, d.z) * kRad2Deg;
  if (std::fabs(error) > advancedSettings.autoTurnThresholdAngle)
    turnAmount += error * advancedSettings.autoTurnSpeed * kAutoTurnGain;
}

void AnimationController::ScaleCapsule() {
  if (!capsule) return;
  float factor = 1;
  if (animState == AnimState::Fly || animState == AnimState::FlyAim)
    factor = advancedSettings.FlyHeightFactor;
  else if (animState == AnimState::Crouch && AnimOnGround)
    factor = advancedSettings.crouchHeightFactor;
  float dt = Time::Delta();
  float targetHeight = originalHeight * factor;
  Vec3 targetCenter = kVec3Up * originalHeight * factor * half;
  if (std::fabs(capsule->Height() - targetHeight) > 0.01f)
    capsule->SetHeight(MoveTowards(capsule->Height(), targetHeight, kCapsuleHeightSpeed * dt));
  if (SqrLength(capsule->Center() - targetCenter) >= 1e-10f)
    capsule->SetCenter(MoveTowards(capsule->Center(), targetCenter, kCapsuleCenterSpeed * dt));
}

void AnimationController::SetCapsuleUpright() {
  if (!capsule) return;
  SetCapsuleToVertical();
  capsule->SetHeight(originalHeight);
  capsule->SetCenter(kVec3Up * originalHeight * half);
}

void AnimationController::ApplyExtraTurnRotation() {
  if (!CanRotate()) return;
  float rate = Lerp(advancedSettings.stationaryTurnSpeed, advancedSettings.movingTurnSpeed, Clamp01(forwardAmount));
  Owner().transform.Rotate(Vec3(0, Time::Delta() * turnAmount * rate, 0));
}

void AnimationController::AnimOnGroundCheck() {
  if (animState == AnimState::Obstacle) return;
  SurfaceSensor* sensor = SurfaceSensorRef.Get();
  Transform& t = Owner().transform;
  if (Swimming() && !ropeIsActive) {
    if (rbody) rbody->SetUseGravity(false);
    animState = AnimState::Move;
    // The water has ended the fall: swimming skips the airborne step that would end a glide, which would otherwise
    // swim on in the glide's pose with the fly camera.
    SetGliding(false);
  }
  bool wasOnGround = AnimOnGround;
  bool landingCheck = true;
  if (velocity.y >= jumpPower * half && !IsSuperFlying) {
    // Rising fast: the ground check sleeps, so a jump does not land again in its first steps.
  } else {
    AnimOnGround = false;
    if (!IsSuperFlying && !Swimming() && rbody) rbody->SetUseGravity(true);
    AnimOnGround = sensor && sensor->AboveGround();
    if (!AnimOnGround) {
      lastAirTime = Time::Now();
      landingCheck = false;
    } else {
      if (ShouldStickToTheGround() && !IsSuperFlying && rbody) {
        Vec3 groundPoint = t.Position();
        groundPoint.y = sensor->CurrGroundSurfaceHeight();
        if (velocity.y <= 0) StickToGround(groundPoint);
        if (velocity.y <= 0) StepUp();
        SetGliding(false);
        rbody->SetUseGravity(false);
      }
      if (animState == AnimState::Jump) animState = defAnimState;
    }
  }
  if (landingCheck) {
    if (!AnimOnGround) {
      lastAirTime = Time::Now();
    } else if (!wasOnGround && !IsSuperFlying && OnFallImpactCallback) {
      OnFallImpactCallback(prevFallVelocity);
      velocity.x = 0;
      velocity.z = 0;
    }
  }
  if (FUCounts >= kFallSampleSteps) {
    prevFallVelocity = t.InverseTransformVector(velocity);
    FUCounts = 0;
  }
}

void AnimationController::StickToGround(const Vec3& groundPoint) {
  Transform& t = Owner().transform;
  const float above = rbody->Position().y - groundPoint.y;
  float reach = 0;
  // A wall or step just ahead holds him at his height: the step-up takes the step.
  if (!Physics::Raycast(t.Position(), t.Forward(), nullptr, kStepProbe, advancedSettings.GroundLayerMask,
                        TriggerQuery::Ignore)) {
    float snapSpeed = std::max(Dot(velocity, rbody->Rotation() * kVec3Forward), kMinSnapSpeed);
    if (std::fabs(above) > kSnapSlack) snapSpeed = std::max(snapSpeed, advancedSettings.groundStickyEffect);
    reach = snapSpeed * Time::Delta() * advancedSettings.groundStickyEffect;
  }
  // The sensor finds the ground a hand's breadth before the feet reach it, and gravity goes off there. A body above
  // the ground still comes down as a fall would, wall ahead or not: at the speed it lands with, and at least at the
  // speed a drop over the gap ends with. Else a landing hovers and sinks at a crawl, or stays up facing a wall.
  if (above > 0) {
    const float fall = std::max(-velocity.y, std::sqrt(2 * std::fabs(Physics::Gravity().y) * above));
    reach = std::max(reach, fall * Time::Delta());
  }
  if (!(reach > 0)) return;
  const Quat upright = YawOnly(t.Rotation());
  rbody->Teleport(MoveTowards(rbody->Position(), groundPoint, reach), upright, false);
  if (isPlayer) t.SetRotation(upright);
}

void AnimationController::StepUp() {
  Vec3 flat(velocity.x, 0, velocity.z);
  float speed = Length(flat);
  if (speed < kMinSnapSpeed || !rbody) return;
  float radius = capsule ? capsule->Radius() : 0.3f;
  Vec3 dir = flat / speed;
  Vec3 feet = rbody->Position();
  // Looks down just ahead of the capsule, from the highest step it may take.
  Vec3 ahead = feet + dir * (radius + speed * Time::Delta() * kStepLookAhead) + kVec3Up * kMaxStepHeight;
  RaycastHit hit;
  if (!Physics::Raycast(ahead, kVec3Down, &hit, kMaxStepHeight + 0.05f, advancedSettings.GroundLayerMask,
                        TriggerQuery::Ignore))
    return;
  float rise = hit.point.y - feet.y;
  if (rise < kMinStepHeight || rise > kMaxStepHeight || hit.normal.y < 0.7f) return;
  float lift = std::min(rise, kStepUpSpeed * Time::Delta());
  rbody->MovePosition(feet + kVec3Up * lift);
  Owner().transform.SetPosition(feet + kVec3Up * lift);
  // The figure keeps its height and catches up smoothly, so the lift does not show as a jolt.
  if (SceneObject* model = CharacterModel.Get()) {
    Vec3 p = model->transform.LocalPosition();
    model->transform.SetLocalPosition(Vec3(p.x, p.y - lift, p.z));
  }
}

void AnimationController::SetFriction() {
  if (!coll) return;
  // In flight the motor sets his whole rotation every step, so no contact may turn him about any axis: pressed into a
  // face at a sprint, the lying body was spun round by it to lie along the face, unbidden. Out of flight he stands
  // upright and turns about his up.
  if (rbody) rbody->SetLocks(IsSuperFlying ? kLockRotation : kLockRotationX | kLockRotationZ);
  if (AnimOnGround && !IsSuperFlying && IsZero(input.camMove)) {
    coll->SetMaterial(advancedSettings.highFrictionMaterial);
    return;
  }
  coll->SetMaterial(advancedSettings.zeroFrictionMaterial);
}

void AnimationController::HandleGroundedVelocities() {
  velocity.y = 0;
  if (IsZero(input.camMove)) velocity.x = velocity.z = 0;
  if (input.jump && CanJump()) {
    JumpEvent.Raise();
    AnimOnGround = false;
    animState = AnimState::Jump;
    velocity = Vec3(input.camMove.x * airSpeed, jumpPower, input.camMove.z * airSpeed);
    if (rbody) rbody->SetUseGravity(true);
  }
  if (CharacterModel) CharacterModel->transform.SetLocalRotation(kQuatIdentity);
}

void AnimationController::HandleAirborneVelocities() {
  bool gravityOn = !ropeIsActive && animState != AnimState::WallClimb;
  if (rbody) rbody->SetUseGravity(gravityOn);
  if (useGravityMults) {
    gravityMultiplier = animState == AnimState::Move ? fallGravityMultiplier : jumpGravityMultiplier;
  } else {
    float k = Clamp01(Time::Delta() * airControl);
    velocity.x = Lerp(velocity.x, input.camMove.x * airSpeed, k);
    velocity.z = Lerp(velocity.z, input.camMove.z * airSpeed, k);
  }
  if (gravityOn && rbody) {
    Rigidbody* main = player ? player->MainRigidbody() : rbody.Get();
    float mass = main ? main->Mass() : rbody->Mass();
    rbody->AddForce((Physics::Gravity() * gravityMultiplier - Physics::Gravity()) * mass);
  }
  if (!isPlayer || !rbody) return;
  velocity = velocity + (rbody->Rotation() * kVec3Forward) * kAirForwardPush;
  float fall = -rbody->Velocity().y;
  if (fall > jumpToFallSpeed && animState == AnimState::Jump) animState = AnimState::Move;
  SetGliding(fall > fallToGlideSpeed && EnoughHeightForGlide());
  velocity.y = std::max(velocity.y, -MaxFallSpeed);
}

void AnimationController::SetGliding(bool on) {
  if (on) {
    if (!_gliding) {
      if (CameraManager* rig = CameraManager::Instance(); rig && rig->HasMode(Modes::Type::Fly))
        rig->SetMode(Modes::Type::Fly, false);
      _gliding = true;
      flyCameraEnabled = true;
    }
    Vec3 forward = rbody ? rbody->Rotation() * kVec3Forward : Owner().transform.Forward();
    forward.y = 0;
    forward = Normalize(forward);
    Vec3 v = forward * superheroAirSpeed + input.camMove * superheroFastAirSpeed;
    velocity.x = v.x;
    velocity.z = v.z;
  } else if (_gliding) {
    _gliding = false;
    LeaveFlyCamera();
  }
}

void AnimationController::LeaveFlyCamera() {
  if (CameraManager* rig = CameraManager::Instance()) rig->ResetCameraMode();
  flyCameraEnabled = false;
}

// ---- Animator ----

void AnimationController::UpdateAnimator() {
  Animator* a = MainAnimator.Get();
  if (!a || !a->IsInitialized()) return;
  a->applyRootMotion = AnimOnGround || IsSuperFlying || Swimming();
  bool swimming = Swimming();
  a->SetBool("Flying", ropeState == RopeShootState::FlyStarting || ropeState == RopeShootState::Flying);
  a->SetBool("NearWall", _hasWall);
  a->SetBool("Gliding", _gliding);
  a->SetBool("UseSuperheroLandings", useSuperheroLandings);
  a->SetBool("Strafe", input.attackState.Aim);
  a->SetFloat("StrafeDir", strafeAmount);
  a->SetFloat("Forward", forwardAmount);
  a->SetBool("IsOnWater", swimming);
  a->SetBool("Sprint", input.sprint);
  a->SetBool("IsFlying", IsSuperFlying);
  // The robot never swims: in water he wades along the bottom at a reduced pace.
  if (isPlayer && player && player->IsTransformer) {
    const bool wading = player->IsDrowning;
    if (wading) a->SetBool("IsOnWater", false);
    a->SetFloat("GroundedSpeedMultiplier",
                wading ? advancedSettings.UnderWaterSpeedMult : advancedSettings.DefaultSpeedMult);
  }
  a->SetBool("IsMoving", strafeAmount != 0 || std::fabs(forwardAmount) > kMovingThreshold);
  if (!isAiming) {
    a->SetFloat("Turn", turnAmount * static_cast<float>(turnAnimMult), kTurnDampTime, Time::Delta());
    a->SetBool("Crouch", animState == AnimState::Crouch);
  }
  if (input.reset) {
    a->SetTrigger("Reset");
    a->ResetTrigger("Die");
  }
  if (input.die) {
    a->SetTrigger("Die");
    a->ResetTrigger("Reset");
  }
  a->SetBool("OnGround", AnimOnGround);
  if (!AnimOnGround && !swimming) a->SetFloat("Jump", velocity.y);
  if (climbTrigger) {
    a->SetTrigger(climbTriggerName);
    climbTrigger = false;
  }
  if (AnimOnGround) {
    AnimatorStateInfo info = a->GetCurrentStateInfo(BaseLayer);
    float phase = Clamp01(Repeat(info.normalizedTime + advancedSettings.runCycleLegOffset, 1));
    a->SetFloat("JumpLeg", phase < half ? forwardAmount : -forwardAmount);
  }
  if (animSpeedMultiplier >= 1 && !IsZero(input.camMove))
    a->speed = AnimOnGround && !IsSuperFlying ? animSpeedMultiplier : 1;
  useIKLook = true;
  a->SetBool("DoSmash", false);
  const AttackState& atk = input.attackState;
  TargetManager* targets = TargetManager::Instance();
  if (atk.meleeAttackState == MeleeAttackState::None) {
    if (meleePerformed) {
      a->SetBool("DoMelee", false);
      Log::Info("Melee done");
      meleePerformed = false;
    } else if (targets) {
      targets->HideCrosshair = false;
    }
  } else {
    if (targets) targets->HideCrosshair = true;  // no aiming mark over a blow
    if (SmashPrefab && !HasRobotInFront()) {
      useIKLook = false;
      a->SetBool("DoMelee", false);
      a->SetBool("DoSmash", true);
    } else {
      meleePerformed = true;
      a->SetBool("DoMelee", true);
      a->SetFloat("MeleeWeaponAttackSpeed", meleeWeaponAttackSpeedMultipler);
      a->SetInt("Melee", static_cast<int>(atk.meleeAttackState));
      a->SetInt("MeleeWeaponType", static_cast<int>(atk.meleeWeaponType));
    }
  }
  a->SetBool("RangedWeaponShoot", atk.rangedAttackState == RangedAttackState::Shoot);
  a->SetInt("RangedWeaponType", static_cast<int>(atk.rangedWeaponType));
  a->SetBool(CarryGunParameter, atk.rangedWeaponType != RangedWeaponType::None && GunInSight() && HandsFreeToCarry());
  a->SetBool("RangedWeaponRecharge", atk.rangedAttackState == RangedAttackState::Recharge);
}

void AnimationController::OnAnimatorMove() {
  Animator* a = MainAnimator.Get();
  if (!a || isGetinOutState) return;
  Transform& t = Owner().transform;
  float dt = Time::Delta();
  Vec3 lookDelta = t.InverseTransformDirection(lookPos - t.Position());
  if (animState == AnimState::WallClimb && rbody && roundingOverhang) {
    rbody->SetVelocity(Vec3(0));
  } else if (animState == AnimState::WallClimb && rbody) {
    Vec3 local = t.InverseTransformDirection(a->Velocity());
    local.z = reverseTurn ? 0 : ClimbingForwardSpeed;
    rbody->SetVelocity(t.TransformDirection(local));
  } else if (animState == AnimState::Obstacle) {
    if (startClimbEvent) {
      Vec3 target = obstacle.WallPoint + kVec3Up * kVaultLift;
      t.SetPosition(SmoothDamp(t.Position(), target, obstacleVelocity, dt * climbVelocity, dt));
    }
  } else if (animState == AnimState::MoveAim) {
    float yaw = std::atan2(lookDelta.x, lookDelta.z) * kRad2Deg;
    if (input.smoothAimRotation) yaw *= dt * 10;
    t.Rotate(Vec3(0, yaw, 0));
  }
  // Aiming (a gun raised, or fists up while the punch is held) walks by the strafing clips as any other ground
  // state does; without it the body stood rooted, or slid on at the speed it had when the aim began.
  if (IsSuperFlying) {
    SuperFlyMovement(lookDelta);
  } else if (animState != AnimState::Obstacle && animState != AnimState::WallClimb) {
    t.SetRotation(a->RootRotation());
    if ((AnimOnGround || Swimming()) && dt > 0 && rbody) {
      Vec3 dp = a->DeltaPosition();
      rbody->SetVelocity(
          WithRunOut(SlideAlongHeavyBodies(Vec3(dp.x * moveSpeedMultiplier / dt, 0, dp.z * moveSpeedMultiplier / dt))));
    }
  }
  isAiming = (animState == AnimState::MoveAim || animState == AnimState::FlyAim) &&
             input.attackState.rangedAttackState != RangedAttackState::Recharge;
}

void AnimationController::RunOut(const Vec3& v) {
  runOut = Vec3(v.x, 0, v.z);
  // Out of the crouch of stepping off, into the run: the get-out clip plays on the spot and would slide him along.
  if (Animator* a = MainAnimator.Get(); a && !IsZero(runOut) && a->GetCurrentStateInfo(BaseLayer).IsName(GetOutState))
    a->CrossFadeInFixedTime(GroundedState, kRunOutBlend, BaseLayer);
}

void AnimationController::RunOutStep() {
  if (IsZero(runOut)) return;
  // Off the ground the air carries his speed on its own terms; a jump or a fall ends the run.
  if (!AnimOnGround || Swimming() || animState == AnimState::Jump) {
    runOut = Vec3(0);
    return;
  }
  const float speed = Length(runOut);
  const float left = std::max(0.0f, speed - kRunOutDeceleration * Time::Delta());
  runOut = left > 0 ? runOut * (left / speed) : Vec3(0);
  const Vec3 pace = WithRunOut(Vec3(velocity.x, 0, velocity.z));
  velocity.x = pace.x;
  velocity.z = pace.z;
  // The legs run with it, slowing to a walk as it is spent; the stick, pushed harder, has the final say.
  forwardAmount = std::max(forwardAmount, moveToSprintMultiplier * std::min(1.0f, left / kRunOutFullRun));
}

Vec3 AnimationController::WithRunOut(const Vec3& walk) const {
  return Length(runOut) > Length(Vec3(walk.x, 0, walk.z)) ? Vec3(runOut.x, walk.y, runOut.z) : walk;
}

void AnimationController::TakeOpeningPace() {
  // The root motion of the stick read in this step comes with the evaluation after it, and it is what the step
  // after moves him by: started from a stand, the step itself would stand still. It takes the pace the clips open
  // with at the parameters just written instead, so the key moves him in the step that reads it.
  Animator* a = MainAnimator.Get();
  const float dt = Time::Delta();
  // A kinematic body (seated in a vehicle, or placed by a script) is put where it goes, never walked there.
  if (!a || !rbody || rbody->IsKinematic() || !(dt > 0) || !a->applyRootMotion || !AnimOnGround || IsSuperFlying ||
      Swimming() || isGetinOutState || input.closeIn || IsZero(input.camMove) || !ShouldStickToTheGround())
    return;
  if (animState != AnimState::Move && animState != AnimState::MoveAim && animState != AnimState::Crouch) return;
  const Vec3 ahead = a->RootMotionAhead(dt);
  const Vec3 pace = SlideAlongHeavyBodies(Vec3(ahead.x, 0, ahead.z) * (moveSpeedMultiplier / dt));
  velocity.x = pace.x;
  velocity.z = pace.z;
}

Vec3 AnimationController::CloseInVelocity(float dt) const {
  Vec3 gap = input.closeInTo - Owner().transform.Position();
  gap.y = 0;
  const float distance = Length(gap);
  // Never past the point: the last step of the lunge arrives rather than overshoots.
  return distance > 0 ? gap * (std::min(kCloseInSpeed, distance / dt) / distance) : Vec3(0);
}

Vec3 AnimationController::SlideAlongHeavyBodies(Vec3 velocity) const {
  // A parked car waits with no more than a light holding brake, and the car he walks round to the door of too.
  const Player* p = player.Get();
  const SceneObject* door = p && p->MoveToCar ? p->CarToMove.Get() : nullptr;
  CapsuleCollider* c = capsule.Get();
  Rigidbody* own = rbody.Get();
  float speed = Length(velocity);
  float dt = Time::Delta();
  if (!c || !own || speed < kMinSnapSpeed || dt <= 0) return velocity;
  const Transform& t = Owner().transform;
  float radius = c->Radius() * 0.95f;
  Vec3 centre = t.TransformPoint(c->Center());
  float reach = std::max(0.0f, c->Height() * 0.5f - c->Radius());
  // The lower end stays clear of the kerb and the steps he walks up.
  Vec3 bottom = centre - kVec3Up * std::max(0.0f, reach - kMaxStepHeight), top = centre + kVec3Up * reach;
  RaycastHit hit;
  if (!Physics::CapsuleCast(bottom, top, radius, velocity / speed, &hit, speed * dt + kPushProbeSkin,
                            advancedSettings.GroundLayerMask, TriggerQuery::Ignore))
    return velocity;
  Rigidbody* other = hit.rigidbody;
  if (!other || other == own || other->IsKinematic() || other->Mass() < own->Mass() * kUnpushableMassRatio)
    return velocity;
  const bool toItsDoor = door && door->transform.IsChildOf(other->GetTransform());
  Vec3 n(hit.normal.x, 0, hit.normal.z);
  if (Length(n) < 1e-3f) return velocity;
  n = Normalize(n);
  float into = Dot(velocity, n);
  if (into >= 0) return velocity;
  // Along it at his pace; met head on, the car he gets into is rounded the way to its door, any other stops him.
  Vec3 along = velocity - n * into;
  if (!toItsDoor) return along;
  if (Length(along) < speed * 0.3f) {
    Vec3 side = Cross(kVec3Up, n);
    along = Dot(door->transform.Position() - t.Position(), side) >= 0 ? side : -side;
  }
  return Normalize(along) * speed;
}

// ---- Reset ----

void AnimationController::Reset() {
  input.attackState.Aim = false;
  // A knock-down or respawn in the middle of a vault would leave the capsule off and gravity on hold.
  if (animState == AnimState::Obstacle || startClimbEvent) ClimbEnd();
  // A rope action must not survive it either, or the hero would be launched at the old target later.
  if (ropeIsActive || ropeState != RopeShootState::Default) EndRopeAction();
  if (RopeNamespace::Rope* r = rope.Get()) r->Disable();
  // Nor a move over a ledge or round an overhang, which would carry a respawned body back to the wall.
  if (tweening && rbody) Tweener::Instance().Stop(rbody->Owner());
  tweening = roundingOverhang = false;
  if (Animator* a = MainAnimator.Get()) {
    a->ResetTrigger("ShootRopeFly");
    a->ResetTrigger("ShootRopeDrag");
  }
  SetHasWall(false);
  // Flight ends without its stop sequence, but the immunities it holds are given back, and a sprint's lying capsule
  // stands up: on foot it would hold him a metre off every wall, at chest height.
  if (IsSuperFlying) SetCapsuleToVertical();
  if (player && flyCollInvulHeld) player->SetRDCollInvul(false);
  if (player && flyExpInvulHeld) player->SetRDExpInvul(false);
  flyCollInvulHeld = flyExpInvulHeld = false;
  animState = defAnimState;
  input.die = input.shootRope = input.crouch = input.jump = false;
  AnimOnGround = true;
  forwardAmount = turnAmount = strafeAmount = 0;
  velocity = runOut = Vec3(0);
  prevFallVelocity = Vec3(0);
  if (SurfaceSensorRef) SurfaceSensorRef->SetAboveGround(true);
  ropeIsActive = false;
  // Those who follow the flight (its trail) hear that it is over; one the player still asks for starts again below.
  if (IsSuperFlying) {
    IsSuperFlying = false;
    StopSuperFlyEvent.Raise();
  }
  Move(input);
}

void AnimationController::ListPooledParts(std::vector<PooledPart>& parts) const {
  parts.push_back({SmashPrefab.Get()});
}

}  // namespace bay
