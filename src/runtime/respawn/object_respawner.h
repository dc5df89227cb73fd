#pragma once

#include <string>

#include "platform/core/component.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

class SceneObject;
class HitEntity;
class PickUp;

enum class RespawnedObjectType { None = -1, Entity = 0, Pickup = 1, CollectionItem = 2 };

/// A fixed place of the city that puts a pooled entity, pick-up or collection item at its spot when it is enabled,
/// and again `RespawnTime` after the previous one was killed or taken there. A pick-up comes back at that moment
/// while the spot stays enabled, so a hero who waits beside a taken health pack sees it again; anything else waits
/// for the spot's next enabling.
class ObjectRespawner : public Component, public IPooledParts {
 public:
  static constexpr int kExecutionOrder = 100;  ///< After the pools, sectors and collection manager exist.
  static constexpr float kCheckPeriod = 1;     ///< s between looks at the named task.
  static constexpr const char* kCheckName = "CheckTheTask";
  static constexpr const char* kPickUpReturnName = "PickUpReturn";

  Ref<SceneObject> ObjectPrefab;
  bool rewardedVehicle = false;  ///< The first entry of the spawned vehicle goes through a rewarded offer.
  bool homeVehicle = false;      ///< The spawned vehicle is the player's, free to enter.
  RespawnedObjectType ObjectType = RespawnedObjectType::Entity;
  float RespawnTime = 60;       ///< Game seconds from a kill or take to the next spawn.
  bool SpawnGuardNpc = false;   ///< A spawned NPC gets the smart controller.
  bool SpawnManiacNpc = false;  ///< A spawned NPC's smart controller attacks on its own.
  bool isTaken = false;         ///< The collection item of this spot was collected.
  bool debug = false;           ///< Logs spawns.
  /// With a mission named, the post also brings its object back while that mission's current task reads `TaskName`,
  /// `RespawnTime` after a kill, though its sector stays in: the yard's men, knocked down for an earlier job there,
  /// come back for the sweep of their yard instead of leaving it empty while the hero stays.
  std::string QuestName;
  std::string TaskName;

  void SetCollectionRespawner() { ObjectType = RespawnedObjectType::CollectionItem; }
  void SetIsTaken(bool taken) { isTaken = taken; }
  SceneObject* ControlledObject() const { return controlledObject.Get(); }
  double LostControlTime() const { return lostControllTime; }
  /// Its template, of which it holds one at a time.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;

  void OnCreate() { Awake(); }
  void OnEnable();
  /// A post switched off with its sector looks no more: it would bring its object out where nobody is about.
  void OnDisable() {
    CancelInvoke(kCheckName);
    CancelInvoke(kPickUpReturnName);
  }

 protected:
  void Awake();
  /// The named mission is active and its current task reads `TaskName`.
  bool TaskIsCurrent() const;
  /// The enabling steps: spawns when nothing stands here and the respawn time has passed.
  void Respawn();
  void OnControlledReturn(SceneObject& object);
  /// Brings a taken pick-up back at its time while the spot stays enabled.
  void AwaitPickUpReturn();

  Ref<SceneObject> controlledObject;
  Ref<PickUp> controlledPickUp;
  Ref<HitEntity> controlledEntity;
  double lostControllTime = 0;
  bool awaked = false;

 private:
  void PrepareSpawned(SceneObject& object);
};

/// A respawner whose template the garage can swap.
class ControlableObjectRespawner : public ObjectRespawner {
 public:
  void SetNewObject(SceneObject* prefab, RespawnedObjectType newType, bool instantReturn);
  SceneObject* GetControlledObject() const { return controlledObject.Get(); }
};

/// A respawner that brings out a boss once a named task of a named mission is current.
class ObjectBossRespawner : public ObjectRespawner {
 public:
  void OnEnable();
  void CheckTheTask();
};

}  // namespace bay
