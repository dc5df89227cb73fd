/*
 * Turns the player's axes into forces on a car and into its sounds, lights and gear changes.
 * `Init` gathers the wheels and derives the gear spacing from the top speed. Each physics step
 * then measures `speed` and sets `isBraking` before the gearbox, engine pitch and wheel torques,
 * which work from them. The gearbox acts on the drive through `gearEffect` and on the engine clip
 * through `currGear`. `DeInit` brakes the car, forgets its wheels and hands over to the base
 * controller, after the get-out animation if there is one.
 */
#include "vehicles/car/car_controller.h"

#include <cmath>

#include "camera_input/controls/control_panel.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "player/stats/stats_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/controllers/vehicle_sound.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/drivable/vehicle_source.h"
#include "vehicles/parts/car_parts.h"

namespace bay {

namespace {
constexpr float kBrakingPitchRate = 5;
// Below this the throttle counts as let go, both for the coasting brake and for the engine pitch.
constexpr float kCoastingThrottle = 0.1f;
constexpr float kShiftThrottle = 0.2f;
constexpr float kShiftSpeed = 0.1f;
constexpr float kPitchSettled = 0.01f;
}  // namespace

float CarController::Stat(int stat) const {
  // A scene without the player's stats (a test track, a debug scene) drives at the model's own numbers.
  StatsManager* stats = StatsManager::Instance();
  return stats ? stats->GetPlayerStat(static_cast<StatsList>(stat)) : 1.0f;
}

float CarController::CalcMaxSpeed(bool isReverse) const {
  float top = DrivableVehicle ? DrivableVehicle->MaxSpeed : 0;
  top *= Stat(int(StatsList::DrivingMaxSpeed));
  return isReverse ? top * ReverseSpeedShare : top;
}

float CarController::CalcSpeedKmh() const {
  if (!MainRigidbody) return 0;
  // Only motion along the nose counts: a sideways slide reads as 0 and backing up as negative, so
  // 10 m/s backwards gives -36.
  return Dot(MainRigidbody->Velocity(), MainRigidbody->GetTransform().Forward()) * 3.6f;
}

// True only when no wheel is in the air. Empty references are skipped, so a car without wheels
// counts as grounded.
bool CarController::OnGround() const {
  for (const Ref<WheelCollider>& wheel : wheels)
    if (wheel && !wheel->IsGrounded()) return false;
  return true;
}

void CarController::Init(bay::DrivableVehicle& drivableVehicle) {
  VehicleController::Init(drivableVehicle);
  SceneObject& bodyObject = MainRigidbody ? MainRigidbody->Owner() : drivableVehicle.Owner();
  std::vector<WheelCollider*> found;
  bodyObject.GetAllInChildren<WheelCollider>(found, true);
  wheels.assign(found.begin(), found.end());
  steerWheels.clear();
  if (SteeringWheels* steering = bodyObject.GetInChildren<SteeringWheels>(true)) steerWheels = steering->Wheels;
  for (const Ref<WheelCollider>& wheel : wheels) wheel->brakeTorque = 0;
  carSpecific = dynamic_cast<CarSpecific*>(VehicleSpecific.Get());
  vehicleStatus = drivableVehicle.GetVehicleStatus();
  if (carSpecific) {
    vehicleSound = drivableVehicle.SoundsPrefab;
    if (vehicleSound && !carSpecific->EngineSounds.empty()) vehicleSound->EngineSounds = carSpecific->EngineSounds;
    if (vehicleSound && carSpecific->GearShiftSound) vehicleSound->GearShiftSound = carSpecific->GearShiftSound;
    if (carSpecific->BrakeSound && BrakeAudioSource) {
      BrakeAudioSource->clip = carSpecific->BrakeSound;
      BrakeAudioSource->loop = true;
    }
    if (EngineAudioSource) EngineAudioSource->pitch = kStartPitch;
  }
  ShowSpeed(&drivableVehicle);
  float top = CalcMaxSpeed(false);
  // The last gear gets the top 30% of the speed range and the five steps below it share the rest.
  // With a top of 200 km/h a step is (200 - 60) / 5 = 28, so sixth gear begins above 140.
  speedToNextGear = (top - top * kLastGearOverallPercentage) / (kGearsCount - 1);
  // For a positive top speed the top cancels out, leaving 1 / 0.84, about 1.19 s between shifts.
  // The check keeps a car with no top speed from dividing by zero.
  shiftGearTimeOut = speedToNextGear > 0 ? top / (speedToNextGear * kGearsCount) : shiftGearTimeOut;
  inited = true;
}

void CarController::Animate(bay::DrivableVehicle& drivableVehicle) {
  carSpecific = dynamic_cast<CarSpecific*>(VehicleSpecific.Get());
  if (carSpecific && carSpecific->CarAnimator && drivableVehicle.AnimateGetInOut) {
    carSpecific->CarAnimator->SetBool(CarSpecific::kEnterInCarAnimatorBool, true);
    carSpecific->CarAnimator->SetTrigger(CarSpecific::kLeftDoorOpenTrigger);
  }
}

CarController::DriveInput CarController::ReadDriveInput() const {
  return {.throttle = VirtualInput::GetAxis(kThrottleAxeName), .steer = VirtualInput::GetAxis(kSteerAxeName)};
}

void CarController::OnFrame() {
  if (!IsInitialized) return;
  TurnWheels(ReadDriveInput().steer);
}

void CarController::TurnWheels(float steer) {
  const float angle = steer * kSteerMaxAngle;
  for (const Ref<WheelCollider>& wheel : steerWheels)
    if (wheel) wheel->steerAngle = angle;
}

void CarController::OnPhysicsStep() {
  bool drowning = StepBase();
  if (!IsInitialized) return;
  speed = CalcSpeedKmh();
  const DriveInput input = ReadDriveInput();
  float throttle = input.throttle;
  float steer = input.steer;
  // Nobody at the wheel: the car brakes to a stop under the panel, as on the brake pedal.
  const bool handsOff = HandsOff();
  // At 20 km/h this gives -1 and at -20 it gives 1, both against the motion. Within 1 km/h of rest
  // it gives 0, which lets the holding brake below take over.
  if (handsOff) throttle = speed >= 1 ? -1.0f : speed <= -1 ? 1.0f : 0.0f;
  // The wheels take the axis the step drives by: set only in the frame, after the steps, a let-go key would leave
  // them turned for the whole of the next frame's steps, and at a low frame rate the car ran on round the turn.
  TurnWheels(steer);
  const bool slow = std::fabs(speed) < ScrapingSpeed;
  // The colliders are touched only when the car crosses `ScrapingSpeed`, not on each step.
  if (slow != scraping) {
    scraping = slow;
    SetBodySurface(slow ? drivingFrictionMaterial : standartFrictionMaterial);
  }
  // Truncation makes speeds under 1 km/h count as rest: pulling back at 0.8 starts reversing,
  // while at 20 it brakes.
  isBraking = throttle * std::trunc(speed) < 0;
  BrakeEffect();
  // This comes after `isBraking` is set, so with the engine off the brake lights still answer the
  // pedal.
  if (!engineEnabled) throttle = 0;
  ShiftGears(throttle);
  ProceedEnginePitchSound(throttle);
  if (!MainRigidbody) return;
  float dt = Time::Delta();
  // The sinking car's holding brake set by `Drowning` must survive this step.
  if (!drowning) {
    Drive(throttle);
    Coast(throttle);
  }
  // This must follow `Drive`, which clears the brake torque of a car that is not braking and would
  // undo the hold.
  if (handsOff && !drowning && throttle == 0)
    for (const Ref<WheelCollider>& wheel : wheels) {
      if (!wheel) continue;
      wheel->motorTorque = 0;
      wheel->brakeTorque = kBrakeTorque;
    }
  // Backing up flips the yaw, so the tail swings the way a steered car's would. A speed of exactly
  // 0 counts as forward.
  float direction = speed >= 0 ? 1.0f : -1.0f;
  MainRigidbody->AddRelativeTorque(kVec3Up * (steer * direction * kRotateForce * dt));
  if (DrivableVehicle) DrivableVehicle->ApplyStabilization(kStabilizationForce * dt);
}

void CarController::Drive(float throttle) {
  // Throttle against the motion passes the speed limit, so a car at or above its top speed can
  // still be slowed.
  bool againstMotion = (throttle < 0 && speed > 0) || (throttle > 0 && speed < 0);
  if (!(std::fabs(speed) < CalcMaxSpeed(speed < 0) || againstMotion)) {
    if (LetsOffPastReverseSpeed && speed < 0)
      for (const Ref<WheelCollider>& wheel : wheels)
        if (wheel) wheel->motorTorque = 0;
    return;
  }
  float dt = Time::Delta();
  if (OnGround()) {
    // At a step of 0.02 s, full throttle gives 800000 * 0.02 = 16000 N with the other factors at
    // 1, and half of that just after an upshift. Under braking the throttle opposes the motion, so
    // this same force helps to slow the car.
    float pull = throttle * kPullForce * dt * gearEffect * (DrivableVehicle ? DrivableVehicle->Acceleration : 1) *
                 Stat(int(StatsList::CarAcceleration));
    MainRigidbody->AddRelativeForce(kVec3Forward * pull);
  }
  // Four wheels at full throttle and a 0.02 s step get 30000 * 0.02 / 4 = 150 N·m each.
  float share = wheels.empty() ? 0 : dt * throttle * kEngineTorque / float(wheels.size());
  for (const Ref<WheelCollider>& wheel : wheels) {
    if (!wheel) continue;
    wheel->motorTorque = isBraking ? 0 : share;
    // The zero also releases the holding brake that `StopVehicle` or a step with nobody at the
    // wheel left on.
    wheel->brakeTorque = isBraking ? kPullForce : 0;
  }
}

void CarController::Coast(float throttle) {
  if (std::fabs(throttle) >= kCoastingThrottle) {
    coastingTime = 0;
    return;
  }
  // Time runs on in the air too, so a car that lands after a long jump brakes at full strength at
  // once.
  coastingTime += Time::Delta();
  if (CoastingDeceleration <= 0 || !OnGround()) return;
  const float along = speed / 3.6f;
  const float fade = CoastingFadeSpeed > 0 ? Clamp01(std::fabs(along) / CoastingFadeSpeed) : 1.0f;
  const float buildUp = CoastingBuildUp > 0 ? Clamp01(coastingTime / CoastingBuildUp) : 1.0f;
  const float slowing = along > 0 ? -CoastingDeceleration : CoastingDeceleration;
  // Multiplying by the mass makes the deceleration the same for light and heavy cars. With the
  // default fade and build-up, 0.25 m/s and 0.25 s after letting go each give 0.5, so a quarter of
  // the full braking.
  MainRigidbody->AddRelativeForce(kVec3Forward * (slowing * fade * buildUp * MainRigidbody->Mass()));
}

void CarController::ShiftGears(float throttle) {
  float dt = Time::Delta();
  float s = speedToNextGear, v = speed;
  int g = currGear;
  shiftGearTimer -= dt;
  if (shiftGearTimer > 0) return;
  // Returning here or on the timer also skips the recovery of `gearEffect` at the end, so the pull
  // stays reduced until the shift pause is over and the car is driven again.
  if (std::fabs(throttle) < kShiftThrottle || std::fabs(v) < kShiftSpeed || s <= 0) return;
  float ratio = 1;
  if (v <= 0 && g != 0) {
    currGear = 0;
    shiftGearTimer = shiftGearTimeOut;
  } else {
    // The ratio sets how fast the pull recovers, and it falls as the speed climbs through the
    // gear. In second gear with 28 km/h steps, 42 km/h gives 1 - 0.5 * (2/6 + 0.5), about 0.58 per
    // second.
    ratio = 1 - 0.5f * (float(g) / kGearsCount + (v - s * float(g - 1)) / s);
    if (v > s && g <= kGearsCount - 1 && v > s * float(g)) {
      currGear = g + 1;
      gearEffect = 0.5f;
      shiftGearTimer = shiftGearTimeOut;
    } else if (g >= 2 && v + 0.5f * s < s * float(g - 1)) {
      currGear = g - 1;
      shiftGearTimer = shiftGearTimeOut;
    }
  }
  gearEffect += (1 - gearEffect) * Clamp01(std::fabs(ratio) * dt);
}

void CarController::ProceedEnginePitchSound(float throttle) {
  if (!MainRigidbody || !EngineAudioSource || !carSpecific) return;
  float dt = Time::Delta();
  float s = speedToNextGear > 0 ? speedToNextGear : 1;
  float o = carSpecific->PitchOffset;
  // The pitch follows a speed smoothed over about a second, so it does not jump with each jolt of
  // the car.
  averageSpeed += (speed - averageSpeed) * Clamp01(dt);
  float low, high, target;
  if (currGear >= 2) {
    low = o + 0.45f;
    high = o + 2;
    // In third gear with 28 km/h steps and no offset, a smoothed 70 km/h gives 70 / 84, about
    // 0.83. A shift up enlarges the divisor, so the pitch drops.
    target = averageSpeed / (s * float(currGear)) + o;
  } else {
    low = o + 0.4f;
    high = o + 1.5f;
    target = low * (1 + std::fabs(averageSpeed) / s + o);
  }
  float& pitch = EngineAudioSource->pitch;
  // Off the throttle the pitch sinks to idle and the engine clip is left alone, since the return
  // comes before `ProceedEngineSound`.
  if (std::fabs(throttle) < kCoastingThrottle) {
    reducePitch = true;
    pitch += (low - pitch) * Clamp01(kBrakingPitchRate * dt);
    return;
  }
  bool wasReducing = reducePitch;
  ProceedEngineSound(currGear);
  if (isBraking) {
    reducePitch = true;
    pitch += (low - pitch) * Clamp01(kBrakingPitchRate * dt);
  } else if (wasReducing) {
    // After coasting or braking the pitch glides to its target, and follows it directly only once
    // within `kPitchSettled`. Jumping there at once would be heard as a step.
    pitch = Clamp(pitch + (target - pitch) * Clamp01(kBrakingPitchRate * dt), low, high);
    if (std::fabs(pitch - target) <= kPitchSettled) reducePitch = false;
  } else if (OnGround()) {
    pitch = Clamp(target, low, high);
  } else {
    pitch += (high / 2 - pitch) * Clamp01(high * dt);
  }
}

void CarController::ProceedEngineSound(int id) {
  if (!EngineAudioSource || !vehicleSound || vehicleSound->EngineSounds.empty()) return;
  int last = int(vehicleSound->EngineSounds.size()) - 1;
  // Gears beyond the list share its last clip: with three clips, gear 5 plays index 2.
  const auto& wanted = vehicleSound->EngineSounds[size_t(Clamp(id, 0, last))];
  if (EngineAudioSource->clip != wanted) {
    if (vehicleSound->GearShiftSound)
      if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(GetTransform().Position(), vehicleSound->GearShiftSound, 1);
    // A playing source keeps the clip it started with: it must start again to be heard on the new one.
    EngineAudioSource->clip = wanted;
    EngineAudioSource->Play();
  }
  if (!EngineAudioSource->IsPlaying()) EngineAudioSource->Play();
}

void CarController::BrakeEffect() {
  if (!carSpecific || carSpecific->Taillights.empty()) return;
  if (BrakeAudioSource && isBraking != BrakeAudioSource->IsPlaying()) {
    // The brake sound starts only above one gear step, so gentle stops at low speed stay silent.
    if (isBraking && std::fabs(speed) > speedToNextGear)
      BrakeAudioSource->Play();
    else
      BrakeAudioSource->Stop();
  }
  if (!OnGround() && BrakeAudioSource) BrakeAudioSource->Stop();
  const Ref<SceneObject>& first = carSpecific->Taillights.front();
  // The first light stands for them all, which avoids switching the whole set on each step.
  if (first && isBraking != first->ActiveSelf())
    for (const Ref<SceneObject>& light : carSpecific->Taillights)
      if (light) light->SetActive(isBraking);
}

void CarController::Particles(const Collision& collision) {
  if (collision.contacts.empty() || !ScratchParticles) return;
  Vec3 n = collision.contacts.front().normal;
  Vec3 w = collision.relativeVelocity;
  // With a unit normal the double cross product leaves the part of the impact velocity that lies
  // along the surface.
  Vec3 tangent = Cross(Cross(n, w), n);
  Vec3 u = Length(tangent) > 1e-5f ? Normalize(tangent) : kVec3Zero;
  // The slide must be faster than 3 m/s and make up most of the impact. 4 m/s along the surface
  // and 3 into it gives 0.8 and scratches; 4 along and 5 into it gives about 0.62 and does not. A
  // head-on hit has a zero tangent and stops at the first test, before `w` is normalized.
  if (std::fabs(Dot(u, w)) <= kMinScratchVelocity || Dot(u, Normalize(w)) <= kNormalizedImpactAngle) return;
  PoolManager* pools = PoolManager::TryInstance();
  if (!pools) return;
  SceneObject* scratch = pools->GetFromPool(*ScratchParticles, collision.contacts.front().point, LookRotation(u + w));
  if (scratch) pools->ReturnToPoolWithDelay(scratch, kScratchLifetime);
}

void CarController::StopVehicle(bool inMoment) {
  if (inMoment && MainRigidbody) MainRigidbody->SetVelocity(kVec3Zero);
  // Motor torque left from the last step would drive the empty car away under the holding brake.
  for (const Ref<WheelCollider>& wheel : wheels) {
    if (!wheel) continue;
    wheel->motorTorque = 0;
    wheel->brakeTorque = kBrakeTorque;
  }
  SetBodySurface(standartFrictionMaterial);
  // The flag must match the surface just set, or the next slow step would see no change and leave
  // the usual material on.
  scraping = false;
}

void CarController::SetBodySurface(const PhysicsMaterial& material) {
  VehicleStatus* status = vehicleStatus.Get();
  if (!status) return;
  if (Collider* main = status->MainCollider.Get()) main->SetMaterial(material);
  std::vector<Collider*> body;
  status->Owner().GetAll<Collider>(body);
  for (Collider* collider : body)
    if (!collider->IsTrigger()) collider->SetMaterial(material);
}

// One wheel on the ground is enough here, unlike in `OnGround`, and a car without wheels cannot be
// left.
bool CarController::EnabledToExit() {
  for (const Ref<WheelCollider>& wheel : wheels)
    if (wheel && wheel->IsGrounded()) return true;
  return false;
}

void CarController::Drowning() {
  if (!inited) return;
  VehicleController::Drowning();
  if (EngineAudioSource) EngineAudioSource->Stop();
  for (const Ref<WheelCollider>& wheel : wheels) {
    if (!wheel) continue;
    wheel->motorTorque = 0;
    wheel->brakeTorque = kBrakeTorque;
  }
}

void CarController::DeInit(std::function<void()> callbackAfterDeInit) {
  // Braking has to come before the wheel list is cleared, since `StopVehicle` works through that
  // list.
  StopVehicle(false);
  if (EngineAudioSource) EngineAudioSource->Stop();
  bay::DrivableVehicle* vehicle = DrivableVehicle.Get();
  ShowSpeed(nullptr);
  wheels.clear();
  steerWheels.clear();
  IsInitialized = false;
  engineEnabled = true;
  inited = false;
  if (carSpecific && carSpecific->CarAnimator && vehicle && vehicle->AnimateGetInOut) {
    carSpecific->CarAnimator->SetBool(CarSpecific::kEnterInCarAnimatorBool, false);
    carSpecific->CarAnimator->SetTrigger(CarSpecific::kLeftDoorOpenTrigger);
    // The callback is kept until the animation time has passed; the base controller is shut down
    // only then, by `DeferredDeInit`.
    deInitAction = std::move(callbackAfterDeInit);
    Invoke("DeferredDeInit", carSpecific->GetOutAnimationTime, [this]() { DeferredDeInit(); });
    return;
  }
  VehicleController::DeInit(std::move(callbackAfterDeInit));
}

void CarController::ShowSpeed(bay::DrivableVehicle* vehicle) {
  // The previous car lets go of the readout first, so two calculators never write to it through
  // this controller.
  if (SpeedCalculator* shown = speedometer.Get()) shown->SpeedText = nullptr;
  speedometer = vehicle ? vehicle->Owner().Get<SpeedCalculator>() : nullptr;
  CarControlPanel* panel = CarControlPanel::Instance();
  if (SpeedCalculator* speed = speedometer.Get(); speed && panel) speed->SpeedText = panel->SpeedReadout;
}

void CarController::DeferredDeInit() { VehicleController::DeInit(std::move(deInitAction)); }

void CarController::ListPooledParts(std::vector<PooledPart>& parts) const { parts.push_back({ScratchParticles.Get()}); }

}  // namespace bay
