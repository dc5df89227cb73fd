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
/// The body's speed along its nose (m/s), negative when reversing.
float ForwardSpeed(SceneObject& vehicle);
/// The vehicle's health fraction, or -1 without a status.
float HealthFraction(SceneObject& vehicle);
/// Hurts the vehicle down to a share of its maximum health, as an earlier fight would have.
void WearDown(SceneObject& vehicle, float fraction);
/// The vehicle's smoke step (0 none … 3 critical) and whether it burns.
int SmokeStep(SceneObject& vehicle);
bool Burning(SceneObject& vehicle);
/// Impacts on the body since its last repair, and the farthest any body vertex has moved (m).
float DentHits(SceneObject& vehicle);
float DentDepth(SceneObject& vehicle);
/// A wreck that is out in the world, or nullptr; and how far its farthest wheel is from it (m).
SceneObject* ActiveWreck();
float WheelSpread(SceneObject& wreck);
/// Sets the vehicle back along its nose by `runUp` metres, for a run-up to its own spot, stepped sideways by up to
/// 3 m to the first line that no tree, post or car crosses before it reaches that spot.
void BackUpForARunUp(SceneObject& vehicle, float runUp);

}  // namespace bay

#include "vehicles/drivable/vehicle_type.h"

namespace bay {
/// The vehicle of that kind nearest `point`, or nullptr.
SceneObject* NearestOfKind(const Vec3& point, VehicleType kind);
}  // namespace bay

