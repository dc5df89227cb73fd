#include "missions/tasks/vehicle_match.h"

#include "player/interaction/player_interactions_manager.h"

namespace bay {

bool VehicleMatchesModel(const DrivableVehicle* vehicle, VehicleList model) {
  return model == VehicleList::None || (vehicle && vehicle->VehicleSpecificPrefab.Name == model);
}

bool VehicleMatchesKind(const DrivableVehicle* vehicle, VehicleType kind) {
  return kind == VehicleType::Any || (vehicle && vehicle->GetVehicleType() == kind);
}

bool PlayerIsDriving() {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  return interactions && interactions->IsDrivingAVehicle();
}

}  // namespace bay
