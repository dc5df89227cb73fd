#pragma once
/// `TankController` drives the player's tank by skid steering: the throttle drives both rows of wheels, the
/// steering adds to one row and takes from the other, and a yaw torque helps the turn; it also places the road
/// wheels and track bones on the ground and sets the engine sound. `TankGunController` turns the hinged turret
/// towards the crosshair, raises the barrel within its limits and fires shells with "Fire".

#include <functional>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/curve.h"
#include "platform/core/ref.h"
#include "platform/physics/joint.h"
#include "platform/physics/wheel_collider.h"
#include "runtime/pools/i_pooled_parts.h"
#include "vehicles/controllers/vehicle_controller.h"

namespace bay {

class DrivableTank;
class HitEntity;
class Image;
class ParticleSystem;
class RangeWeaponProjectile;
class Weapon;

class TankController : public VehicleController {
 public:
  static constexpr const char* kSteerAxeName = "Horizontal";
  static constexpr const char* kThrottleAxeName = "Vertical";
  static constexpr float kMaxAngularVelocity = 5;
  static constexpr float kRpmMultipler = 6;
  static constexpr float kMaxWheelRpm = 1000;
  static constexpr float kSmoothBrakeTorqueReducer = 5;
  static constexpr float kSmoothBrakeSpeed = 25;
  static constexpr float kMinSpeedToHardBrake = 50;
  static constexpr float kSpeedToReversing = 50;
  static constexpr float kAccelerationReducer = 10;
  static constexpr float kToShowSpeedMultipler = 3;
  static constexpr float kEngineRpmMultipler = 5;
  static constexpr float kDeInitBrakeMultipler = 10;
  static constexpr float kMoveDownRpm = -10;

  std::vector<Ref<SceneObject>> WheelTransformLeft, WheelTransformsRight;
  std::vector<Ref<WheelCollider>> WheelCollidersLeft, WheelCollidersRight;
  std::vector<Ref<SceneObject>> UselessGearTransformsLeft, UselessGearTransformsRight;
  std::vector<Ref<SceneObject>> TrackBoneTransformsLeft, TrackBoneTransformsRight;
  Ref<SceneObject> ExhaustGasPoint;
  float TrackOffset = 0.05f;
  Curve EngineTorqueCurve = Curve::Constant(1);
  float EngineTorque = 250;
  float BrakeTorque = 250;
  float MinEngineRPM = 1000, MaxEngineRPM = 5000;
  float MaxSpeed = 80;
  float SteerTorque = 3;
  std::shared_ptr<AudioClip> EngineRunningAudioClip;
  Ref<SceneObject> WheelSlipPrefab;   ///< Template of the dust each wheel kicks up; none: no wheel effects.
  Ref<SceneObject> NormalExhaustGas;  ///< Templates of the two exhaust plumes, both on for a ride.
  Ref<SceneObject> HeavyExhaustGas;
  /// The effects a ride takes from the pools: both plumes, and the dust of each of the tank's `wheels`.
  void ListEffects(size_t wheels, std::vector<PooledPart>& parts) const;
  bool reversing = false;
  std::vector<Ref<WheelCollider>> allWheelColliders;
  std::vector<float> rotationValueLeft, rotationValueRight;
  float speed = 0, acceleration = 0, lastVelocity = 0, engineRPM = 0;
  float motorInput = 0, steerInput = 0;
  float currentVolume = 1;
  std::vector<Ref<SceneObject>> wheelParticles;  ///< The wheel effects taken for this ride.
  Ref<SceneObject> initedNormalExhaustGas, initedHeavyExhaustGas;

  bool EngineEnabled() const { return engineEnabled; }
  bay::VehicleType GetVehicleType() const override { return bay::VehicleType::Tank; }
  void Init(bay::DrivableVehicle& drivableVehicle) override;
  void DeInit(std::function<void()> callbackAfterDeInit) override;
  using VehicleController::DeInit;
  void Drowning() override;
  void DisableEngine() override;
  void OnFrame();
  void OnPhysicsStep() override;

 private:
  void DriveSide(std::vector<Ref<WheelCollider>>& side, float k);
  void SpinGears(std::vector<Ref<SceneObject>>& gears, std::vector<Ref<WheelCollider>>& wheels,
                 std::vector<float>& spin);
  void PlaceWheels(std::vector<Ref<SceneObject>>& models, std::vector<Ref<SceneObject>>& bones,
                   std::vector<Ref<WheelCollider>>& wheels, std::vector<float>& spin);
  float Rpm(const std::vector<Ref<WheelCollider>>& side) const;
  void TakeEffects();
  /// The ride's exhaust and wheel effects go back to their pools, each once.
  void ReturnEffects();
  void GameSoundChanged(float value);
  bool listening = false;
};

class TankGunController : public Component, public IPooledParts {
 public:
  static constexpr const char* kShootStateName = "Fire";

  Ref<SceneObject> Tower, MainGun, MainGunOut;
  Ref<SceneObject> LauncherPrefab;  ///< Template with a `RangeWeaponProjectile`.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  int FirekickForce = 500;
  int RotationTorque = 100;
  int MainGunSlerpSpeed = 5;
  float MaximumAngularVelocity = 1;
  int MaximumRotaitonLimit = 160;
  float MinElevationLimit = 10;
  float MaxElevationLimit = 25;
  bool UseLimitsForRotation = true;
  Ref<Rigidbody> rigidBody;
  Ref<RangeWeaponProjectile> tankWeapon;
  Ref<HingeJoint> joint;
  JointLimits jointRotationLimit;
  float inputSteer = 0;
  Ref<Image> shootIndicator;
  Ref<TankController> currTankController;

  void Init(DrivableTank& drivableTank, HitEntity* driver);
  void DeInit();
  void MoveBarrel(const Vec3& target);
  void WeaponAttackEvent(Weapon* weapon);
  void OnFrame();
  void OnPhysicsStep();

 private:
  bool EngineRuns() const;
};

}  // namespace bay
