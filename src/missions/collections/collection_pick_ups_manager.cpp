#include "missions/collections/collection_pick_ups_manager.h"

#include <algorithm>
#include <memory>
#include <span>

#include "hud/log/in_game_log_manager.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/scene_object.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/respawn/object_respawner.h"

namespace bay {

CollectionPickUpsManager* CollectionPickUpsManager::Instance() {
  if (!instance) instance = SceneObject::FindOfType<CollectionPickUpsManager>();
  return instance.Get();
}

std::string_view CollectionPickUpsManager::Name(CollectionTypes type) {
  switch (type) {
    case CollectionTypes::Biceps:
      return "Biceps";
    case CollectionTypes::Rope:
      return "Rope";
    case CollectionTypes::Hook:
      return "Hook";
  }
  return "";
}

void CollectionPickUpsManager::OnCreate() {
  if (!instance) instance = this;
  // The list is taken now, while every respawner is still awake; the rest of the start-up waits for the
  // achievements that listen to it.
  FindRespawners();
}

void CollectionPickUpsManager::OnStart() {
  if (!GameEventManager::TryInstance()) StartUp();
}

void CollectionPickUpsManager::FindRespawners() {
  SceneObject* container = collectionsContainer.Get();
  if (respawnersFound || !container) return;
  respawnersFound = true;
  std::vector<ObjectRespawner*> found;
  container->GetAllInChildren<ObjectRespawner>(found);
  for (ObjectRespawner* r : found)
    if (r->IsActiveAndEnabled()) collectionRespauners.push_back(r);
}

void CollectionPickUpsManager::OnDestroy() {
  // An item taken since the last save must not lie at its spot again after the scene is reloaded.
  if (initialized) SaveCollections();
  if (instance.Get() == this) instance = nullptr;
}

void CollectionPickUpsManager::OnPickupCreate(ObjectRespawner& respawner, SceneObject* pickupObject) {
  if (!pickupObject) return;
  if (auto old = respawnerPickUpDict.find(respawner.Id()); old != respawnerPickUpDict.end())
    pickUpRespawnerDict.erase(old->second);
  if (auto old = pickUpRespawnerDict.find(pickupObject->Id()); old != pickUpRespawnerDict.end())
    respawnerPickUpDict.erase(old->second);
  respawnerPickUpDict[respawner.Id()] = pickupObject->Id();
  pickUpRespawnerDict[pickupObject->Id()] = respawner.Id();
}

SceneObject* CollectionPickUpsManager::ObjectOf(const ObjectRespawner& respawner) const {
  auto it = respawnerPickUpDict.find(respawner.Id());
  return it == respawnerPickUpDict.end() ? nullptr : static_cast<SceneObject*>(ObjectRegistry::Resolve(it->second));
}

bool CollectionPickUpsManager::SetOf(const ObjectRespawner& respawner, CollectionTypes& type) {
  SceneObject* prefab = respawner.ObjectPrefab.Get();
  auto* pickup = prefab ? prefab->Get<CollectionPickup>() : nullptr;
  if (!pickup) return false;
  type = pickup->CollectionType;
  return true;
}

void CollectionPickUpsManager::StartUp() {
  if (initialized) return;
  initialized = true;
  FindRespawners();
  collectinBools.assign(collectionRespauners.size(), false);
  // With no respawners there is nothing to keep: an empty stored array would read back as none anyway.
  if (!collectionRespauners.empty()) {
    if (restart) ResetCollections();
    LoadCollections();
  }
  for (size_t i = 0; i < collectionRespauners.size(); ++i) {
    ObjectRespawner* r = collectionRespauners[i].Get();
    if (!r) continue;
    r->SetCollectionRespawner();
    r->SetIsTaken(collectinBools[i]);
    // An item spawned before its flag was known leaves again when it was taken in an earlier run.
    if (!collectinBools[i]) continue;
    if (SceneObject* spawned = r->ControlledObject()) {
      pickUpRespawnerDict.erase(spawned->Id());
      respawnerPickUpDict.erase(r->Id());
      if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(spawned);
    }
  }
  RefreshAmmount();
  AddRevard();
  OnManagerInitAction.Raise();
}

namespace {
void StoreFlags(const std::vector<bool>& flags) {
  // A packed bool vector has no contiguous storage to view.
  std::unique_ptr<bool[]> plain(new bool[flags.size()]);
  std::copy(flags.begin(), flags.end(), plain.get());
  BaseProfile::StoreArray(std::span<const bool>(plain.get(), flags.size()), CollectionPickUpsManager::kCollectionsKey);
}
}  // namespace

void CollectionPickUpsManager::StoreAllFalse() { StoreFlags(std::vector<bool>(collectionRespauners.size(), false)); }

void CollectionPickUpsManager::ResetCollections() { StoreAllFalse(); }

void CollectionPickUpsManager::LoadCollections() {
  // Two passes at most: a mismatched or missing array is replaced once and read again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::optional<std::vector<bool>> stored = BaseProfile::ResolveArray<bool>(kCollectionsKey);
    if (stored && stored->size() == collectionRespauners.size()) {
      collectinBools = *stored;
      return;
    }
    if (stored) {
      StoreAllFalse();
    } else {
      StoreFlags(collectinBools);
    }
  }
}

void CollectionPickUpsManager::SaveCollections() const {
  if (!collectinBools.empty()) StoreFlags(collectinBools);
}

void CollectionPickUpsManager::RefreshAmmount() {
  for (CollectionTypes set : kCollectionTypes) {
    int total = 0;
    int taken = 0;
    for (size_t i = 0; i < collectionRespauners.size(); ++i) {
      ObjectRespawner* r = collectionRespauners[i].Get();
      if (!r) continue;
      if (collectinBools[i]) r->SetIsTaken(true);
      CollectionTypes type;
      if (!SetOf(*r, type) || type != set) continue;
      ++total;
      if (collectinBools[i]) ++taken;
    }
    totalAmmount[set] = total;
    countAmmount[set] = taken;
  }
}

void CollectionPickUpsManager::AddRevard() {
  for (CollectionTypes set : kCollectionTypes)
    RewardList.emplace_back(set, totalAmmount[set], [set] {
      GameEventManager::Instance().Event().PickUpCollectionEvent(std::string(Name(set)));
    });
}

void CollectionPickUpsManager::ElementWasTaken(SceneObject* elem) {
  // Weapon pick-ups report every take; only items that a collection respawner placed count.
  auto found = elem ? pickUpRespawnerDict.find(elem->Id()) : pickUpRespawnerDict.end();
  if (found == pickUpRespawnerDict.end()) return;
  auto* respawner = static_cast<ObjectRespawner*>(ObjectRegistry::Resolve(found->second));
  if (!respawner) return;
  // The flag is stored at once, in the save of whatever the take pays: an item taken but not stored would lie at
  // its spot again after a kill, to be paid a second time.
  BaseProfile::SaveTogether oneSave;
  for (size_t i = 0; i < collectionRespauners.size(); ++i) {
    if (collectionRespauners[i].Get() == respawner) {
      collectinBools[i] = true;
      if (initialized) SaveCollections();
      break;
    }
  }
  RefreshAmmount();
  CollectionTypes set;
  if (!SetOf(*respawner, set)) return;
  InGameLogManager::Instance().RegisterNewMessage(
      MessageType::Collect, "You have collected " + std::to_string(countAmmount[set]) + " / " +
                                std::to_string(totalAmmount[set]) + " of " + std::string(Name(set)));
  OnElementTakenEvent.Raise(set);
  auto rewards = RewardList;
  for (const Reward& reward : rewards)
    if (reward.collectionType == set && countAmmount[set] == reward.count) reward.Action();
}

}  // namespace bay
