#pragma once
/// `MotorcycleController` rides the player's motorbike: the rear wheel carries the motor torque and a pull force
/// along the bike adds to it, the front wheel steers less the faster the bike goes, the handlebar turns with it,
/// roll is frozen in the physics and set here instead (leaning into curves), and the axis "Lean" pitches the bike.
/// Hard impacts, or an impact with both wheels in the air, throw the rider off.

#include <functional>

#include "platform/core/ref.h"
#include "vehicles/car/car_controller.h"

namespace bay {

class MotorcycleSpecific;
class SimpleWheelController;

class MotorcycleController : public CarController {
 public:
  static constexpr const char* kLeanAxisName = "Lean";
  static constexpr float kBikeMass = 500;       ///< kg.
  static constexpr float kDropSpeed = 15;       ///< m/s.
  static constexpr float kDropFromTimeOut = 0.05f;  ///< s.
  static constexpr float kDropFromLift = 1;         ///< m the thrown rider is lifted from his seat first.
  static constexpr float kLeanRate = 4;
  static constexpr float kSteerSpeedRate = 0.25f;
  static constexpr float kMaxAngularVelocity = 2;  ///< rad/s.
  static constexpr const char* kLeftArmLimb = "LeftArm";
  static constexpr const char* kRightArmLimb = "RightArm";

  /// A new bike's rear wheel starts from the floor of its gear effect: its drive is tuned to that first pull.
  MotorcycleController() { gearEffect = 0; }

  Ref<WheelCollider> FrontWheelCollider;
  Ref<WheelCollider> RearWheelCollider;
  float EngineTorque = 1500;  ///< N·m at full throttle and full gear effect.
  float SteerAngle = 40;      ///< Degrees at full steer and standstill.
  float maxSpeed = 180;       ///< km/h; set by `Init`.
  float Brake = 2500;         ///< Brake torque and brake push.
  float MotorInput = 0;
  float steerInput = 0;
  bool reversing = false;
  Ref<bay::DrivableVehicle> mainDrivableVehicle;
  float leanInput = 0;
  Ref<SceneObject> helm;
  Vec3 helmStartRotation{0};
  Ref<MotorcycleSpecific> motorcycleSpecific;
  float helmAngleMultiplier = 1;
  float leanAngle = 0;
  Ref<SimpleWheelController> FrontWheelController, RearWheelController;

  bay::VehicleType GetVehicleType() const override { return bay::VehicleType::Motorbike; }
  void Init(bay::DrivableVehicle& drivableVehicle) override;
  void DeInit(std::function<void()> callbackAfterDeInit) override;
  using VehicleController::DeInit;
  void DropFrom() override;
  /// A hard knock of the ridden bike: throws the rider at 15 m/s or with both wheels in the air.
  void DropFromSpeed(float relativeSpeed);
  void SwithDriverModel(bool isGetin);
  bool AnyWheelGrounded() const;

  void OnCreate();
  void OnFrame();
  void OnLateFrame();
  void OnPhysicsStep() override;

 private:
  /// False while the bike is deep in water, which ends the frame's riding.
  bool ReadInput();
  /// Eases the steer toward the axis, by the step's time, and turns the front wheel and the handlebar to it.
  void Steer();
  void DriveFrame();
  void Braking();
  Routine DropRoutine();
  bool handsOff = false;  ///< Nobody at the controls this frame: the bike brakes to a stop and stands held.
};

}  // namespace bay
