#pragma once
/// Seating the player in a vehicle and out again through the vehicle itself, which raises the entry and exit
/// events, for tests that also drive the game and so cannot see the vehicle headers.

#include "platform/math/math.h"
#include "vehicles/drivable/vehicle_type.h"

namespace bay {

class SceneObject;

namespace vehicle_seat {

/// The player takes the wheel of the vehicle on that object.
void GetIn(SceneObject& vehicle);
/// The player leaves it; the exit event follows once the vehicle's exit work is done.
void GetOut(SceneObject& vehicle);
VehicleList Model(const SceneObject& vehicle);
/// Puts the vehicle's body there at rest.
void Place(SceneObject& vehicle, const Vec3& position, const Quat& rotation);

}  // namespace vehicle_seat
}  // namespace bay
