#pragma once
/// Collectible sets: one taken flag per collection respawner, kept in the profile, counts per set, a HUD line per
/// item taken, listeners per item, and the bus event when the last item of a set is taken.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "economy/pickups/pick_up_manager.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bay {

class SceneObject;
class ObjectRespawner;
class AudioClip;

class CollectionPickUpsManager : public Component {
 public:
  enum class CollectionTypes : int { Biceps = 0, Rope = 1, Hook = 2 };
  static constexpr std::array<CollectionTypes, 3> kCollectionTypes{CollectionTypes::Biceps, CollectionTypes::Rope,
                                                                   CollectionTypes::Hook};
  static constexpr std::string_view kCollectionsKey = "Collections";
  /// Wakes before the stash switches off the respawners of far sectors, so it can list them all.
  static constexpr int kExecutionOrder = -710;

  struct Reward {
    using RewardAction = std::function<void()>;
    CollectionTypes collectionType;
    int count;  ///< The taken count at which it fires.
    RewardAction Action;
    Reward(CollectionTypes type, int countForStart, RewardAction actionForRewardDelegate)
        : collectionType(type), count(countForStart), Action(std::move(actionForRewardDelegate)) {}
  };

  /// The cached manager, else the one found in the scene; may be nullptr.
  static CollectionPickUpsManager* Instance();
  static std::string_view Name(CollectionTypes type);

  bool restart = false;                   ///< Clears the stored flags at start-up.
  Ref<SceneObject> collectionsContainer;  ///< The subtree holding the collection respawners.

  Event<> OnManagerInitAction;
  Event<CollectionTypes> OnElementTakenEvent;

  /// Records the pair in both directions, replacing earlier pairs of either.
  void OnPickupCreate(ObjectRespawner& respawner, SceneObject* pickupObject);
  SceneObject* ObjectOf(const ObjectRespawner& respawner) const;
  /// Once: finds the respawners, loads their flags, counts the sets and calls the start-up listeners.
  void StartUp();
  void ElementWasTaken(SceneObject* elem);
  void SaveCollections() const;
  void LoadCollections();
  void ResetCollections();
  void RefreshAmmount();
  int TotalAmount(CollectionTypes type) const { return Lookup(totalAmmount, type); }
  int TakenAmount(CollectionTypes type) const { return Lookup(countAmmount, type); }
  const std::vector<bool>& Flags() const { return collectinBools; }
  bool Initialized() const { return initialized; }

  void OnCreate();
  /// Starts up alone only in a scene without the event bus; the bus starts it once the achievements listen.
  void OnStart();
  void OnDestroy();

 private:
  static int Lookup(const std::map<CollectionTypes, int>& m, CollectionTypes type) {
    auto it = m.find(type);
    return it == m.end() ? 0 : it->second;
  }
  void AddRevard();
  void FindRespawners();
  /// The set of a respawner's item; false when its template carries no collection pick-up.
  static bool SetOf(const ObjectRespawner& respawner, CollectionTypes& type);
  void StoreAllFalse();

  std::vector<Ref<ObjectRespawner>> collectionRespauners;
  std::vector<bool> collectinBools;
  std::map<ObjectId, ObjectId> respawnerPickUpDict, pickUpRespawnerDict;
  std::map<CollectionTypes, int> totalAmmount;
  std::map<CollectionTypes, int> countAmmount;
  bool initialized = false;
  bool respawnersFound = false;
  std::vector<Reward> RewardList;
  static inline Ref<CollectionPickUpsManager> instance;
};

/// The pick-up of a collection item.
class CollectionPickup : public PickUp {
 public:
  CollectionPickUpsManager::CollectionTypes CollectionType = CollectionPickUpsManager::CollectionTypes::Biceps;
  std::shared_ptr<AudioClip> collectionPickupSound;
  void TakePickUp() override;
};

}  // namespace bay
