#pragma once

#include <map>

#include <memory>

#include "economy/pickups/pick_up_manager.h"
#include "platform/core/component.h"

namespace bay {

class SceneObject;
class ObjectRespawner;

class AudioClip;

/// The pick-up of a collection item.
class CollectionPickup : public PickUp {
 public:
  int CollectionType = 0;  ///< The set it belongs to.
  std::shared_ptr<AudioClip> collectionPickupSound;
  void TakePickUp() override;
};

/// Collectible sets. Only the pairing of respawner spots with their spawned items exists so far.
class CollectionPickUpsManager : public Component {
 public:
  static CollectionPickUpsManager* Instance() { return instance.Get(); }
  /// Records the pair in both directions, replacing earlier pairs of either.
  void OnPickupCreate(ObjectRespawner& respawner, SceneObject* object);
  SceneObject* ObjectOf(const ObjectRespawner& respawner) const;
  /// Marks the spot of a taken collection item; objects that no spot spawned are ignored.
  void ElementWasTaken(SceneObject& object);
  void OnCreate();
  void OnDestroy();

 private:
  std::map<ObjectId, ObjectId> objectByRespawner, respawnerByObject;
  static inline Ref<CollectionPickUpsManager> instance;
};

}  // namespace bay
