#include "population/traffic/traffic_manager.h"

#include <limits>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "population/npc/base_npc.h"
#include "population/roads/node.h"
#include "population/roads/road_map_text.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sectors/sector_manager.h"

namespace bay {

TrafficManager& TrafficManager::Instance() {
  TrafficManager* m = instance.Get();
  if (!m) throw std::runtime_error("TrafficManager is not initialized");
  return *m;
}

TrafficManager* TrafficManager::TryInstance() { return instance.Get(); }

void TrafficManager::OnCreate() {
  if (!instance) instance = Ref<TrafficManager>(this);
  Invoke(kAwakeDeferredName, kAwakeDeferredDelay, [this] { AwakeDeferred(); });
}

void TrafficManager::OnDestroy() {
  if (instance.Get() == this) instance = Ref<TrafficManager>();
}

void TrafficManager::AwakeDeferred() {
  if (!instance) instance = Ref<TrafficManager>(this);
  LoadRoadMaps();
  CollectWeightObjects();
  InitDistribution();
  awaked = true;
}

void TrafficManager::LoadRoadMaps() {
  LoadMap(useRoadPointsList, roadPointsList, SerializedMapForVehicle, vehicleMap, "Missing SerializedMapForVehicle",
          listRoadPoints, sectorToRoadPoints);
  LoadMap(usePedestrainPointsList, PedestrainPointsList, SerializedMapForPedestrian, sidewalkMap,
          "Missing SerializedMapForPedestrian", listPointsSidewalk, sectorToSidewalkPoints);
}

bool TrafficManager::LoadMap(bool useList, RoadMap& list, const std::optional<std::string>& text, RoadMap& loaded,
                             const char* missingMessage, std::vector<RoadPoint*>& listPoints,
                             std::map<int, std::vector<RoadPoint*>>& sectorToPoints) {
  if (useList) {
    AddPoints(list.Points(), sectorToPoints, listPoints);
    return true;
  }
  if (!text) {
    Log::Error("{}", missingMessage);
    return false;
  }
  std::string error;
  if (!RoadMapText::Read(*text, loaded, error)) {
    // A broken map gives empty streets; the rest of the start-up goes on.
    Log::Error("TrafficManager: the road map cannot be read ({})", error);
    return false;
  }
  AddPoints(loaded.Points(), sectorToPoints, listPoints);
  return true;
}

void TrafficManager::AddPoints(const std::vector<RoadPoint*>& points,
                               std::map<int, std::vector<RoadPoint*>>& sectorToPoint,
                               std::vector<RoadPoint*>& listPoints) {
  SectorManager* sectors = SectorManager::TryInstance();
  for (RoadPoint* p : points) {
    listPoints.push_back(p);
    int sector = sectors ? sectors->GetSector(p->Point) : -1;
    sectorToPoint[sector].push_back(p);
  }
}

RoadPoint* TrafficManager::FindClosestPedestrianPoint(const Vec3& pos) const {
  SectorManager* sectors = SectorManager::TryInstance();
  if (!sectors) return nullptr;
  auto found = sectorToSidewalkPoints.find(sectors->GetSector(pos));
  if (found == sectorToSidewalkPoints.end()) return nullptr;
  RoadPoint* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (RoadPoint* p : found->second) {
    float d = Distance(p->Point, pos);
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  return best;
}

void TrafficManager::ProblemFixer(const std::vector<Node*>& nodes) {
  for (Node* node : nodes)
    if (node)
      for (Node* linked : node->Links) node->NodeLinks.push_back({linked, 0});
}

void TrafficManager::CollectWeightObjects() {
  civilianWeightObjects.clear();
  if (SceneObject* parent = CiviliansWeightPoints.Get())
    parent->GetAllInChildren<CivilianWeightObject>(civilianWeightObjects, true);
}

const PrefabDistribution* TrafficManager::PedestrianDistribution(int sector) const {
  auto found = sectorToPedestrianDestribution.find(sector);
  return found == sectorToPedestrianDestribution.end() ? nullptr : found->second;
}

void TrafficManager::InitDistribution() {
  SectorManager& sectors = SectorManager::Instance();
  auto blend = [this](std::vector<const PrefabDistribution*> inputs) {
    blendedDistributions.push_back(
        std::make_unique<PrefabDistribution>(PrefabDistribution::AverageDistribution(inputs)));
    return blendedDistributions.back().get();
  };
  for (CivilianWeightObject* marker : civilianWeightObjects) {
    const PrefabDistribution& own = marker->Distribution;
    int s = sectors.GetSector(marker->Owner().transform.Position());
    sectorToPedestrianDestribution.try_emplace(s, &own);
    for (const PrefabDistribution::Chance& chance : own.Chances) {
      SceneObject* prefab = chance.Prefab.Get();
      if (!prefab || !prefab->Get<BaseNPC>()) {
        Log::Error("Weight object '{}' contains not suitable prefab = {}", marker->Owner().name,
                   prefab ? prefab->name : std::string("null"));
        continue;
      }
      PoolManager::Instance().InitPoolingPrefab(*prefab, kWeightedPedestrianPoolCount);
    }
    for (int around : sectors.GetAroundSectors(s)) {
      auto points = sectorToSidewalkPoints.find(around);
      if (points == sectorToSidewalkPoints.end() || points->second.empty()) continue;
      auto mix = sectorToPedestrianDestribution.find(around);
      if (mix == sectorToPedestrianDestribution.end())
        sectorToPedestrianDestribution[around] = &own;
      else
        mix->second = blend({mix->second, &own});
    }
  }
  for (const auto& [sector, points] : sectorToSidewalkPoints) {
    if (points.empty() || sectorToPedestrianDestribution.contains(sector)) continue;
    if (sector < 0) continue;  // points off the grid are never spawned at
    std::vector<std::pair<const PrefabDistribution*, float>> nearest;
    float best = std::numeric_limits<float>::infinity();
    for (CivilianWeightObject* marker : civilianWeightObjects) {
      float d = sectors.DistanceInSectors(sector, sectors.GetSector(marker->Owner().transform.Position()));
      if (d < best) {
        best = d;
        nearest.clear();
      }
      if (d == best) nearest.emplace_back(&marker->Distribution, d);
    }
    blendedDistributions.push_back(
        std::make_unique<PrefabDistribution>(PrefabDistribution::AverageDistanceDistribution(nearest)));
    sectorToPedestrianDestribution[sector] = blendedDistributions.back().get();
    if (DebugShowLines) Log::Info("Sector #{}\n{}", sector, blendedDistributions.back()->GetStatusForLog());
  }
}

}  // namespace bay
