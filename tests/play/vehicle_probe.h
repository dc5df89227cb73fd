#pragma once
// Reads of vehicle state for the playthroughs, kept apart from the driver's headers (both name a `Key`).

#include "platform/math/math.h"

namespace bay {

class SceneObject;

/// The car nearest `point`, or nullptr.
SceneObject* NearestCar(const Vec3& point);
/// The speed of the body on `vehicle` (m/s).
float BodySpeed(SceneObject& vehicle);
/// The object of the vehicle the get-in button offers (or the player drives), or nullptr.
SceneObject* OfferedVehicle();
/// The vehicle's health fraction, or -1 without a status.
float HealthFraction(SceneObject& vehicle);

}  // namespace bay
