#include "vehicles/garage/garage_manager.h"

#include "economy/items/game_item_vehicle.h"
#include "platform/core/scene_object.h"
#include "runtime/respawn/object_respawner.h"

namespace bay {

GarageManager* GarageManager::Instance() {
  if (GarageManager* m = instance.Get()) return m;
  instance = SceneObject::FindOfType<GarageManager>();
  return instance.Get();
}

void GarageManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void GarageManager::SetVehicle(const GameItemVehicle& item) {
  ObjectRespawner* respawner = MainRespawner.Get();
  if (!respawner || respawner->ObjectPrefab == item.VehiclePrefab) return;
  respawner->ObjectPrefab = item.VehiclePrefab;
}

}  // namespace bay
