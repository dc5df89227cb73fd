#include "vehicles/two_wheel/motorcycle_controller.h"
#include "vehicles/two_wheel/rider_limbs.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "economy/loadout/stuff_helper.h"
#include "player/character/player.h"
#include "player/ik/limb_reach.h"
#include "player/managers/player_manager.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/stats/stats_manager.h"
#include "vehicles/car/simple_wheel_controller.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/two_wheel/bike_trigger.h"
#include "vehicles/two_wheel/motorcycle_hands.h"

namespace bay {

namespace {

float PlayerStat(StatsList stat) {
  StatsManager* stats = StatsManager::Instance();
  return stats ? stats->GetPlayerStat(stat) : 1.0f;
}

/// The pull and the brake push are set each frame, but the physics applies what was queued once, at its next
/// step. Scaled by the frame's share of a step, they add up to the same push a second at any frame rate; unscaled,
/// a machine that draws 15 frames a second would ride with under a third of the pull.
float FrameShare() { return Time::FixedDelta() > 0 ? Time::Delta() / Time::FixedDelta() : 1.0f; }

/// The roll angle moved toward `target` along the shorter arc by `fraction` of what is left.
float TowardsAngle(float current, float target, float fraction) {
  float gap = std::remainder(target - current, 360.0f);
  return current + gap * Clamp01(fraction);
}

}  // namespace

void MotorcycleController::OnCreate() {
  if (!FrontWheelController && FrontWheelCollider)
    FrontWheelController = FrontWheelCollider->Owner().Get<SimpleWheelController>();
  if (!RearWheelController && RearWheelCollider)
    RearWheelController = RearWheelCollider->Owner().Get<SimpleWheelController>();
}

void MotorcycleController::Init(bay::DrivableVehicle& drivableVehicle) {
  CarController::Init(drivableVehicle);
  motorcycleSpecific = dynamic_cast<MotorcycleSpecific*>(VehicleSpecific.Get());
  leanAngle = motorcycleSpecific ? motorcycleSpecific->MaxLeanAngle : 0;
  SwithDriverModel(true);
  helm = motorcycleSpecific ? motorcycleSpecific->Helm.Get() : nullptr;
  helmAngleMultiplier = motorcycleSpecific && SteerAngle != 0 ? motorcycleSpecific->HelmAngle / SteerAngle : 1;
  if (helm) helmStartRotation = helm->transform.LocalEulerAngles();
  if (MainRigidbody) {
    MainRigidbody->SetLocks(kLockRotationZ);
    MainRigidbody->SetMass(kBikeMass);
    MainRigidbody->SetMaxAngularVelocity(kMaxAngularVelocity);
  }
  mainDrivableVehicle = drivableVehicle;
  FrontWheelCollider = RearWheelCollider = nullptr;
  SteeringWheels* steering = drivableVehicle.Owner().Get<SteeringWheels>();
  WheelCollider* front = steering && !steering->Wheels.empty() ? steering->Wheels.front().Get() : nullptr;
  for (const Ref<WheelCollider>& w : wheels) {
    if (w.Get() == front) FrontWheelCollider = w;
    else RearWheelCollider = w;
  }
  FrontWheelController = FrontWheelCollider ? FrontWheelCollider->Owner().Get<SimpleWheelController>() : nullptr;
  RearWheelController = RearWheelCollider ? RearWheelCollider->Owner().Get<SimpleWheelController>() : nullptr;
  if (FrontWheelController && motorcycleSpecific) FrontWheelController->WheelPoint = motorcycleSpecific->FrontWheelPoint;
  for (SimpleWheelController* c : {FrontWheelController.Get(), RearWheelController.Get()})
    if (c) c->ResetWheelCollider();
  if (motorcycleSpecific && motorcycleSpecific->BrakeSound && BrakeAudioSource) {
    BrakeAudioSource->clip = motorcycleSpecific->BrakeSound;
    BrakeAudioSource->loop = true;
  }
  maxSpeed = drivableVehicle.MaxSpeed * PlayerStat(StatsList::DrivingMaxSpeed);
  IsInitialized = true;
}

void MotorcycleController::SwithDriverModel(bool isGetin) {
  MyCustomIK* hands = motorcycleSpecific ? motorcycleSpecific->HandsIKController.Get() : nullptr;
  if (!hands) return;
  PlayerManager* players = PlayerManager::Instance();
  StuffHelper* rider = isGetin && players ? players->CurrentStuffHelper() : nullptr;
  // The spine and chest lie above the upper arm, wherever the seat has put the rider's hips.
  auto above = [](SceneObject* bone, std::string_view name) -> SceneObject* {
    for (Transform* t = bone ? bone->transform.Parent() : nullptr; t; t = t->Parent())
      if (t->Owner().Name() == name) return &t->Owner();
    return nullptr;
  };
  if (auto* lean = motorcycleSpecific->Owner().Get<MotorcicleHandsPositionController>()) {
    SceneObject* arm = rider ? rider->LeftUpperArm.Get() : nullptr;
    lean->spine.spineTransform = above(arm, "spine");
    lean->spine.chestTransform = above(arm, "chest");
  }
  // The seated pose is where each arm starts from, turned with the bike as it stands now.
  Transform* seat = motorcycleSpecific->PlayerSkeleton();
  auto seatRotation = [&](const Ref<SceneObject>& bone, Quat fallback) {
    Transform* twin = seat && bone ? seat->FindDeep(bone->Name()) : nullptr;
    return twin ? twin->Rotation() : fallback;
  };
  // The legs hang from the hips above the arms.
  SceneObject* hips = rider ? above(rider->LeftUpperArm.Get(), "hips") : nullptr;
  auto legBone = [&](const char* name) -> SceneObject* {
    Transform* t = hips ? hips->transform.FindDeep(name) : nullptr;
    return t ? &t->Owner() : nullptr;
  };
  for (MyCustomIK::Limb& limb : hands->Limbs) {
    const bool right = limb.LimbName == kRightArmLimb;
    const bool arm = right || limb.LimbName == kLeftArmLimb;
    const RiderLimb* leg = arm ? nullptr : FindRiderLimb(limb.LimbName);
    if (!arm && !leg) continue;
    if (!rider) {
      // Off the bike the arms and legs are the rider's own again.
      limb.upperArm = limb.forearm = limb.hand = nullptr;
      continue;
    }
    if (leg) {
      SceneObject *thigh = legBone(leg->bones[0]), *shin = legBone(leg->bones[1]), *foot = legBone(leg->bones[2]);
      const bool whole = thigh && shin && foot;
      limb.upperArm = whole ? thigh : nullptr;
      limb.forearm = whole ? shin : nullptr;
      limb.hand = whole ? foot : nullptr;
    } else {
      limb.upperArm = right ? rider->RightUpperArm : rider->LeftUpperArm;
      limb.forearm = right ? rider->RightForeArm : rider->LeftForeArm;
      limb.hand = right ? rider->RightHand : rider->LeftHand;
    }
    limb.upperArmStartRotation = seatRotation(limb.upperArm, limb.upperArmStartRotation);
    limb.forearmStartRotation = seatRotation(limb.forearm, limb.forearmStartRotation);
    limb.handStartRotation = seatRotation(limb.hand, limb.handStartRotation);
    limb.targetRelativeStartPosition = Vec3(0);
  }
}

bool MotorcycleController::AnyWheelGrounded() const {
  return (FrontWheelCollider && FrontWheelCollider->IsGrounded()) ||
         (RearWheelCollider && RearWheelCollider->IsGrounded());
}

void MotorcycleController::OnFrame() {
  if (!FrontWheelCollider || !RearWheelCollider || !MainRigidbody) return;
  // A sinking bike is neither ridden nor braked: it keeps what it had as it went under.
  if (!ReadInput()) return;
  if (!FrontWheelCollider) return;  // A drop ended the ride.
  if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance())
    if (Player* player = pim->CurrentPlayer()) player->Stamina.DoFixedUpdate();
  DriveFrame();
  ShiftGears(MotorInput);
  ProceedEnginePitchSound(MotorInput);
  Braking();
  BrakeEffect();
}

bool MotorcycleController::ReadInput() {
  bay::DrivableVehicle* vehicle = DrivableVehicle.Get();
  if (vehicle && vehicle->DeepInWater) {
    MotorInput = 0;
    if (EngineAudioSource) EngineAudioSource->Stop();
    WarnOfDrowning();
    return false;
  }
  EndDrowningWarning();
  float forward = Dot(MainRigidbody->Velocity(), GetTransform().Forward());
  handsOff = HandsOff();
  if (handsOff) {
    // Nobody on the bars: full brake while it rolls on, then held on both brakes.
    leanInput = 0;
    MotorInput = forward > kHandsOffStopSpeed ? -1.0f : 0.0f;
    reversing = false;
    return true;
  }
  // The race hold: an uninitialised ride gives no throttle and no steering.
  leanInput = VirtualInput::GetAxis(kLeanAxisName);
  MotorInput = IsInitialized ? VirtualInput::GetAxis(kThrottleAxeName) : 0;
  reversing = MotorInput < 0 && forward < 0.1f;
  // On fire the engine is dead: the brakes still hold, but nothing drives the bike on or back.
  if (Burning() && (MotorInput > 0 || reversing)) MotorInput = 0;
  return true;
}

void MotorcycleController::DriveFrame() {
  for (SimpleWheelController* c : {FrontWheelController.Get(), RearWheelController.Get()})
    if (c) c->ResetWheelCollider();
  speed = CalcSpeedKmh();
  if (speed > maxSpeed) {
    RearWheelCollider->motorTorque = 0;
  } else if (!reversing) {
    float p = 0;
    float vertical = IsInitialized && !Burning() ? VirtualInput::GetAxis(kThrottleAxeName) : 0;
    if (vertical > 0 && AnyWheelGrounded()) {
      float acceleration = DrivableVehicle ? DrivableVehicle->Acceleration : 1;
      p = acceleration * PlayerStat(StatsList::CarAcceleration) * vertical;
    }
    RearWheelCollider->motorTorque = EngineTorque * Clamp01(MotorInput) * Clamp(gearEffect, 0.1f, 2.0f);
    MainRigidbody->AddForce(MainRigidbody->GetTransform().Forward() * (1000 * p * FrameShare()));
  }
  if (reversing) RearWheelCollider->motorTorque = EngineTorque * MotorInput * 0.25f;
}

void MotorcycleController::Braking() {
  if (std::fabs(MotorInput) <= 0.05f) {
    isBraking = false;
    FrontWheelCollider->brakeTorque = RearWheelCollider->brakeTorque = Brake / 25;
  } else if (MotorInput < -0.05f && !reversing) {
    isBraking = true;
    FrontWheelCollider->brakeTorque = std::fabs(MotorInput) / 5 * Brake;
    RearWheelCollider->brakeTorque = std::fabs(MotorInput) * Brake;
    if (AnyWheelGrounded())
      MainRigidbody->AddForce(MainRigidbody->GetTransform().Forward() * (MotorInput * Brake * FrameShare()));
  } else {
    isBraking = false;
    FrontWheelCollider->brakeTorque = RearWheelCollider->brakeTorque = 0;
  }
  if (handsOff && MotorInput == 0) {
    RearWheelCollider->motorTorque = 0;
    FrontWheelCollider->brakeTorque = RearWheelCollider->brakeTorque = Brake;
  }
}

void MotorcycleController::Steer() {
  // The race hold: an uninitialised ride gives no steering.
  const float h = IsInitialized ? VirtualInput::GetAxis(kSteerAxeName) : 0;
  const float lessAtSpeed = 1 - kSteerSpeedRate * std::fabs(speed) / std::max(maxSpeed, 1.0f);
  float k = kLeanRate * Time::Delta() * lessAtSpeed;
  if (h == 0) k *= 5;
  steerInput += (h - steerInput) * Clamp01(k);
  const float a = SteerAngle * steerInput * lessAtSpeed;
  FrontWheelCollider->steerAngle = a;
  if (helm) helm->transform.SetLocalEulerAngles(helmStartRotation + Vec3(0, 0, a * helmAngleMultiplier));
}

void MotorcycleController::OnPhysicsStep() {
  if (!FrontWheelCollider || !RearWheelCollider || !MainRigidbody) return;
  // The front wheel takes the axis the step rides by: turned only in the frame, after the steps, a let-go key
  // left it turned for the whole of the next frame's steps, and at a low frame rate the bike ran on round the turn.
  // A sinking bike keeps the steer it had as it went under.
  const bay::DrivableVehicle* vehicle = DrivableVehicle.Get();
  if (!vehicle || !vehicle->DeepInWater) Steer();
  if (std::fabs(leanInput) <= 0.5f) return;
  float torque = leanInput * (AnyWheelGrounded() ? 2000.0f : 5000.0f);
  MainRigidbody->AddRelativeTorque(kVec3Right * torque);
}

void MotorcycleController::OnLateFrame() {
  if (!FrontWheelCollider || !RearWheelCollider || !MainRigidbody) return;
  Transform& body = MainRigidbody->GetTransform();
  if (!AnyWheelGrounded() || body.Up().y <= 0) return;
  float r = -leanAngle * steerInput;
  if (speed <= speedToNextGear) r *= speed / std::max(maxSpeed, 1.0f);
  Vec3 e = body.EulerAngles();
  e.z = TowardsAngle(e.z, r, kLeanRate * Time::Delta());
  body.SetEulerAngles(e);
}

void MotorcycleController::DropFromSpeed(float relativeSpeed) {
  if (std::fabs(relativeSpeed) >= kDropSpeed || !AnyWheelGrounded()) DropFrom();
}

void MotorcycleController::DropFrom() {
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  if (!pim || !pim->IsPossibleGetOut() || !Owner().ActiveInHierarchy()) return;
  StartRoutine(DropRoutine());
}

Routine MotorcycleController::DropRoutine() {
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  Player* player = pim ? pim->CurrentPlayer() : nullptr;
  if (IsInitialized && DrivableVehicle && player) {
    Transform& t = player->GetTransform();
    t.SetPosition(t.Position() + kVec3Up * kDropFromLift);
    ThrowRiderOff(*DrivableVehicle, *player, *pim);
  }
  co_await Seconds(kDropFromTimeOut);
}

void MotorcycleController::DeInit(std::function<void()> callbackAfterDeInit) {
  SwithDriverModel(false);
  if (helm) helm->transform.SetLocalEulerAngles(helmStartRotation);
  if (FrontWheelController) FrontWheelController->WheelPoint = nullptr;
  if (MainRigidbody) {
    MainRigidbody->SetCenterOfMass(primordialCenterOfMass);
    MainRigidbody->ResetInertiaTensor();
  }
  MotorInput = 0;
  steerInput = 0;
  handsOff = false;
  if (RearWheelCollider) RearWheelCollider->motorTorque = 0;
  for (WheelCollider* w : {FrontWheelCollider.Get(), RearWheelCollider.Get()})
    if (w) w->brakeTorque = Brake;
  FrontWheelCollider = RearWheelCollider = nullptr;
  // The car's exit work then holds the left bike with its parking brake.
  CarController::DeInit(std::move(callbackAfterDeInit));
}

}  // namespace bay
