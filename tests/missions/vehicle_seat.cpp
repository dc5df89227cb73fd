/*
 * Lets a caller work a vehicle knowing only its SceneObject: each function looks up the
 * DrivableVehicle on it and acts through that, and without one does nothing or, in Model, answers
 * None.
 */
#include "vehicle_seat.h"

#include "platform/physics/rigidbody.h"
#include "player/interaction/player_interactions_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay::vehicle_seat {

void GetIn(SceneObject& vehicle) {
  auto* car = vehicle.Get<DrivableVehicle>();
  if (!car) return;
  // The manager is optional; when there is one, it has the car before Drive starts.
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
    interactions->LastDrivableVehicle = car;
  car->Drive(nullptr);
}

void GetOut(SceneObject& vehicle) {
  if (auto* car = vehicle.Get<DrivableVehicle>()) car->GetOut();
}

VehicleList Model(const SceneObject& vehicle) {
  auto* car = vehicle.Get<DrivableVehicle>();
  return car ? car->ModelName() : VehicleList::None;
}

void Place(SceneObject& vehicle, const Vec3& position, const Quat& rotation) {
  auto* car = vehicle.Get<DrivableVehicle>();
  if (Rigidbody* body = car ? car->MainRigidbody() : nullptr) body->Teleport(position, rotation, true);
}

}  // namespace bay::vehicle_seat
