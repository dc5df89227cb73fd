/*
 * Starts the city's traffic, runs its spawn tick and takes spawned pedestrians and cars off the
 * streets again. Two seconds after creation the road maps are read and their points filed by
 * sector, then the markers give the sidewalk sectors their pedestrian mixes. From then on a
 * periodic pass picks a random point in an active sector and tries to spawn there while the live
 * count is under its cap. Each pedestrian spawned here is listed and counted, and a pool callback
 * undoes both when it goes home. The order of the start-up steps matters, since each one reads
 * what the one before has filled.
 */
#include "population/traffic/traffic_manager.h"

#include <limits>
#include <stdexcept>

#include "camera_input/rig/camera_manager.h"
#include "combat/entities/entity_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/character_water_sensor.h"
#include "population/pedestrians/pedestrian_humanoid_controller.h"
#include "population/roads/node.h"
#include "population/roads/road_map_text.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sectors/sector_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

TrafficManager& TrafficManager::Instance() {
  TrafficManager* m = instance.Get();
  if (!m) throw std::runtime_error("TrafficManager is not initialized");
  return *m;
}

TrafficManager* TrafficManager::TryInstance() { return instance.Get(); }

void TrafficManager::OnCreate() {
  // The first manager to wake registers itself; a later one leaves that registration alone.
  if (!instance) instance = Ref<TrafficManager>(this);
  Invoke(kAwakeDeferredName, kAwakeDeferredDelay, [this] { AwakeDeferred(); });
}

void TrafficManager::OnDestroy() {
  // Only the registered manager clears the reference, so destroying a second one does not
  // unregister the first.
  if (instance.Get() == this) instance = Ref<TrafficManager>();
}

void TrafficManager::AwakeDeferred() {
  // Registers again if the slot has become empty, as when the manager that held it was destroyed
  // during the two seconds of delay.
  if (!instance) instance = Ref<TrafficManager>(this);
  LoadRoadMaps();
  CollectWeightObjects();
  InitDistribution();
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, kSlowUpdatePeriod);
  PreInitPrefabs();
  deffTransformerSpawnTime = TransformerSpawnCooldown;
  // Passing the field through its own setter rounds it down to a multiple of 3, so 5 becomes 3 and
  // 2 becomes 0. The third that low levels get is then a whole number.
  SetTransformersMaxCount(TransformersMaxCountOnHighLevel);
  // Set last, because OnFrame does nothing until it is true and so no spawn pass runs on
  // half-built tables.
  awaked = true;
}

void TrafficManager::LoadRoadMaps() {
  LoadMap(useRoadPointsList, roadPointsList, SerializedMapForVehicle, vehicleMap, "Missing SerializedMapForVehicle",
          listRoadPoints, sectorToRoadPoints);
  LoadMap(usePedestrainPointsList, PedestrainPointsList, SerializedMapForPedestrian, sidewalkMap,
          "Missing SerializedMapForPedestrian", listPointsSidewalk, sectorToSidewalkPoints);
}

// An inline list wins over the text. The filed pointers belong to `list` or `loaded`, so that map
// has to outlive both tables. Points are appended without clearing, so loading the same map twice
// would file its points twice.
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
    // Without a sector manager the points all go under key -1, which InitDistribution passes over
    // when it fills in missing mixes.
    int sector = sectors ? sectors->GetSector(p->Point) : -1;
    sectorToPoint[sector].push_back(p);
  }
}

// Looks only in the sector that holds `pos`, so a nearer point just across the sector border is
// not found. The strict comparison below keeps the first of several equally near points.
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

// Null nodes are skipped, but the entries of Links are copied unchecked. Links itself stays
// filled, which is why a second run adds the same links again.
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

// Works in two passes. Markers first claim their own sector and the sectors around it that have
// sidewalk points; then sidewalk sectors still without a mix borrow from their nearest markers. It
// needs the sidewalk table and the marker list to be filled already.
void TrafficManager::InitDistribution() {
  SectorManager& sectors = SectorManager::Instance();
  // Each blend sits behind its own unique_ptr, so the raw pointers kept in the sector map stay
  // valid while the vector grows.
  auto blend = [this](std::vector<const PrefabDistribution*> inputs) {
    blendedDistributions.push_back(
        std::make_unique<PrefabDistribution>(PrefabDistribution::AverageDistribution(inputs)));
    return blendedDistributions.back().get();
  };
  for (CivilianWeightObject* marker : civilianWeightObjects) {
    const PrefabDistribution& own = marker->Distribution;
    int s = sectors.GetSector(marker->Owner().transform.Position());
    // An entry already there stays, so the first of two markers in one sector wins, and so does a
    // mix that an earlier neighbour has put there.
    sectorToPedestrianDestribution.try_emplace(s, &own);
    for (const PrefabDistribution::Chance& chance : own.Chances) {
      SceneObject* prefab = chance.Prefab.Get();
      if (!prefab || !prefab->Get<BaseNPC>()) {
        Log::Error("Weight object '{}' contains not suitable prefab = {}", marker->Owner().name,
                   prefab ? prefab->name : std::string("null"));
        // Skips only the pooling. The bad entry stays in the marker's chances and can still be
        // drawn, so SpawnPedestrtianAtPoint tests the drawn prefab again.
        continue;
      }
      PoolManager::Instance().InitPoolingPrefab(*prefab, kWeightedPedestrianPoolCount);
    }
    // The first marker to reach a neighbour lends its own record, and later ones are blended in
    // one at a time. Markers A, B and C around one sector give blend(blend(A, B), C), so the
    // result can depend on their order.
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
      // A nearer marker empties the list and an equally near one joins it. Distances 3, 2, 2 leave
      // the second and third markers, which are then averaged together.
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

namespace {
constexpr int kPedestrianListTag = 7;  ///< Identity of the pedestrian list's pool callback.
constexpr int kDriverSlotTag = 8;      ///< Identity of a dummy driver's pedestrian-slot callback.
}  // namespace

void TrafficManager::OnFrame() {
  if (awaked && slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void TrafficManager::SlowUpdate() {
  // Slots are given back from several places, so the count is kept from staying below zero, where
  // it would let more pedestrians in than the cap allows.
  if (currentPedestrianCount < 0) currentPedestrianCount = 0;
  // A star raises the caps to make room for the police, but a full street asks no spawn and so no police check: the
  // check runs here too, or a wanted player would wait for some car to leave before any police came.
  // At five stars the police cars of the first wave stand where they let their crews out and fill the cap between
  // them: once their officers are down, one of them goes home out of sight, so that the next wave finds room.
  if (MaxCountVehicles <= currentVehicleCount && CheckCopsSpawn()) SendAnEmptyPoliceCarHome();
  // A fresh test rather than an else: the police check above may have changed the cap, and then a
  // car can still spawn in this same pass.
  if (MaxCountVehicles > currentVehicleCount)
    currentVehicleCount +=
        SpawnTraffic(1, sectorToRoadPoints, [this](RoadPoint& point) { return SpawnVehicleAtPoint(point); });
  if (MaxCountPedestrians > currentPedestrianCount)
    currentPedestrianCount +=
        SpawnTraffic(1, sectorToSidewalkPoints, [this](RoadPoint& point) { return SpawnPedestrtianAtPoint(point); });
  UpdateTransformerSpawnRate();
}

// Tries points until `countToSpawn` of them have accepted or all candidates are used up. The
// callback decides whether a point is usable, and a refusal just moves the search on to the next
// point.
int TrafficManager::SpawnTraffic(int countToSpawn, const std::map<int, std::vector<RoadPoint*>>& sectorToPoints,
                                 const SpawnAtPoint& spawnAtPoint) {
  if (countToSpawn <= 0 || !isAllowedSpawnTraffic) return 0;
  SectorManager* sectors = SectorManager::TryInstance();
  if (!sectors) return 0;
  currentActiveSectors.clear();
  sectors->GetAllActiveSectorsNonAlloc(currentActiveSectors);
  // The viewer's sector is searched as well. Should the list already hold it, its points are
  // merely tried twice.
  if (sectors->ViewerSector() >= 0) currentActiveSectors.push_back(sectors->ViewerSector());
  if (currentActiveSectors.empty()) return 0;
  const Vec3 centre = sectors->DynamicWorldCenter();
  const float nearSize = sectors->DynamicSectorSize();
  Random& random = Random::Shared();
  int spawned = 0;
  const int sectorCount = static_cast<int>(currentActiveSectors.size());
  // A random start with wrap-around visits each list entry once without shuffling: with 3 sectors
  // and a start of 2 the order is 2, 0, 1. The points below are walked the same way.
  const int firstSector = random.Range(0, sectorCount);
  for (int s = 0; s < sectorCount && spawned < countToSpawn; ++s) {
    auto it = sectorToPoints.find(currentActiveSectors[(firstSector + s) % sectorCount]);
    if (it == sectorToPoints.end() || it->second.empty()) continue;
    const auto& points = it->second;
    const int pointCount = static_cast<int>(points.size());
    const int firstPoint = random.Range(0, pointCount);
    for (int p = 0; p < pointCount && spawned < countToSpawn; ++p) {
      RoadPoint* point = points[(firstPoint + p) % pointCount];
      // Points this close to the dynamic centre are passed over, so nothing spawns right beside
      // the viewer.
      if (Distance(point->Point, centre) <= nearSize) continue;
      if (spawnAtPoint(*point)) ++spawned;
    }
  }
  return spawned;
}

// Runs all its refusals before or at the moment of taking an object from the pool. Once the NPC is
// listed the method always answers true, and the caller's increment then matches the decrement in
// the callback.
bool TrafficManager::SpawnPedestrtianAtPoint(RoadPoint& point) {
  if (point.RoadLinks.empty()) return false;
  RoadPoint* destination = BestDestinationPoint(point);
  // A line count of zero or less has to stop here, since it is the divisor of the modulo below.
  if (!destination || point.LineCount <= 0) return false;
  Random& random = Random::Shared();
  const int firstLine = random.Range(0, point.LineCount);
  int line = 0;
  Vec3 start{0};
  for (int i = 0; i < point.LineCount; ++i) {
    // Lines are numbered from 1, which leaves 0 to mean that none was free. With 3 lines and a
    // first line of 2 the candidates are 3, 1, 2. The sum is done in 64 bits so that a huge line
    // count cannot overflow it.
    const int candidate = static_cast<int>((int64_t{firstLine} + i) % point.LineCount) + 1;
    Vec3 end;
    CalcTargetSidewalkPoint(point, *destination, candidate, start, end);
    if (!Physics::CheckSphere(start, kPedestrianSpawnCheckRadius, CollisionDetectionLayes)) {
      line = candidate;
      break;
    }
  }
  // As with the cars: nobody appears where the player sees the sidewalk.
  if (line == 0 || CameraManager::IsInSight(start)) return false;
  SectorManager* sectors = SectorManager::TryInstance();
  const PrefabDistribution* mix = sectors ? PedestrianDistribution(sectors->GetSector(point.Point)) : nullptr;
  SceneObject* prefab = mix ? mix->GetRandomPrefab(random) : nullptr;
  // Tested before the pool is touched, so a refusal leaves no object to give back.
  if (!prefab || !prefab->Get<BaseNPC>()) return false;
  PoolManager& pools = PoolManager::Instance();
  SceneObject* object = pools.GetFromPool(*prefab, start, kQuatIdentity);
  if (!object) return false;
  BaseNPC* npc = object->Get<BaseNPC>();
  spawnedNpcs.emplace_back(npc);
  Ref<TrafficManager> self(this);
  // Runs when the object goes back to its pool, whoever returns it. It takes the NPC off the list
  // and frees the slot that SlowUpdate counted; the check on `self` covers a manager that is gone
  // by then.
  pools.AddBeforeReturnEvent(object,
                             PoolEventProcessor::PoolEvent::Of(this, kPedestrianListTag, [self](SceneObject& returned) {
                               if (!self) return;
                               self->RemoveListed(returned);
                               --self->currentPedestrianCount;
                             }));
  // A body back from the water keeps the surface it last saw; it starts dry.
  if (CharacterWaterSensor* sensor = npc->WaterSensor.Get()) sensor->Reset();
  object->SetParent(&Owner(), true);
  object->transform.SetRotation(kQuatIdentity);

  FactionsManager* factions = FactionsManager::TryInstance();
  const bool hostile =
      factions && npc->StatusNpc && factions->GetPlayerRelations(npc->StatusNpc->faction) == Relations::Hostile;
  // Every spawn walks the sidewalks when calm: a hostile one that gives up the hero as well, rather than stand
  // where the fight left him on the template's plain walker.
  npc->QuietControllerType = NPCControllerType::Pedestrian;
  // A hostile NPC starts with the player as its target. If either cast fails only the set-up is
  // skipped, and the NPC still counts as spawned.
  if (hostile) {
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(NPCControllerType::Smart))) {
      smart->AddTarget(EntityManager::Instance().Player(), false);
      smart->InitBackToDummyLogic();
    }
  } else {
    if (auto* walker =
            dynamic_cast<PedestrianHumanoidController*>(npc->ChangeController(NPCControllerType::Pedestrian)))
      walker->InitPedestrianPath(&point, destination, line);
  }
  return true;
}

void TrafficManager::RemoveListed(const SceneObject& object) {
  // Also sweeps out references whose NPC no longer exists.
  std::erase_if(spawnedNpcs, [&](const Ref<BaseNPC>& n) { return !n || &n->Owner() == &object; });
}

// A null NPC still takes a slot but is not listed. The callback here only unlists, unlike the one
// for spawned pedestrians, so the slot itself has to be given back through FreePedestrianSlot.
void TrafficManager::TakePedestrianSlot(BaseNPC* npc) {
  ++currentPedestrianCount;
  if (!npc) return;
  spawnedNpcs.emplace_back(npc);
  Ref<TrafficManager> self(this);
  PoolManager::Instance().AddBeforeReturnEvent(
      &npc->Owner(), PoolEventProcessor::PoolEvent::Of(this, kDriverSlotTag, [self](SceneObject& returned) {
        if (self) self->RemoveListed(returned);
      }));
}

void TrafficManager::AllowSpawnTraffic(bool value) {
  // Set before clearing, so that no pass refills the streets. Switching it back on spawns nothing
  // by itself; the next slow update does.
  isAllowedSpawnTraffic = value;
  if (!value) ClearTraffic();
}

void TrafficManager::ClearTraffic() {
  // Works on copies, because returning an NPC runs a callback that erases from the member list,
  // which would break a loop over it.
  std::vector<Ref<DrivableVehicle>> vehicles = spawnedVehicle;
  std::vector<Ref<BaseNPC>> npcs = spawnedNpcs;
  PoolManager* pools = PoolManager::TryInstance();
  if (!pools) return;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  for (const auto& v : vehicles) {
    DrivableVehicle* vehicle = v.Get();
    if (!vehicle || !pools->IsInUse(vehicle->Owner())) continue;
    // The car the player took is never pooled with him inside.
    if (interactions && interactions->IsDrivingAVehicle() && interactions->LastDrivableVehicle.Get() == vehicle)
      continue;
    vehicle->DestroyVehicle();
  }
  // Use is checked at each NPC's turn, as one may have gone back to its pool while the cars were
  // being cleared.
  for (const auto& npc : npcs)
    if (npc && pools->IsInUse(npc->Owner())) pools->ReturnToPool(&npc->Owner());
}

}  // namespace bay
