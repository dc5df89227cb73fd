#include "missions/collections/collection_pick_ups_manager.h"

#include "platform/core/scene_object.h"
#include "runtime/respawn/object_respawner.h"

namespace bay {

void CollectionPickUpsManager::OnCreate() {
  if (!instance) instance = this;
}

void CollectionPickUpsManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void CollectionPickUpsManager::OnPickupCreate(ObjectRespawner& respawner, SceneObject* object) {
  if (!object) return;
  if (auto old = objectByRespawner.find(respawner.Id()); old != objectByRespawner.end())
    respawnerByObject.erase(old->second);
  if (auto old = respawnerByObject.find(object->Id()); old != respawnerByObject.end())
    objectByRespawner.erase(old->second);
  objectByRespawner[respawner.Id()] = object->Id();
  respawnerByObject[object->Id()] = respawner.Id();
}

SceneObject* CollectionPickUpsManager::ObjectOf(const ObjectRespawner& respawner) const {
  auto it = objectByRespawner.find(respawner.Id());
  return it == objectByRespawner.end() ? nullptr : static_cast<SceneObject*>(ObjectRegistry::Resolve(it->second));
}

void CollectionPickUpsManager::ElementWasTaken(SceneObject& object) {
  auto it = respawnerByObject.find(object.Id());
  if (it == respawnerByObject.end()) return;
  if (auto* respawner = static_cast<ObjectRespawner*>(ObjectRegistry::Resolve(it->second))) respawner->SetIsTaken(true);
}

}  // namespace bay
