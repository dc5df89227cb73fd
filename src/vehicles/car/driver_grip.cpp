/*
 * Compares who is driving with the grip now on the tyres at each physics step and touches the
 * wheels only when the two differ: each wheel's own values are saved on the way in and written
 * back on the way out.
 */
#include "vehicles/car/driver_grip.h"

#include "platform/core/scene_object.h"
#include "platform/physics/wheel_collider.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

bool DriverGrip::Driven() const {
  const DrivableVehicle* vehicle = Owner().Get<DrivableVehicle>();
  // A race car keeps the grip its race was set for.
  return vehicle && vehicle->controller && !Owner().CompareTag("PlayerRacer");
}

void DriverGrip::OnPhysicsStep() {
  const bool driven = Driven();
  if (driven != gripping) Grip(driven);
}

void DriverGrip::Grip(bool driven) {
  gripping = driven;
  if (!driven) {
    // A wheel whose reference no longer resolves is skipped.
    for (const Kept& k : kept)
      if (WheelCollider* wheel = k.wheel.Get()) {
        wheel->sidewaysFriction.stiffness = k.sideways;
        wheel->forwardFriction.asymptoteValue = k.skid;
      }
    kept.clear();
    return;
  }
  std::vector<WheelCollider*> wheels;
  Owner().GetAllInChildren<WheelCollider>(wheels, true);
  for (WheelCollider* wheel : wheels) {
    // Saved before the writes below, or the driver's values would later come back as the tyre's
    // own.
    kept.push_back({*wheel, wheel->sidewaysFriction.stiffness, wheel->forwardFriction.asymptoteValue});
    if (SidewaysStiffness > 0) wheel->sidewaysFriction.stiffness = SidewaysStiffness;
    if (ForwardSkid > 0) wheel->forwardFriction.asymptoteValue = ForwardSkid;
  }
}

}  // namespace bay
