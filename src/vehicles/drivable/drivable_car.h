#pragma once
/// `DrivableCar` is the car kind: it counts as on the ground with any wheel down, rolls its body against the more
/// extended suspension side, and sets itself upright after lying tipped for a while. `SteeringWheels` lists the
/// steered wheels.

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

class SteeringWheels : public Component {
 public:
  std::vector<Ref<WheelCollider>> Wheels;
};

class DrivableCar : public DrivableVehicle {
 public:
  static constexpr float kResetSpeed = 5;       ///< km/h.
  static constexpr float kResetTime = 3;        ///< s tipped before righting.
  static constexpr float kResetLift = 3;        ///< m.
  static constexpr float kTippedMinRoll = 60;   ///< Degrees.
  static constexpr float kTippedMaxRoll = 300;  ///< Degrees.

  Ref<SteeringWheels> steeringWheels;
  Ref<VehicleSpecific> vehicleSpecific;  ///< The specific borrowed to play a door, while it plays.
  bool whileDoorOpenLock = false;
  std::vector<Ref<WheelCollider>> wheels;
  bool HasEnterAnim = true;
  bool HasExitAnim = true;
  float resetTime = 0;  ///< Tipped spells add up.

  VehicleType GetVehicleType() const override { return VehicleType::Car; }
  bool HasEnterAnimation() const override { return HasEnterAnim; }
  bool HasExitAnimation() const override { return HasExitAnim; }
  void ApplyStabilization(float force) override;
  void CheckLocationOnGround() override;
  bool IsAbleToEnter() override;
  /// Borrows the model's specific to swing a door open and shut while nobody drives; the car cannot be entered
  /// for the first half of the door's time.
  void OpenVehicleDoor(VehicleDoor door, bool isGettingIn) override;
  void Drive(Component* driver) override;
  void DeInit() override;

  void OnCreate() override;
  void OnFrame();

 private:
  Routine DoorRoutine(float delay);
  void ReturnDoorSpecific();
};

}  // namespace bay
