/*
 * Sorts placed world objects into buckets by the sector they stand in, and switches a whole bucket
 * when its sector is activated or deactivated. UpdateObjects fills ObjectsToManage, OnStart
 * empties that list into objectsMap, and from then on the sector listeners drive
 * ToggleSectorsObjects. Collection therefore has to run before OnStart to have any effect on the
 * buckets. An object that moves later keeps the bucket of its starting position.
 */
#include "runtime/sectors/stash_manager.h"

#include <algorithm>

#include "combat/areas/effect_area.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "population/traffic/traffic_light.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/respawn/pseudo_dynamic_object.h"
#include "runtime/sectors/sector_manager.h"

namespace bay {
namespace {

template <class T>
void GatherEnabled(std::vector<Ref<SceneObject>>& out) {
  for (T* c : SceneObject::FindAllOfType<T>(false))
    if (c->Enabled()) out.push_back(c->Owner());
}

}  // namespace

// objectsMap is left out, so a copy starts with empty buckets and fills them in its own OnStart.
StashManager::StashManager(const StashManager& other)
    : Component(other), RootCity(other.RootCity), ObjectsToManage(other.ObjectsToManage) {}

StashManager* StashManager::Instance() {
  if (StashManager* s = instance.Get()) return s;
  instance = SceneObject::FindOfType<StashManager>(true);
  return instance.Get();
}

void StashManager::OnCreate() {
  // A manager already registered keeps its place. OnDestroy clears the reference just for the
  // registered one, so the end of a second manager does not unregister the first.
  if (!instance) instance = this;
}

void StashManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void StashManager::OnStart() {
  SectorManager& sectors = SectorManager::Instance();
  std::vector<int> active = sectors.GetAllActiveSectors();
  for (const Ref<SceneObject>& ref : ObjectsToManage) {
    SceneObject* object = ref.Get();
    if (!object) continue;
    int sector = sectors.GetSector(object->transform.Position());
    objectsMap[sector].push_back(object);
    // The listeners below bring later changes, so the starting state is set here from the list of
    // active sectors.
    object->SetActive(std::find(active.begin(), active.end(), sector) != active.end());
  }
  sectors.AddOnActivateListener([this](const std::vector<int>& s) { SectorsToUnstash(s); }, this);
  sectors.AddOnDeactivateListener([this](const std::vector<int>& s) { SectorsToStash(s); }, this);
  ObjectsToManage.clear();
}

void StashManager::ToggleSectorsObjects(const std::vector<int>& sectors, bool active) {
  for (int sector : sectors) {
    auto it = objectsMap.find(sector);
    if (it == objectsMap.end()) continue;
    // Switching an object runs its callbacks, which may touch the buckets.
    std::vector<Ref<SceneObject>> objects = it->second;
    for (const Ref<SceneObject>& ref : objects)
      if (SceneObject* object = ref.Get()) object->SetActive(active);
  }
}

void StashManager::UpdateObjects() {
  std::vector<Ref<SceneObject>> gathered;
  int props = 0;
  if (SceneObject* root = RootCity.Get()) {
    std::vector<PseudoDynamicObject*> found;
    root->GetAllInChildren<PseudoDynamicObject>(found, false);
    for (PseudoDynamicObject* p : found)
      if (p->Enabled()) gathered.push_back(p->Owner());
    props = static_cast<int>(gathered.size());
  }
  GatherEnabled<ObjectRespawner>(gathered);
  GatherEnabled<TrafficLight>(gathered);
  GatherEnabled<EffectArea>(gathered);

  std::vector<Ref<SceneObject>> result;
  for (const Ref<SceneObject>& ref : ObjectsToManage) {
    if (ref.IsNone()) continue;
    result.push_back(ref);
    auto again = std::find(gathered.begin(), gathered.end(), ref);
    // Takes out one match; an object gathered twice, say as respawner and effect area, is caught
    // by the check below. With a list of {A} and gathered {A, A, B}, the first A goes here, the
    // second is skipped there, and B alone is added.
    if (again != gathered.end()) gathered.erase(again);
  }
  int added = 0;
  for (const Ref<SceneObject>& ref : gathered) {
    if (std::find(result.begin(), result.end(), ref) != result.end()) continue;
    result.push_back(ref);
    ++added;
  }
  ObjectsToManage = std::move(result);
  Log::Info("Added {0}/{1} Managing objects found. \nManaging objects: {2}", added, props, ObjectsToManage.size());
}

void StashHelper::OnEnable() {
  if (StashManager* stash = StashManager::Instance()) stash->UpdateObjects();
}

}  // namespace bay
