/*
 * Holds the vehicle tests shared by the tasks; unset filters accept even a null vehicle.
 */
#include "missions/tasks/vehicle_match.h"

#include "player/interaction/player_interactions_manager.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {

bool VehicleMatchesModel(const DrivableVehicle* vehicle, VehicleList model) {
  return model == VehicleList::None || (vehicle && vehicle->ModelName() == model);
}

bool VehicleMatchesKind(const DrivableVehicle* vehicle, VehicleType kind) {
  return kind == VehicleType::Any || (vehicle && vehicle->GetVehicleType() == kind);
}

bool FreeToTake(const DrivableVehicle& vehicle) {
  const DummyDriver* npc = vehicle.DummyDriver.Get();
  // Having a dummy driver component does not make a vehicle taken; it must also report a driver.
  // Transformers and objects tagged Racer are refused even when nobody is at the wheel.
  return !vehicle.CurrentDriver && !(npc && npc->HaveDriver()) && !vehicle.isTransformer &&
         !vehicle.Owner().CompareTag("Racer");
}

bool PlayerIsDriving() {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  return interactions && interactions->IsDrivingAVehicle();
}

}  // namespace bay
