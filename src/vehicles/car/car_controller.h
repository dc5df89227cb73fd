#pragma once
/// `CarController` drives the player's car from the virtual axes "Vertical" (throttle and brake) and "Horizontal"
/// (steering): motor torque on every wheel and a pull force on the body, a yaw torque, and a six-gear box that
/// sets the engine sound and how hard the pull is. It also lights the brake lights and holds the brakes on exit.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "runtime/pools/i_pooled_parts.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/controllers/vehicle_sound.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/damage/vehicle_status.h"

namespace bay {

class CarSpecific;
class SceneObject;
class SpeedCalculator;
class VehicleSound;
class VehicleStatus;
class WheelCollider;

class CarController : public VehicleController, public IPooledParts {
 public:
  static constexpr const char* kSteerAxeName = "Horizontal";
  static constexpr const char* kThrottleAxeName = "Vertical";
  static constexpr float kSteerMaxAngle = 30;            ///< Degrees.
  static constexpr float kEngineTorque = 30000;          ///< N·m per second of step.
  static constexpr float kPullForce = 800000;            ///< N per second of step; also the locking brake.
  static constexpr float kRotateForce = 1000;            ///< N·m per second of step.
  static constexpr float kStabilizationForce = 3000000;  ///< Per second of step.
  static constexpr int kGearsCount = 6;
  static constexpr float kBrakeTorque = 100;  ///< N·m holding a stopped or sinking car.
  static constexpr float kLastGearOverallPercentage = 0.3f;
  static constexpr float kStartPitch = 0.7f;
  static constexpr float kNormalizedImpactAngle = 0.7f;
  static constexpr float kMinScratchVelocity = 3;  ///< m/s.
  static constexpr float kScratchLifetime = 1;     ///< s.

  Ref<SceneObject> ScratchParticles;
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  /// Share of the top speed it backs up at: a car backs at half of it, an animal at a walk.
  float ReverseSpeedShare = 0.5f;
  /// Past its reverse speed the wheels' drive is let off. Left on, the wheels' last torque outpulls the drag of a
  /// car backing up a long straight, and of an animal, whose drag is set for its gallop: either would run on past it.
  bool LetsOffPastReverseSpeed = true;
  /// How hard the car slows off the throttle (m/s²): the engine's braking and the tyres' roll. The body's drag
  /// alone would let a car let go at town speed coast on for 150 m; 0 leaves it to that drag.
  float CoastingDeceleration = 0;
  /// Under this speed (m/s) the coasting brake eases off with the speed, so it brings the car to rest without a jolt
  /// and never backs it up.
  float CoastingFadeSpeed = 0.5f;
  /// Seconds over which the coasting brake builds up once the throttle is let go: a foot that feathers the throttle
  /// to hold a pace lifts too briefly to brake the car between its pushes.
  float CoastingBuildUp = 0.5f;
  float coastingTime = 0;  ///< Seconds since the throttle was last let go.
  /// The body's usual surface: given to its colliders when the car is stopped, and while it is driven at speed.
  PhysicsMaterial standartFrictionMaterial;
  /// The body's surface while the player drives slower than `ScrapingSpeed`. A body that grips what it meets as a
  /// parked one does sticks there: the pull that drives the car pressed its nose to a wall met at an angle so hard
  /// that W held with the wheels turned away moved it a few centimetres in four seconds. Faster, the body keeps
  /// `standartFrictionMaterial`: a car that slid off what it clipped at speed, a post at a corner's kerb, spun away.
  PhysicsMaterial drivingFrictionMaterial;
  float ScrapingSpeed = 0;  ///< km/h; 0: the body keeps `standartFrictionMaterial` at any speed.
  float speed = 0;  ///< km/h along the forward axis.
  Ref<CarSpecific> carSpecific;
  Ref<VehicleStatus> vehicleStatus;
  std::vector<Ref<WheelCollider>> wheels;
  std::vector<Ref<WheelCollider>> steerWheels;
  std::function<void()> deInitAction;
  Ref<VehicleSound> vehicleSound;
  int currGear = 0;
  float speedToNextGear = 0;  ///< km/h.
  /// A new controller pulls fully: starting at 0, the first ride of a game would barely move for its first two
  /// seconds, since the effect only recovers once the car rolls.
  float gearEffect = 1;
  float shiftGearTimer = 0;
  float shiftGearTimeOut = 0.9f;  ///< s.
  float averageSpeed = 0;
  bool reducePitch = false;
  bool isBraking = false;
  bool inited = false;

  /// What the player asks of the car this step: throttle (-1 brake or back up, 1 full) and steer (-1 left, 1 right).
  struct DriveInput {
    float throttle = 0;
    float steer = 0;
  };

  bay::VehicleType GetVehicleType() const override { return bay::VehicleType::Car; }
  void Init(bay::DrivableVehicle& drivableVehicle) override;
  void Animate(bay::DrivableVehicle& drivableVehicle) override;
  void DeInit(std::function<void()> callbackAfterDeInit) override;
  using VehicleController::DeInit;
  void StopVehicle(bool inMoment) override;
  void Particles(const Collision& collision) override;
  bool EnabledToExit() override;
  void Drowning() override;

  virtual void ProceedEnginePitchSound(float throttle);
  virtual void ShiftGears(float throttle);
  virtual void BrakeEffect();

  float CalcMaxSpeed(bool isReverse) const;
  float CalcSpeedKmh() const;
  bool OnGround() const;
  void ProceedEngineSound(int id);
  void DeferredDeInit();

  void OnFrame();
  void OnPhysicsStep() override;

 protected:
  /// The pedals and the wheel: the axes "Vertical" and "Horizontal".
  virtual DriveInput ReadDriveInput() const;

 private:
  /// The driving panel's readout follows the speed of `vehicle` (none: of no car).
  void ShowSpeed(bay::DrivableVehicle* vehicle);
  float Stat(int stat) const;
  /// Turns the steered wheels to `steer` (-1 to 1) of full lock.
  void TurnWheels(float steer);
  /// Gives the solid colliders of the body (the status's object, its main collider among them) `material`.
  void SetBodySurface(const PhysicsMaterial& material);
  void Drive(float throttle);
  void Coast(float throttle);
  Ref<SpeedCalculator> speedometer;  ///< The driven car's, while it writes to the readout.
  bool scraping = false;  ///< The body has `drivingFrictionMaterial`.
};

}  // namespace bay
