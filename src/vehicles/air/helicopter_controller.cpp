/*
 * Turns stick input into forces, tilt and torque on the helicopter's rigidbody, and button input
 * into shots from two pooled weapons. Each physics step reads the axes, advances the blade speed
 * and, once the blades are fast enough, runs the vertical, tilt and yaw steps in that order. The
 * accumulated angles and forces live in fields, so each step builds on the previous one. Leaving
 * happens in two stages, DeInit and then a delayed DeferredDeInit, with the tipping of an airborne
 * helicopter scheduled apart. The gun controller reads the flight controller's state and holds
 * fire until it is initialized and off the ground.
 */
#include "vehicles/air/helicopter_controller.h"

#include <cmath>

#include "camera_input/controls/control_panel.h"
#include "camera_input/rig/camera_manager.h"
#include "combat/weapons/range_weapon_projectile.h"
#include "combat/weapons/ranged_weapon.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "player/aiming/target_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {

namespace {

// Rounds to one decimal, so 0.04 gives 0 and 0.06 gives 0.1; VerticalControl uses it to treat a
// tiny force as none.
float Round1(float v) { return std::round(v * 10) / 10; }

float TowardsZero(float angle, float fraction) {
  // The remainder folds the angle into -180 to 180, so 350 becomes -10 and eases up to 0 instead
  // of unwinding through a whole turn; with a fraction of 0.02 it returns -9.8.
  float a = std::remainder(angle, 360.0f);
  return a - a * Clamp01(fraction);
}

}  // namespace

// The speed is kept on the helicopter, not here, and reads 0 without one.
float HelicopterController::BladeSpeed() const {
  return currentHelicopter ? currentHelicopter->bladesRotateSpeed : 0;
}

void HelicopterController::SetBladeSpeed(float value) {
  if (currentHelicopter) currentHelicopter->bladesRotateSpeed = value;
}

void HelicopterController::Init(bay::DrivableVehicle& drivableVehicle) {
  VehicleController::Init(drivableVehicle);
  // Stays false until the delayed call below, which keeps OnPhysicsStep from flying the helicopter
  // in the meantime.
  IsInitialized = false;
  drowned = false;
  verticalForce = xTiltAngle = zTiltAngle = zForce = xForce = 0;
  currentHelicopter = dynamic_cast<DrivableHelicopter*>(&drivableVehicle);
  if (auto* specific = dynamic_cast<HelicopterSpecific*>(VehicleSpecific.Get())) specific->OpenCabin(true);
  if (CameraManager* camera = CameraManager::Instance()) cameraTransform = camera->Camera();
  Invoke("Initialized", 0.1f, [this] {
    // OnPhysicsStep can call Drowning before this delay is over; without the check a sunken
    // helicopter would come back under control.
    if (drowned) return;
    IsInitialized = true;
    if (MainRigidbody) MainRigidbody->SetAngularDrag(RigidbodyAngularDrag);
  });
}

void HelicopterController::SetCameraFollowTarget(bay::DrivableVehicle& drivableVehicle) {
  // The Ref is captured so that the delayed call can tell whether the vehicle still exists.
  Ref<bay::DrivableVehicle> vehicle = drivableVehicle;
  Invoke("SetCameraFollowTarget", kCameraFollowDelay, [this, vehicle] {
    if (vehicle) VehicleController::SetCameraFollowTarget(*vehicle);
  });
}

void HelicopterController::OnPhysicsStep() {
  // Tested ahead of the IsInitialized check because Drowning clears that flag yet has to run again
  // on each step in deep water.
  if (DrivableVehicle && DrivableVehicle->DeepInWater) Drowning();
  if (!IsInitialized || !MainRigidbody) return;
  VehicleController::OnPhysicsStep();
  float dt = Time::Delta();
  xAccelerationInput = VirtualInput::GetAxis(kXAccelerationAxisName);
  // Negated so that stick right gives a negative roll angle, while TiltControl subtracts it again
  // to get a push to the right.
  zAccelerationInput = -VirtualInput::GetAxis(kZAccelerationAxisName);
  verticalMovementInput = VirtualInput::GetAxis(kVerticalMovementAxisName);
  const bool handsOff = HandsOff();
  if (handsOff) xAccelerationInput = zAccelerationInput = verticalMovementInput = 0;
  // StopVehicle and a landed DeInit leave the blades at no more than the flight threshold, so a
  // helicopter left at that speed can fly again on the first step here.
  SetBladeSpeed(Clamp(BladeSpeed() + dt, 0.0f, MaxBladesRotateSpeed));
  avaibleToFly = BladeSpeed() >= AvaibleToFlyBladesRotateSpeed;
  Transform& t = MainRigidbody->GetTransform();
  // The ray starts 0.2 above the origin and is 1 long, so it reaches 0.8 below it, along the
  // helicopter's own down direction.
  isGrounded = Physics::Raycast(t.Position() + t.Up() * 0.2f, -t.Up(), nullptr, kGroundCheckRayDistance,
                                GroundLayerMask, TriggerQuery::Ignore);
  // With gravity off, a verticalForce of 0 lets the helicopter keep its height instead of falling.
  MainRigidbody->SetUseGravity(!avaibleToFly);
  if (!avaibleToFly) return;
  // Runs on the ground too, since this is what lifts the helicopter off.
  VerticalControl();
  if (!isGrounded && handsOff) {
    // Nobody at the stick: the helicopter levels out and comes to a hover where it is.
    zForce = xForce = 0;
    TiltControl();
    // The pull opposes the whole velocity, climb and sink included: at 10 m/s it is 15 m/s², and
    // it fades as the speed does.
    MainRigidbody->AddForce(-MainRigidbody->Velocity() * kHandsOffHoverRate, ForceMode::Acceleration);
  } else if (!isGrounded) {
    TiltControl();
    YawControl();
  } else {
    // Clears what was built up in the air, so the next take-off starts without an old lean or side
    // push.
    xTiltAngle = zTiltAngle = zForce = xForce = 0;
  }
}

// Moves verticalForce in one of three ways: it fades slowly with the lever centred, grows by a
// fixed amount per step when pushed its own way, and fades faster when opposed. With a step of
// 0.02 s, a force of 5 drops to 4.9 centred and to 4.4 opposed at the default brake force of 6.
void HelicopterController::VerticalControl() {
  float dt = Time::Delta();
  float i = verticalMovementInput;
  float& v = verticalForce;
  if (i == 0) {
    v += (0 - v) * Clamp01(dt);
  } else if ((i > 0) == (v > 0) || Round1(v) == 0) {
    v += VerticalMovementVelocity * i;
  } else {
    v += (0 - v) * Clamp01(dt * float(VerticalMovementBrakeForce));
  }
  v = Clamp(v, -MaxVerticalVelocity, MaxVerticalVelocity);
  // Overrides the lever at the ceiling. The force stays at full descent afterwards until the lever
  // or the fading changes it.
  if (MainRigidbody->GetTransform().Position().y >= MaximumHelicopterY) v = -MaxVerticalVelocity;
  MainRigidbody->AddForce(MainRigidbody->GetTransform().Up() * v, ForceMode::Acceleration);
}

// Integrates the stick into angles and side forces, both per step and not scaled by time: at full
// stick and default values the tilt reaches its limit of 30 after 30 steps and the force its 25
// after 50. Each axis eases back by itself when its own input is 0.
void HelicopterController::TiltControl() {
  float dt = Time::Delta();
  float x = xAccelerationInput, z = zAccelerationInput;
  zTiltAngle = Clamp(zTiltAngle + TiltAngleSpeed * z, -MaxTiltAngle, MaxTiltAngle);
  xTiltAngle = Clamp(xTiltAngle + TiltAngleSpeed * x, -MaxTiltAngle, MaxTiltAngle);
  zForce = Clamp(zForce + x * SideMovementForce, -MaximumSideForce, MaximumSideForce);
  xForce = Clamp(xForce - z * SideMovementForce, -MaximumSideForce, MaximumSideForce);
  if (x == 0) {
    xTiltAngle = TowardsZero(xTiltAngle, dt);
    zForce += (0 - zForce) * Clamp01(dt);
  }
  if (z == 0) {
    zTiltAngle = TowardsZero(zTiltAngle, dt);
    xForce += (0 - xForce) * Clamp01(dt);
  }
  Transform& t = MainRigidbody->GetTransform();
  // The angles are written directly, but y is read back first so that the heading turned by
  // YawControl's torque is kept.
  t.SetLocalEulerAngles(Vec3(xTiltAngle, t.LocalEulerAngles().y, zTiltAngle));
  Vec3 f = t.TransformDirection(Vec3(xForce, 0, zForce));
  // The height part is dropped so that leaning does not turn the side push into a climb or dive.
  // At a 30 degree pitch a forward force of 25 therefore acts as about 21.7.
  MainRigidbody->AddForce(Vec3(f.x, 0, f.z), ForceMode::Acceleration);
}

void HelicopterController::YawControl() {
  SceneObject* camera = cameraTransform.Get();
  if (!camera) return;
  Vec3 p = camera->transform.Position() + camera->transform.Forward() * 100.0f;
  // In the helicopter's own space the sideways share of the way to that point is the sine of the
  // angle off the nose: 30 degrees to the right on the level gives 0.5, so half of TorqueForce.
  Vec3 l = MainRigidbody->GetTransform().InverseTransformPoint(p);
  float length = Length(l);
  if (length < 1e-4f) return;
  MainRigidbody->AddRelativeTorque(kVec3Up * (l.x / length * TorqueForce));
}

// Repeated by OnPhysicsStep while the vehicle is deep in water. It runs the normal tilt and
// vertical steps with made-up input: a centred stick levels the helicopter and a lever held fully
// down sinks it.
void HelicopterController::Drowning() {
  DisableEngine();
  IsInitialized = false;
  drowned = true;
  if (!MainRigidbody) return;
  float dt = Time::Delta();
  // Capping first makes the blades drop out of flying speed at once; from there they lose one unit
  // a second.
  SetBladeSpeed(std::min(BladeSpeed(), AvaibleToFlyBladesRotateSpeed));
  if (BladeSpeed() > 0) SetBladeSpeed(BladeSpeed() - dt);
  xAccelerationInput = zAccelerationInput = 0;
  TiltControl();
  verticalMovementInput = -1;
  VerticalControl();
}

void HelicopterController::StopVehicle(bool /*inMoment*/) {
  IsInitialized = false;
  SetBladeSpeed(std::min(BladeSpeed(), AvaibleToFlyBladesRotateSpeed));
}

// Ends control at once but leaves the release to DeferredDeInit, after the get-out animation.
void HelicopterController::DeInit(std::function<void()> callbackAfterDeInit) {
  // Still pending, this call would set IsInitialized again after the pilot has left.
  CancelInvoke("Initialized");
  CancelInvoke("SetCameraFollowTarget");
  if (isGrounded) {
    if (MainRigidbody) {
      MainRigidbody->SetUseGravity(true);
      MainRigidbody->SetAngularDrag(0.05f);
    }
    SetBladeSpeed(std::min(BladeSpeed(), AvaibleToFlyBladesRotateSpeed));
  } else {
    Invoke("EvacuationTilt", kJumpOutFromHelicopterAnimationLenght, [this] { EvacuationTilt(); });
  }
  deInitAction = std::move(callbackAfterDeInit);
  IsInitialized = false;
  xTiltAngle = zTiltAngle = zForce = xForce = 0;
  verticalForce = 0;
  // Without a helicopter model the release still has to happen, or the controller never goes back to its pool.
  float delay = 0;
  if (auto* specific = dynamic_cast<HelicopterSpecific*>(VehicleSpecific.Get())) {
    specific->OpenCabin(false);
    delay = specific->GetOutAnimationTime;
  }
  Invoke("DeferredDeInit", delay, [this] { DeferredDeInit(); });
}

void HelicopterController::DeferredDeInit() {
  // From here on BladeSpeed reads 0 and SetBladeSpeed does nothing.
  currentHelicopter = nullptr;
  VehicleController::DeInit(std::move(deInitAction));
}

void HelicopterController::EvacuationTilt() {
  Rigidbody* body = MainRigidbody.Get();
  // The controller's own body reference may already be gone, so the helicopter is asked for it.
  if (!body && currentHelicopter) body = currentHelicopter->MainRigidbody();
  if (!body) return;
  body->SetUseGravity(true);
  body->SetAngularDrag(0.05f);
  Transform& t = body->GetTransform();
  // A velocity change ignores mass: the helicopter gains 2 m/s to its right at once, and the
  // torque below rolls it the same way.
  body->AddForce(t.Right() * kEvacuationForce, ForceMode::VelocityChange);
  body->AddTorque(-t.Forward() * kEvacuationForce, ForceMode::Acceleration);
}

// ---- Guns ----

void HelicopterGunController::OnCreate() { audioSource = Owner().Get<AudioSource>(); }

namespace {

// Returns null without a prefab or a mounting point, or when the object taken has no T, and Init
// then leaves that weapon out.
template <class T>
T* TakeWeapon(const Ref<SceneObject>& prefab, SceneObject* point) {
  return prefab && point ? TakeFromPoolOrInstantiate(*prefab, *point).Get<T>() : nullptr;
}

void GiveWeaponBack(Weapon* weapon) {
  if (!weapon) return;
  weapon->DeInit();
  ReturnToPoolOrDestroy(weapon->Owner());
}

}  // namespace

void HelicopterGunController::Init(DrivableHelicopter& drivableHelicopter, HitEntity* driver) {
  launcherPoints = drivableHelicopter.RocketsPoints;
  currentLauncherPointIndex = 0;
  currentHelicopter = drivableHelicopter;
  helicopterController = dynamic_cast<HelicopterController*>(drivableHelicopter.controller.Get());
  vehStatus = drivableHelicopter.Owner().GetInChildren<VehicleStatus>(true);
  if (RangedWeapon* gun = TakeWeapon<RangedWeapon>(MinigunPrefab, drivableHelicopter.MinigunPoint.Get())) {
    minigunInstance = gun;
    gun->Muzzle = drivableHelicopter.MinigunPoint;
    gun->Init();
    gun->SetWeaponOwner(driver);
    gun->InflictDamageEvent.Add(this, &HelicopterGunController::InflictDamageEvent);
    gun->PerformAttackEvent.Add(this, &HelicopterGunController::OverallWeaponAttackEvent);
    gun->SetScatterCalculateFromMuzzle();
  }
  SceneObject* pod = launcherPoints.empty() ? nullptr : launcherPoints.front().Get();
  if (auto* launcher = TakeWeapon<RangeWeaponProjectile>(LauncherPrefab, pod)) {
    launcherInstance = launcher;
    launcher->Muzzle = pod;
    launcher->BaseRigidbody = drivableHelicopter.MainRigidbody();
    launcher->Init();
    launcher->SetWeaponOwner(driver);
    // The pod index advances on the launcher's attack event, not on the button.
    launcher->PerformAttackEvent.Add(this, &HelicopterGunController::LauncherAttackEvent);
    launcher->PerformAttackEvent.Add(this, &HelicopterGunController::OverallWeaponAttackEvent);
    launcher->SetScatterCalculateFromMuzzle();
  }
}

void HelicopterGunController::DeInit() {
  if (RangedWeapon* gun = minigunInstance.Get()) {
    // Handlers come off before the weapon goes back; a pooled weapon used elsewhere would
    // otherwise still call this controller.
    gun->InflictDamageEvent.RemoveAll(this);
    gun->PerformAttackEvent.RemoveAll(this);
  }
  if (RangeWeaponProjectile* launcher = launcherInstance.Get()) launcher->PerformAttackEvent.RemoveAll(this);
  GiveWeaponBack(minigunInstance.Get());
  GiveWeaponBack(launcherInstance.Get());
  minigunInstance = nullptr;
  launcherInstance = nullptr;
  currentHelicopter = nullptr;
  helicopterController = nullptr;
}

void HelicopterGunController::OnPhysicsStep() {
  HelicopterController* heli = helicopterController.Get();
  if (!heli || !heli->IsInitialized || heli->IsGrounded()) return;
  if (!shootIndicator)
    if (HelicopterControlPanel* panel = HelicopterControlPanel::TryInstance()) shootIndicator = panel->ReloadIndicator;
  if (Image* indicator = shootIndicator.Get(); indicator && launcherInstance)
    indicator->SetFillAmount(launcherInstance->GetRechargeStatus());
  if (VirtualInput::GetButton(kMinigunShootStateName) && minigunInstance) ShootFromWeapon(*minigunInstance);
  if (VirtualInput::GetButton(kLauncherShootStateName) && launcherInstance && !launcherPoints.empty()) {
    currentLauncherPointIndex %= int(launcherPoints.size());
    // One launcher serves all the pods, so its muzzle is moved to the pod whose turn it is before
    // the shot.
    launcherInstance->Muzzle = launcherPoints[size_t(currentLauncherPointIndex)];
    ShootFromWeapon(*launcherInstance);
  }
}

Vec3 HelicopterGunController::AimDirection(RangedWeapon& weapon) {
  Vec3 direction = weapon.MuzzleTransform() ? weapon.MuzzleTransform()->Forward() : GetTransform().Forward();
  if (TargetManager* aim = TargetManager::Instance())
    aim->ShootFromCamera(weapon.WeaponOwner(), weapon.GetScatterVector(), &direction, weapon.AttackDistance, &weapon,
                         false);
  if (!currentHelicopter) return direction;
  Transform& t = currentHelicopter->GetTransform();
  Vec3 local = t.InverseTransformDirection(direction);
  // Mirrors a backward shot to the front and keeps its sideways and vertical parts: (0.6, 0, -0.8)
  // becomes (0.6, 0, 0.8).
  local.z = std::fabs(local.z);
  return t.TransformDirection(local);
}

// The shooter is looked up anew for each shot from the vehicle's current driver, and is null if
// there is none.
void HelicopterGunController::ShootFromWeapon(RangedWeapon& weapon) {
  Vec3 direction = AimDirection(weapon);
  HitEntity* owner = nullptr;
  if (VehicleStatus* status = vehStatus.Get())
    if (bay::DrivableVehicle* vehicle = status->Owner().GetInParent<bay::DrivableVehicle>())
      owner = vehicle->CurrentDriver.Get();
  weapon.Attack(owner, direction);
}

void HelicopterGunController::InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, Vec3 hitPos,
                                                 Vec3 hitVector, float defenceReduction) {
  if (victim && weapon) victim->OnHit(DamageType::Bullet, owner, weapon->Damage, hitPos, hitVector, defenceReduction);
}

void HelicopterGunController::OverallWeaponAttackEvent(Weapon* weapon) {
  if (weapon) weapon->PlayAttackSound(audioSource.Get());
}

void HelicopterGunController::LauncherAttackEvent(Weapon* /*weapon*/) {
  currentLauncherPointIndex += 1;
  // Wraps to the first pod: with two pods the index runs 0, 1, 0.
  if (currentLauncherPointIndex >= int(launcherPoints.size())) currentLauncherPointIndex = 0;
}

void HelicopterGunController::ListPooledParts(std::vector<PooledPart>& parts) const {
  parts.insert(parts.end(), {{MinigunPrefab.Get()}, {LauncherPrefab.Get()}});
}

}  // namespace bay
