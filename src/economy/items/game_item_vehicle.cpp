#include "economy/items/game_item_vehicle.h"

#include "platform/core/scene_object.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

void GameItemVehicle::Init() {
  SceneObject* prefab = VehiclePrefab.Get();
  DrivableVehicle* vehicle = prefab ? prefab->GetInChildren<DrivableVehicle>(true) : nullptr;
  if (!vehicle) return;
  // Read the template's status directly: asking the vehicle would cache it in the template, and every copy would
  // then skip its own first initialisation.
  VehicleStatus* status = prefab->GetInChildren<VehicleStatus>(true);
  float health = status ? status->Health.Max : 0;
  if (vehicle->MaxSpeed > maxSpeed) maxSpeed = vehicle->MaxSpeed;
  if (vehicle->Acceleration > maxAcceleration) maxAcceleration = vehicle->Acceleration;
  if (health > maxHealth) maxHealth = health;
  for (StatAttribute& a : StatAttributes) {
    if (a.statType == StatsList::CarHealth) a.value = health;
    if (a.statType == StatsList::CarAcceleration) a.value = vehicle->Acceleration;
    if (a.statType == StatsList::DrivingMaxSpeed) a.value = vehicle->MaxSpeed;
  }
}

bool GameItemVehicle::SameParametrWithOther(std::span<const ItemParam> parametrs) const {
  return !parametrs.empty() && std::get<const SceneObject*>(parametrs[0]) == VehiclePrefab.Get();
}

}  // namespace bay
