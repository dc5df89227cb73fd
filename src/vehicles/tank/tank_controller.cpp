#include "vehicles/tank/tank_controller.h"

#include <algorithm>
#include <cmath>

#include "camera_input/controls/control_panel.h"
#include "combat/controller/weapon_manager.h"
#include "combat/weapons/range_weapon_projectile.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "player/aiming/target_manager.h"
#include "player/stats/stats_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/point_sound_manager.h"
#include "runtime/sound/sound_manager.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {

void TankController::Init(bay::DrivableVehicle& drivableVehicle) {
  engineEnabled = true;
  VehicleController::Init(drivableVehicle);
  currentVolume = SoundManager::Instance().GetSoundValue();
  if (!listening) {
    SoundManager::Instance().GameSoundChanged.Add(this, &TankController::GameSoundChanged);
    listening = true;
  }
  if (EngineAudioSource) {
    EngineAudioSource->clip = EngineRunningAudioClip;
    EngineAudioSource->loop = true;
    EngineAudioSource->volume = currentVolume;
    if (EngineRunningAudioClip) EngineAudioSource->Play();
  }
  if (auto* tank = dynamic_cast<DrivableTank*>(&drivableVehicle)) {
    WheelTransformLeft = tank->WheelTransformLeft;
    WheelTransformsRight = tank->WheelTransformsRight;
    WheelCollidersLeft = tank->WheelCollidersLeft;
    WheelCollidersRight = tank->WheelCollidersRight;
    UselessGearTransformsLeft = tank->UselessGearTransformsLeft;
    UselessGearTransformsRight = tank->UselessGearTransformsRight;
    TrackBoneTransformsLeft = tank->TrackBoneTransformsLeft;
    TrackBoneTransformsRight = tank->TrackBoneTransformsRight;
    ExhaustGasPoint = tank->ExhaustGasPoint;
  }
  StatsManager* stats = StatsManager::Instance();
  MaxSpeed = drivableVehicle.MaxSpeed * (stats ? stats->GetPlayerStat(StatsList::DrivingMaxSpeed) : 1.0f);
  allWheelColliders = WheelCollidersLeft;
  allWheelColliders.insert(allWheelColliders.end(), WheelCollidersRight.begin(), WheelCollidersRight.end());
  TakeEffects();
  for (const Ref<WheelCollider>& w : allWheelColliders)
    if (w) w->brakeTorque = 0;
  if (MainRigidbody) MainRigidbody->SetMaxAngularVelocity(kMaxAngularVelocity);
  rotationValueLeft.assign(WheelCollidersLeft.size(), 0);
  rotationValueRight.assign(WheelCollidersRight.size(), 0);
  motorInput = steerInput = 0;
  lastVelocity = 0;
}

namespace {

SceneObject* TakeEffect(const SceneObject& prefab, SceneObject& parent, const Vec3& at, const Quat& rotation) {
  PoolManager* pools = PoolManager::TryInstance();
  SceneObject* effect = pools ? pools->GetFromPool(prefab, at, rotation) : nullptr;
  if (!effect) effect = &Instantiate(prefab, at, rotation);
  effect->SetParent(&parent, true);
  return effect;
}

void ReturnEffect(Ref<SceneObject>& effect) {
  if (SceneObject* o = effect.Get()) ReturnToPoolOrDestroy(*o);
  effect = nullptr;
}

}  // namespace

void TankController::ListEffects(size_t wheels, std::vector<PooledPart>& parts) const {
  parts.push_back({NormalExhaustGas.Get()});
  parts.push_back({HeavyExhaustGas.Get()});
  parts.push_back({WheelSlipPrefab.Get(), static_cast<int>(wheels)});
}

void TankController::TakeEffects() {
  ReturnEffects();
  if (SceneObject* point = ExhaustGasPoint.Get()) {
    const Transform& p = point->transform;
    if (HeavyExhaustGas) initedHeavyExhaustGas = TakeEffect(*HeavyExhaustGas, *point, p.Position(), p.Rotation());
    if (NormalExhaustGas) initedNormalExhaustGas = TakeEffect(*NormalExhaustGas, *point, p.Position(), p.Rotation());
  }
  if (!WheelSlipPrefab || !MainRigidbody) return;
  const Quat hull = MainRigidbody->GetTransform().Rotation();
  for (const Ref<WheelCollider>& w : allWheelColliders)
    if (w) wheelParticles.push_back(TakeEffect(*WheelSlipPrefab, w->Owner(), w->GetTransform().Position(), hull));
}

void TankController::ReturnEffects() {
  ReturnEffect(initedHeavyExhaustGas);
  ReturnEffect(initedNormalExhaustGas);
  for (Ref<SceneObject>& effect : wheelParticles) ReturnEffect(effect);
  wheelParticles.clear();
}

void TankController::GameSoundChanged(float value) {
  currentVolume = SoundManager::Instance().GetSoundValue() * value;
}

float TankController::Rpm(const std::vector<Ref<WheelCollider>>& side) const {
  return !side.empty() && side.front() ? side.front()->Rpm() : 0;
}

void TankController::OnFrame() {
  if (!IsInitialized) return;
  PlaceWheels(WheelTransformsRight, TrackBoneTransformsRight, WheelCollidersRight, rotationValueRight);
  PlaceWheels(WheelTransformLeft, TrackBoneTransformsLeft, WheelCollidersLeft, rotationValueLeft);
}

void TankController::OnPhysicsStep() {
  VehicleController::OnPhysicsStep();
  if (!IsInitialized || !engineEnabled || !MainRigidbody || allWheelColliders.empty()) return;
  float dt = Time::Delta();
  SpinGears(UselessGearTransformsRight, WheelCollidersRight, rotationValueRight);
  SpinGears(UselessGearTransformsLeft, WheelCollidersLeft, rotationValueLeft);
  // Engine, with the inputs of the last step.
  if (speed > MaxSpeed) {
    for (const Ref<WheelCollider>& w : allWheelColliders)
      if (w) w->motorTorque = 0;
  } else {
    DriveSide(WheelCollidersLeft, 1);
    DriveSide(WheelCollidersRight, -1);
  }
  auto thirdDown = [](const std::vector<Ref<WheelCollider>>& side) {
    return side.size() > 2 && side[2] && side[2]->IsGrounded();
  };
  Transform& hull = MainRigidbody->GetTransform();
  float yawRate = Dot(MainRigidbody->AngularVelocity(), hull.Up());
  if ((thirdDown(WheelCollidersLeft) || thirdDown(WheelCollidersRight)) && std::fabs(yawRate) < 1)
    MainRigidbody->AddRelativeTorque((reversing ? -kVec3Up : kVec3Up) * (steerInput * SteerTorque),
                                     ForceMode::Acceleration);
  // Braking.
  float firstRpm = allWheelColliders.front() ? allWheelColliders.front()->Rpm() : 0;
  // Nobody in the driver's seat: the tracks are braked as when he leaves it.
  const bool handsOff = HandsOff();
  for (const Ref<WheelCollider>& w : allWheelColliders) {
    if (!w) continue;
    if (handsOff)
      w->brakeTorque = BrakeTorque * kDeInitBrakeMultipler;
    else if (motorInput != 0)
      w->brakeTorque = motorInput < -0.1f && firstRpm > kMinSpeedToHardBrake ? BrakeTorque * std::fabs(motorInput) : 0;
    else
      w->brakeTorque = speed < kSmoothBrakeSpeed && std::fabs(steerInput) < 0.1f ? BrakeTorque / kSmoothBrakeTorqueReducer : 0;
  }
  // Inputs.
  motorInput = handsOff ? 0 : VirtualInput::GetAxis(kThrottleAxeName);
  steerInput = handsOff ? 0 : VirtualInput::GetAxis(kSteerAxeName);
  reversing = motorInput < 0 && firstRpm < kSpeedToReversing;
  if (Rpm(WheelCollidersLeft) < kMoveDownRpm && Rpm(WheelCollidersRight) < kMoveDownRpm && !reversing)
    steerInput = -steerInput;
  speed = Length(MainRigidbody->Velocity()) * kToShowSpeedMultipler;
  float forward = Dot(MainRigidbody->Velocity(), hull.Forward());
  acceleration = dt > 0 ? (forward - lastVelocity) / dt : 0;
  lastVelocity = forward;
  MainRigidbody->SetDrag(Clamp01(acceleration / kAccelerationReducer));
  engineRPM = Clamp(MinEngineRPM + std::fabs(Rpm(WheelCollidersLeft) + Rpm(WheelCollidersRight)) * kEngineRpmMultipler,
                    MinEngineRPM, MaxEngineRPM);
  // Engine sound.
  if (AudioSource* source = EngineAudioSource.Get()) {
    float x = (engineRPM - MinEngineRPM / 1.5f) / (MinEngineRPM + MaxEngineRPM) +
              Clamp(Clamp01(motorInput) + std::min(std::fabs(steerInput), 0.5f), 0.35f, 0.85f);
    float pitchTarget = 0.4f + 0.6f * Clamp01(x);
    source->pitch += (pitchTarget - source->pitch) * Clamp01(2 * dt);
    float volumeTarget =
        currentVolume * Clamp(std::min(std::fabs(motorInput), 1.0f) + std::min(std::fabs(steerInput), 1.0f), 0.35f, 0.85f);
    source->volume += (volumeTarget - source->volume) * Clamp01(2 * dt);
  }
}

void TankController::DriveSide(std::vector<Ref<WheelCollider>>& side, float k) {
  for (const Ref<WheelCollider>& w : side) {
    if (!w) continue;
    if (reversing) {
      w->motorTorque = speed < 30 ? EngineTorque * motorInput : 0;
    } else if (w->IsGrounded() && std::fabs(w->Rpm()) < kMaxWheelRpm) {
      float drive = Clamp(Clamp01(motorInput) + Clamp(steerInput * k, -1.0f, 1.0f), -1.0f, 1.0f);
      w->motorTorque = EngineTorque * drive * EngineTorqueCurve.Evaluate(speed);
    } else {
      w->motorTorque = 0;
    }
  }
}

void TankController::SpinGears(std::vector<Ref<SceneObject>>& gears, std::vector<Ref<WheelCollider>>& wheels,
                               std::vector<float>& spin) {
  if (wheels.empty() || spin.size() != wheels.size()) return;
  size_t middle = wheels.size() / 2;
  for (size_t i = 0; i < gears.size() && i < wheels.size(); ++i) {
    if (!gears[i] || !wheels[i]) continue;
    gears[i]->transform.SetRotation(wheels[i]->GetTransform().Rotation() *
                                    QuatFromEuler(Vec3(spin[middle], wheels[i]->steerAngle, 0)));
  }
}

void TankController::PlaceWheels(std::vector<Ref<SceneObject>>& models, std::vector<Ref<SceneObject>>& bones,
                                 std::vector<Ref<WheelCollider>>& wheels, std::vector<float>& spin) {
  if (!MainRigidbody || spin.size() != wheels.size() || wheels.empty()) return;
  float s = MainRigidbody->GetTransform().LocalScale().y;
  size_t middle = wheels.size() / 2;
  for (size_t i = 0; i < wheels.size() && i < models.size(); ++i) {
    WheelCollider* w = wheels[i].Get();
    SceneObject* model = models[i].Get();
    if (!w || !model) continue;
    Transform& wt = w->GetTransform();
    Vec3 u = wt.Up();
    Vec3 c = wt.TransformPoint(w->center);
    SceneObject* bone = i < bones.size() ? bones[i].Get() : nullptr;
    RaycastHit hit;
    if (Physics::Raycast(c, -u, &hit, (w->suspensionDistance + w->radius) * s, LayerMask::kDefaultRaycast,
                         TriggerQuery::Ignore) &&
        hit.rigidbody != MainRigidbody.Get()) {
      model->transform.SetPosition(hit.point + u * (w->radius * s));
      if (bone) bone->transform.SetPosition(hit.point + u * (TrackOffset * s));
    } else {
      model->transform.SetPosition(c - u * (w->suspensionDistance * s));
      if (bone) bone->transform.SetPosition(c - u * ((w->suspensionDistance + w->radius - TrackOffset) * s));
    }
    model->transform.SetRotation(wt.Rotation() * AngleAxis(spin[middle], kVec3Right));
    spin[i] += w->Rpm() * kRpmMultipler * Time::Delta();
  }
}

void TankController::DisableEngine() {
  engineEnabled = false;
  ReturnEffects();
  if (EngineAudioSource) EngineAudioSource->Stop();
}

void TankController::Drowning() {
  DisableEngine();
  for (const Ref<WheelCollider>& w : allWheelColliders)
    if (w) {
      w->motorTorque = 0;
      w->brakeTorque = BrakeTorque;
    }
}

void TankController::DeInit(std::function<void()> callbackAfterDeInit) {
  engineEnabled = false;
  std::vector<Ref<WheelCollider>> held = allWheelColliders;
  VehicleController::DeInit(std::move(callbackAfterDeInit));
  if (EngineAudioSource) EngineAudioSource->Stop();
  ReturnEffects();
  // The driverless tank must not drive on under its holding brake.
  for (const Ref<WheelCollider>& w : held)
    if (w) {
      w->motorTorque = 0;
      w->brakeTorque = BrakeTorque * kDeInitBrakeMultipler;
    }
  allWheelColliders.clear();
  if (listening) {
    SoundManager::Instance().GameSoundChanged.Remove(this, &TankController::GameSoundChanged);
    listening = false;
  }
}

// ---- Gun ----

void TankGunController::Init(DrivableTank& drivableTank, HitEntity* driver) {
  currTankController = dynamic_cast<TankController*>(drivableTank.controller.Get());
  Tower = drivableTank.Tower;
  MainGun = drivableTank.MainGun;
  MainGunOut = drivableTank.MainGunOut;
  if (LauncherPrefab && MainGunOut) {
    tankWeapon = TakeFromPoolOrInstantiate(*LauncherPrefab, *MainGunOut.Get()).Get<RangeWeaponProjectile>();
    if (tankWeapon) {
      tankWeapon->Muzzle = MainGunOut;
      tankWeapon->Init();
      tankWeapon->SetWeaponOwner(driver);
      tankWeapon->PerformAttackEvent.Add(this, &TankGunController::WeaponAttackEvent);
    }
  }
  rigidBody = Tower ? Tower->Get<Rigidbody>() : nullptr;
  if (rigidBody) rigidBody->SetMaxAngularVelocity(MaximumAngularVelocity);
  joint = Tower ? Tower->Get<HingeJoint>() : nullptr;
  if (HingeJoint* hinge = joint.Get()) {
    hinge->useLimits = UseLimitsForRotation;
    if (UseLimitsForRotation) {
      jointRotationLimit.min = -float(MaximumRotaitonLimit);
      jointRotationLimit.max = float(MaximumRotaitonLimit);
      hinge->limits = jointRotationLimit;
    }
    hinge->Apply();
  }
}

bool TankGunController::EngineRuns() const {
  TankController* tank = currTankController.Get();
  return tank && tank->IsInitialized && tank->EngineEnabled();
}

void TankGunController::OnFrame() {
  if (!EngineRuns() || !tankWeapon) return;
  if (!shootIndicator)
    if (TankControlPanel* panel = TankControlPanel::Instance()) shootIndicator = panel->ReloadIndicator;
  if (Image* indicator = shootIndicator.Get()) indicator->SetFillAmount(tankWeapon->GetRechargeStatus());
  if (VirtualInput::GetButton(kShootStateName)) tankWeapon->Attack(nullptr, tankWeapon->GetTransform().Forward());
}

void TankGunController::OnPhysicsStep() {
  if (!EngineRuns() || !tankWeapon) return;
  TargetManager* aim = TargetManager::Instance();
  if (!aim) return;
  const CastResult& hit = aim->ShootFromCamera(tankWeapon->WeaponOwner(), tankWeapon->GetScatterVector(), tankWeapon.Get());
  // With the view turned away from the barrel the shot line from it can run into the tank itself; the turret then
  // follows that line past its own hull instead of turning towards the hull.
  const Transform* hull = Tower ? Tower->transform.Parent() : nullptr;
  SceneObject* struck = hit.TargetObject.Get();
  if (hull && struck && struck->transform.IsChildOf(*hull)) {
    MoveBarrel(hit.HitPosition + hit.HitVector * std::max(tankWeapon->AttackDistance, 50.0f));
    return;
  }
  MoveBarrel(hit.HitPosition);
}

namespace {
/// Heading of `v` about the hull's up axis, in degrees from its nose, + to the right.
float HullYaw(const Transform& hull, const Vec3& v) {
  return std::atan2(Dot(v, hull.Right()), Dot(v, hull.Forward())) * kRad2Deg;
}
}  // namespace

void TankGunController::MoveBarrel(const Vec3& target) {
  if (!Tower || !MainGun) return;
  Transform& tower = Tower->transform;
  Vec3 l = tower.InverseTransformPoint(target);
  float length = Length(l);
  inputSteer = length > 1e-4f ? l.x / length : 0;
  // The hinge stops the turret short of the rear. A target across that gap is reached the long way round: turning
  // by the shorter side alone would hold the turret against its stop for as long as the view looks there.
  if (const Transform* hull = UseLimitsForRotation ? tower.Parent() : nullptr) {
    const float limit = float(MaximumRotaitonLimit);
    const float at = HullYaw(*hull, tower.Forward());
    float want = HullYaw(*hull, target - tower.Position());
    // A target in the gap itself is met at the stop on the turret's own side.
    if (std::fabs(want) > limit) want = at < 0 ? -limit : limit;
    float delta = want - at;
    if (std::fabs(delta) > 1 && (delta > 0) != (inputSteer > 0)) inputSteer = delta > 0 ? 1.0f : -1.0f;
  }
  if (Rigidbody* body = rigidBody.Get())
    body->AddRelativeTorque(kVec3Up * (std::fabs(inputSteer) * float(RotationTorque) * (inputSteer < 0 ? -1.0f : 1.0f)));
  Transform& gun = MainGun->transform;
  Vec3 to = target - gun.Position();
  if (Length(to) > 1e-4f)
    gun.SetRotation(Slerp(gun.Rotation(), LookRotation(Normalize(to), Tower->transform.Up()),
                          Clamp01(Time::Delta() * float(MainGunSlerpSpeed))));
  float e = gun.LocalEulerAngles().x;
  if (e > 0 && e < 180) gun.SetLocalEulerAngles(Vec3(std::min(e, MinElevationLimit), 0, 0));
  else if (e > 180 && e < 360) gun.SetLocalEulerAngles(Vec3(std::max(e - 360, -MaxElevationLimit), 0, 0));
}

void TankGunController::WeaponAttackEvent(Weapon* weapon) {
  auto* gun = dynamic_cast<RangedWeapon*>(weapon);
  if (!gun) return;
  if (PointSoundManager* sounds = PointSoundManager::Instance())
    sounds->PlayCustomClipAtPoint(gun->GetTransform().Position(), gun->SoundAttack, nullptr);
  if (WeaponManager* effects = WeaponManager::Instance()) effects->StartShootSFX(gun->GetTransform(), gun->ShotSfx);
  if (Rigidbody* body = rigidBody.Get())
    body->AddForce(-Tower->transform.Forward() * float(FirekickForce), ForceMode::VelocityChange);
  gun->RechargeCall();
}

void TankGunController::DeInit() {
  if (RangeWeaponProjectile* gun = tankWeapon.Get()) {
    gun->PerformAttackEvent.RemoveAll(this);
    gun->DeInit();
    if (MainGun) {
      Vec3 e = MainGun->transform.EulerAngles();
      MainGun->transform.SetEulerAngles(Vec3(-MaxElevationLimit, e.y, e.z));
    }
    ReturnToPoolOrDestroy(gun->Owner());
  }
  tankWeapon = nullptr;
  currTankController = nullptr;
}

void TankGunController::ListPooledParts(std::vector<PooledPart>& parts) const {
  parts.push_back({LauncherPrefab.Get()});
}

}  // namespace bay
