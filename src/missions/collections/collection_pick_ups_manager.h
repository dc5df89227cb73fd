#pragma once

#include <map>

#include "economy/pickups/pick_up_manager.h"
#include "platform/core/component.h"

namespace bay {

class SceneObject;
class ObjectRespawner;

/// The pick-up of a collection item.
class CollectionPickup : public PickUp {};

/// Collectible sets. Only the pairing of respawner spots with their spawned items exists so far.
class CollectionPickUpsManager : public Component {
 public:
  static CollectionPickUpsManager* Instance() { return instance.Get(); }
  /// Records the pair in both directions, replacing earlier pairs of either.
  void OnPickupCreate(ObjectRespawner& respawner, SceneObject* object);
  SceneObject* ObjectOf(const ObjectRespawner& respawner) const;
  void OnCreate();
  void OnDestroy();

 private:
  std::map<ObjectId, ObjectId> objectByRespawner, respawnerByObject;
  static inline Ref<CollectionPickUpsManager> instance;
};

}  // namespace bay
