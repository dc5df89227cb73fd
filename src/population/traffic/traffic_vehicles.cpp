// The vehicle side of the traffic manager: civilian, police and robot cars, races, hand-over and pre-pooling.
#include <algorithm>
#include <limits>
#include <map>
#include <span>

#include "camera_input/rig/camera_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/npc/driver_status.h"
#include "population/traffic/fast_spawn_area.h"
#include "population/traffic/traffic_driver.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic/vehicle_drivers_weight.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/i_pooled_parts.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sectors/sector_manager.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/driver/dummy_driver.h"
#include "vehicles/police/police_siren.h"
#include "vehicles/transformer/transformer.h"

namespace bay {

namespace {
// Identities of the pool callbacks, so that each is listed once per object.
constexpr int kVehicleListTag = 11;       ///< A: off the list, one vehicle fewer.
constexpr int kDummyDriverHomeTag = 12;   ///< B: the seated driver goes home with its car.
constexpr int kDriverHomeTag = 13;        ///< C: the driver goes home with its car; the faction clears.
constexpr int kDriverDeInitTag = 14;      ///< The driver's own return.
constexpr int kDummyDeInitTag = 15;       ///< The dummy driver's own return.
constexpr int kRaceListTag = 16;
/// The handed-over driver goes home with its car. A tag of its own: a race car keeps its race autopilot aboard when
/// it is handed over, and one identity for both would list only the autopilot's return.
constexpr int kHandedOverHomeTag = 17;

const SceneObject* RandomOf(const std::vector<Ref<SceneObject>>& templates, Random& random) {
  if (templates.empty()) return nullptr;
  return templates[static_cast<size_t>(random.Range(0, static_cast<int>(templates.size())))].Get();
}

bool PlayerSitsIn(const DrivableVehicle& vehicle) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  return interactions && interactions->IsDrivingAVehicle() && interactions->LastDrivableVehicle.Get() == &vehicle;
}

float VehicleLength(const SceneObject& vehicleTemplate) {
  const DrivableVehicle* v = vehicleTemplate.Get<DrivableVehicle>();
  return v && v->VehicleSpecificPrefab ? v->VehicleSpecificPrefab->MaxLength : 3;
}

/// Of the links leaving `point`, the one heading most towards the player (on foot or at the wheel), or `fallback`
/// when there is no player.
RoadPoint* LinkTowardsPlayer(const RoadPoint& point, RoadPoint* fallback) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  const Player* player = interactions ? interactions->CurrentPlayer() : nullptr;
  if (!player) return fallback;
  const DrivableVehicle* car = interactions->IsDrivingAVehicle() ? interactions->LastDrivableVehicle.Get() : nullptr;
  const Vec3 quarry = car ? car->GetTransform().Position() : player->GetTransform().Position();
  Vec3 towards = quarry - point.Point;
  towards.y = 0;
  RoadPoint* best = fallback;
  float bestDot = -2;
  for (const RoadLink& link : point.RoadLinks) {
    if (!link.Link) continue;
    Vec3 along = link.Link->Point - point.Point;
    along.y = 0;
    const float dot = Dot(Normalize(along), Normalize(towards));
    if (dot > bestDot) best = link.Link, bestDot = dot;
  }
  return best;
}

Transform* SeatPoint(DrivableVehicle& vehicle) {
  SceneObject* seat = vehicle.VehiclePoints.TrafficDriverPosition.Get();
  return seat ? &seat->transform : &vehicle.GetTransform();
}
}  // namespace

void TrafficManager::RemoveListedVehicle(const SceneObject& object) {
  std::erase_if(spawnedVehicle, [&](const Ref<DrivableVehicle>& v) { return !v || &v->Owner() == &object; });
}

SceneObject* TrafficManager::TakeDriverObject(const SceneObject& driverTemplate, DrivableVehicle& vehicle) {
  Transform* seat = SeatPoint(vehicle);
  SceneObject* driver =
      PoolManager::Instance().GetFromPool(driverTemplate, seat->Position() + kVec3Up * kDriverLift, seat->Rotation());
  if (driver) driver->SetParent(&vehicle.Owner(), true);
  return driver;
}

void TrafficManager::ReturnChildOnVehicleReturn(DrivableVehicle& vehicle, SceneObject& child, int tag) {
  Ref<SceneObject> driverRef(&child);
  Ref<DrivableVehicle> vehicleRef(&vehicle);
  PoolManager::Instance().AddBeforeReturnEvent(
      &vehicle.Owner(), PoolEventProcessor::PoolEvent::Of(this, tag, [driverRef, vehicleRef](SceneObject& car) {
        DrivableVehicle* v = vehicleRef.Get();
        if (v && !v->CurrentDriver)
          if (VehicleStatus* status = v->GetVehicleStatus()) status->faction = Faction::NoneFaction;
        SceneObject* d = driverRef.Get();
        if (d && d->Parent() == &car)
          if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(d);
      }));
}

void TrafficManager::SeatDummyDriver(DrivableVehicle& vehicle, const SceneObject& vehicleTemplate) {
  bay::VehicleDriversWeight* weights = VehicleDriversWeight.Get();
  DummyDriver* driverTemplate = weights ? weights->GetVehicleDriver(vehicleTemplate) : nullptr;
  if (!driverTemplate) return;
  PoolManager& pools = PoolManager::Instance();
  Transform& vt = vehicle.GetTransform();
  SceneObject* object = pools.GetFromPool(driverTemplate->Owner(), vt.Position(), vt.Rotation());
  DummyDriver* dummy = object ? object->Get<DummyDriver>() : nullptr;
  if (!dummy) return;
  Ref<DummyDriver> dummyRef(dummy);
  pools.AddBeforeReturnEvent(object, PoolEventProcessor::PoolEvent::Of(this, kDummyDeInitTag, [dummyRef](SceneObject&) {
                               if (dummyRef) dummyRef->DeInitDriver();
                             }));
  object->SetParent(&vehicle.Owner(), true);
  Ref<SceneObject> dummyObject(object);
  pools.AddBeforeReturnEvent(&vehicle.Owner(),
                             PoolEventProcessor::PoolEvent::Of(this, kDummyDriverHomeTag, [dummyObject](SceneObject& car) {
                               SceneObject* d = dummyObject.Get();
                               if (d && d->Parent() == &car)
                                 if (PoolManager* p = PoolManager::TryInstance()) p->ReturnToPool(d);
                             }));
  dummy->InitDriver(vehicle);
  if (VehicleStatus* status = vehicle.GetVehicleStatus())
    if (DriverStatus* proxy = dummy->Status()) status->faction = proxy->faction;
}

bool TrafficManager::TransformerWindowOpen() const {
  if (FastSpawnArea::PlayerInArea()) return true;
  return deffTransformerSpawnTime >= 1 && Time::Now() - lastTransformerSpawnTime > TransformerSpawnCooldown;
}

int TrafficManager::TransformersMaxCount() const {
  const int level = PlayerInfoManager::Level();
  const int h = TransformersMaxCountOnHighLevel;
  if (level < kTransformerLevelLow) return h / 3;
  if (level <= kTransformerLevelHigh) return 2 * h / 3;
  return h;
}

void TrafficManager::ResetTransformersSpawnTime() { lastTransformerSpawnTime = Time::Now(); }

void TrafficManager::UpdateTransformerSpawnRate() {
  TransformerSpawnCooldown = FastSpawnArea::PlayerInArea() ? static_cast<float>(kFastSpawnCooldown)
                                                           : deffTransformerSpawnTime;
}

bool TrafficManager::CheckCopsSpawn() {
  if (currStarsCount == kTopWantedStars) {
    Log::Info("Police Stars: 5");
    MaxCountVehicles = MaxCountPedestrians = kTopWantedVehicleCap;
  } else if (currStarsCount == 3) {
    Log::Info("Police Stars: 1");
    MaxCountVehicles = MaxCountPedestrians = 5;
  } else if (currStarsCount == 1) {
    Log::Info("Police Stars: 0");
    MaxCountVehicles = MaxCountPedestrians = 5;
  }
  FactionsManager* factions = FactionsManager::TryInstance();
  const float r = factions ? factions->GetPlayerRelationsValue(Faction::Police) : 0;
  currStarsCount = FactionsManager::WantedStars(r);
  maxCopsVehicle = CopsPerStar * currStarsCount;
  if (r > -2) return false;
  return Time::Now() - lastCopsSpawnTime >= CopsSpawnCooldown && currentCopsVehicleCount < maxCopsVehicle;
}

bool TrafficManager::SpawnVehicleAtPoint(RoadPoint& point) {
  if (point.RoadLinks.empty()) return false;
  RoadPoint* destination = BestDestinationPoint(point);
  if (!destination) return false;
  Random& random = Random::Shared();
  enum class Kind { Civilian, Police, Robot } kind = Kind::Civilian;
  const SceneObject* vehicleTemplate = nullptr;
  const bool robot = TransformerWindowOpen() && currentTransformersCount < TransformersMaxCount() &&
                     !TransformerVehiclesPrefab.empty() && TransformerAutopilotPrefab;
  const bool police = CheckCopsSpawn();
  if (robot) {
    kind = Kind::Robot;
    vehicleTemplate = RandomOf(TransformerVehiclesPrefab, random);
  } else if (police && !CopVehiclesPrefab.empty() && AutopilotPrefab) {
    Log::Info("Spawm police cars");
    kind = Kind::Police;
    vehicleTemplate = RandomOf(CopVehiclesPrefab, random);
    // A chase car leaves at speed: sent along a lane away from its quarry it must turn about on the spot, and
    // runs onto the pavement doing so.
    destination = LinkTowardsPlayer(point, destination);
  } else {
    vehicleTemplate = RandomOf(VehiclesPrefab, random);
  }
  const SceneObject* driverTemplate = kind == Kind::Robot    ? TransformerAutopilotPrefab.Get()
                                      : kind == Kind::Police ? AutopilotPrefab.Get()
                                                             : TrafficDriverPrefab.Get();
  if (!vehicleTemplate || !driverTemplate || point.LineCount <= 0) return false;

  const float radius = VehicleLength(*vehicleTemplate);
  const int firstLine = random.Range(0, point.LineCount);
  int line = 0;
  Vec3 start{0}, end{0};
  for (int i = 0; i < point.LineCount; ++i) {
    const int candidate = static_cast<int>((int64_t{firstLine} + i) % point.LineCount) + 1;
    CalcTargetPoint(point, *destination, candidate, start, end);
    if (!Physics::CheckSphere(start, radius, CollisionDetectionLayes)) {
      line = candidate;
      break;
    }
  }
  // Beyond the near area is not out of view: down a long street a car put out there would appear before his eyes.
  if (line == 0 || CameraManager::IsInSight(start)) return false;

  PoolManager& pools = PoolManager::Instance();
  SceneObject* object = pools.GetFromPool(*vehicleTemplate, start, kQuatIdentity);
  DrivableVehicle* vehicle = object ? object->Get<DrivableVehicle>() : nullptr;
  if (!vehicle) {
    if (object) pools.ReturnToPool(object);
    return false;
  }
  object->SetParent(&Owner(), true);
  object->transform.SetRotation(kQuatIdentity);
  spawnedVehicle.emplace_back(vehicle);

  SceneObject* driverObject = TakeDriverObject(*driverTemplate, *vehicle);
  if (!driverObject) {
    RemoveListedVehicle(*object);
    pools.ReturnToPool(object);
    return false;
  }
  Ref<TrafficManager> self(this);
  Ref<SceneObject> driverRef(driverObject);
  if (kind == Kind::Civilian) {
    pools.AddBeforeReturnEvent(driverObject,
                               PoolEventProcessor::PoolEvent::Of(this, kDriverDeInitTag, [driverRef](SceneObject&) {
                                 if (SceneObject* d = driverRef.Get())
                                   if (TrafficDriver* t = d->Get<TrafficDriver>()) t->DeInit();
                               }));
  } else if (kind == Kind::Police) {
    TakeCopVehicleSlot();
    pools.AddBeforeReturnEvent(driverObject,
                               PoolEventProcessor::PoolEvent::Of(this, kDriverDeInitTag, [self, driverRef](SceneObject&) {
                                 Autopilot* a = driverRef ? driverRef->Get<Autopilot>() : nullptr;
                                 if (!a) return;
                                 if (self && !a->DriverWasKilled && !a->DriverExit) self->FreeCopVehicleSlot();
                                 if (a->DriverExit && !a->DriverWasKilled) a->ChangeDropedCopKillEvent();
                                 a->DeInit();
                               }));
  } else {
    TakeTransformerVehicleSlot();
    pools.AddBeforeReturnEvent(driverObject,
                               PoolEventProcessor::PoolEvent::Of(this, kDriverDeInitTag, [self, driverRef](SceneObject&) {
                                 if (self) self->FreeTransformerVehicleSlot();
                                 if (Autopilot* a = driverRef ? driverRef->Get<Autopilot>() : nullptr) a->DeInit();
                               }));
  }
  pools.AddBeforeReturnEvent(object, PoolEventProcessor::PoolEvent::Of(this, kVehicleListTag, [self](SceneObject& car) {
                               if (!self) return;
                               self->RemoveListedVehicle(car);
                               --self->currentVehicleCount;
                             }));
  if (kind != Kind::Robot) SeatDummyDriver(*vehicle, *vehicleTemplate);
  ReturnChildOnVehicleReturn(*vehicle, *driverObject, kDriverHomeTag);
  const Vec3 along = end - start;
  if (Length(Vec3(along.x, 0, along.z)) > 1e-4f) object->transform.SetRotation(LookRotation(Normalize(along)));
  Rigidbody* body = vehicle->MainRigidbody();
  if (!body) return true;
  switch (kind) {
    case Kind::Civilian:
      if (TrafficDriver* driver = driverObject->Get<TrafficDriver>())
        driver->Init(*body, SeatPoint(*vehicle), point, *destination, line);
      break;
    case Kind::Police:
      if (Autopilot* autopilot = driverObject->Get<Autopilot>()) autopilot->InitChase(*body);
      if (currentCopsVehicleCount >= maxCopsVehicle) lastCopsSpawnTime = Time::Now();
      break;
    case Kind::Robot:
      if (VehicleStatus* status = vehicle->GetVehicleStatus()) {
        // The car is as tough as the robot it turns into.
        if (CarTransformer* robotCar = object->Get<CarTransformer>(); robotCar && robotCar->NPCRobotPrefab)
          if (const HitEntity* robot = robotCar->NPCRobotPrefab->Get<HitEntity>())
            status->Health.Max = status->Health.Current = robot->Health.Max;
        status->faction = Faction::Transformer;
      }
      if (Autopilot* autopilot = driverObject->Get<Autopilot>()) autopilot->InitChase(*body);
      if (currentTransformersCount >= TransformersMaxCount()) lastTransformerSpawnTime = Time::Now();
      break;
  }
  return true;
}

bool TrafficManager::SendAnEmptyPoliceCarHome() {
  for (const Ref<DrivableVehicle>& listed : std::vector<Ref<DrivableVehicle>>(spawnedVehicle)) {
    DrivableVehicle* vehicle = listed.Get();
    if (!vehicle || vehicle->controller || !vehicle->Owner().Get<PoliceSiren>()) continue;
    const Autopilot* pilot = vehicle->Owner().GetInChildren<Autopilot>();
    if (!pilot || !pilot->CrewGone() || CameraManager::IsInSight(vehicle->GetTransform().Position())) continue;
    vehicle->DestroyVehicle();
    return true;
  }
  return false;
}

void TrafficManager::TrafficVehicleOutOfRange(DrivableVehicle& vehicle, TrafficDriver* /*trafficDriver*/) {
  ReturnToPoolOrDestroy(vehicle.Owner());
}

void TrafficManager::ChangeTrafficDensity(float value) {
  MaxCountPedestrians = static_cast<int>(value);
  MaxCountVehicles = static_cast<int>(value);
}

void TrafficManager::HoldCopVehicleSlotBy(const SceneObject& crew) { crewOnDuty.insert(crew.Id()); }

void TrafficManager::FreeCopVehicleSlotOf(const SceneObject& crew) {
  if (crewOnDuty.erase(crew.Id())) FreeCopVehicleSlot();
}

void TrafficManager::CallOffOfficer(BaseNPC& officer) {
  officer.ChangeController(officer.QuietControllerType);
  FreeCopVehicleSlotOf(officer.Owner());
}

void TrafficManager::CalmDownCops() {
  ++calmings;
  std::vector<Ref<BaseNPC>> npcs = spawnedNpcs;
  for (const Ref<BaseNPC>& npc : npcs)
    if (BaseNPC* n = npc.Get(); n && n->StatusNpc && n->StatusNpc->faction == Faction::Police) CallOffOfficer(*n);
  std::vector<Ref<DrivableVehicle>> vehicles = spawnedVehicle;
  PoolManager* pools = PoolManager::TryInstance();
  for (const Ref<DrivableVehicle>& v : vehicles) {
    DrivableVehicle* vehicle = v.Get();
    // The car the player took stays with him.
    Autopilot* pilot = vehicle ? vehicle->Owner().GetInChildren<Autopilot>(true) : nullptr;
    if (!pilot || !pools || PlayerSitsIn(*vehicle)) continue;
    // One in his view is called off and goes once the view has left it, rather than vanish before his eyes.
    if (!pools->ReturnToPoolOutOfSight(&vehicle->Owner())) pilot->CallOff();
  }
}

DrivableVehicle* TrafficManager::SpawnConcreteVehicleForRace(const SceneObject& prefab, const Vec3& bestPoint,
                                                             const std::string& tag, bool withDriver) {
  PoolManager& pools = PoolManager::Instance();
  SceneObject* object = pools.GetFromPool(prefab, bestPoint, kQuatIdentity);
  DrivableVehicle* vehicle = object ? object->Get<DrivableVehicle>() : nullptr;
  if (!vehicle) return nullptr;
  object->tag = tag;
  object->SetParent(&Owner(), true);
  object->transform.SetRotation(kQuatIdentity);
  spawnedVehicle.emplace_back(vehicle);
  ++currentVehicleCount;
  Ref<TrafficManager> self(this);
  pools.AddBeforeReturnEvent(object, PoolEventProcessor::PoolEvent::Of(this, kRaceListTag, [self](SceneObject& car) {
                               if (!self) return;
                               self->RemoveListedVehicle(car);
                               --self->currentVehicleCount;
                             }));
  if (withDriver) SeatDummyDriver(*vehicle, prefab);
  return vehicle;
}

void TrafficManager::AddAutopilotForRacer(Racer& racer, const std::vector<Ref<SceneObject>>& wayPoints, int rounds) {
  DrivableVehicle* vehicle = racer.drivableVehicle.Get();
  if (!vehicle || !RacerAutopilotPrefab) return;
  SceneObject* object = TakeDriverObject(*RacerAutopilotPrefab, *vehicle);
  Autopilot* autopilot = object ? object->Get<Autopilot>() : nullptr;
  if (!autopilot) return;
  autopilot->InitRace(wayPoints, racer, rounds);
  Ref<Autopilot> ref(autopilot);
  PoolManager::Instance().AddBeforeReturnEvent(
      object, PoolEventProcessor::PoolEvent::Of(this, kDriverDeInitTag, [ref](SceneObject&) {
        if (ref) ref->DeInit();
      }));
  ReturnChildOnVehicleReturn(*vehicle, *object, kDriverHomeTag);
}

bool TrafficManager::LaneAlong(const std::vector<RoadPoint*>& points, const Transform& car, RoadPoint*& from,
                               RoadPoint*& to) const {
  constexpr float kHeading = 0.8f;     // cosine between the car's heading and the lane's
  constexpr float kBeside = 5;         // m across from the lane's line: the lane itself or the one beside it
  constexpr float kBehindStart = 30;   // m short of the lane's start still counted as on its way
  constexpr float kShortOfEnd = 3;     // m before the lane's end, where the driver takes the next one
  const Vec3 at = car.Position();
  Vec3 forward = car.Forward();
  forward.y = 0;
  if (Length(forward) < 0.01f) return false;
  forward = Normalize(forward);
  float best = std::numeric_limits<float>::infinity();
  for (RoadPoint* point : points) {
    if (!point) continue;
    for (const RoadLink& link : point->RoadLinks) {
      if (!link.Link) continue;
      Vec3 start, end;
      CalcTargetPoint(*point, *link.Link, 1, start, end);
      Vec3 lane = end - start;
      lane.y = 0;
      const float length = Length(lane);
      if (length < 0.01f) continue;
      lane /= length;
      if (Dot(lane, forward) < kHeading) continue;
      Vec3 rel = at - start;
      rel.y = 0;
      const float along = Dot(rel, lane);
      const float across = Length(rel - lane * along);
      if (across > kBeside || along < -kBehindStart || along > length - kShortOfEnd) continue;
      const float score = across + std::max(0.f, -along) * 0.1f;
      if (score < best) {
        best = score;
        from = point;
        to = link.Link;
      }
    }
  }
  return best < std::numeric_limits<float>::infinity();
}

void TrafficManager::AddTrafficDriverForVehicle(DrivableVehicle& vehicle) {
  SectorManager* sectors = SectorManager::TryInstance();
  if (!sectors || !TrafficDriverPrefab) return;
  auto found = sectorToRoadPoints.find(sectors->GetSector(vehicle.GetTransform().Position()));
  if (found == sectorToRoadPoints.end() || found->second.empty()) return;
  // A car that is driving along a lane goes on along it. Sent to a lane of the sector picked at random, it turned
  // across the sidewalk towards it, and came to rest there against a wall, in the way of whoever came by.
  RoadPoint* start = nullptr;
  RoadPoint* destination = nullptr;
  if (!LaneAlong(found->second, vehicle.GetTransform(), start, destination)) {
    start = found->second[static_cast<size_t>(Random::Shared().Range(0, static_cast<int>(found->second.size())))];
    destination = BestDestinationPoint(*start);
  }
  Rigidbody* body = vehicle.MainRigidbody();
  if (!destination || !body) return;
  SceneObject* object = TakeDriverObject(*TrafficDriverPrefab, vehicle);
  TrafficDriver* driver = object ? object->Get<TrafficDriver>() : nullptr;
  if (!driver) return;
  Ref<TrafficDriver> ref(driver);
  PoolManager::Instance().AddBeforeReturnEvent(object,
                                               PoolEventProcessor::PoolEvent::Of(this, kDriverDeInitTag, [ref](SceneObject&) {
                                                 if (ref) ref->DeInit();
                                               }));
  ReturnChildOnVehicleReturn(vehicle, *object, kHandedOverHomeTag);
  driver->Init(*body, SeatPoint(vehicle), *start, *destination, 1);
}

void TrafficManager::PreInitPrefabs() { StartRoutine(SpawnEverthing()); }

Routine TrafficManager::SpawnEverthing() {
  co_await Seconds(0.5f);
  std::vector<const SceneObject*> drivers{TrafficDriverPrefab.Get(), AutopilotPrefab.Get(),
                                          TransformerAutopilotPrefab.Get()};
  co_await Seconds(0.5f);
  std::vector<const SceneObject*> listed;
  // Instances held at once where more than one: the scene's users add up, and so do the parts of one template,
  // whose copies in play each hold their own.
  std::map<const SceneObject*, int> held;
  auto list = [&](const SceneObject* o) {
    if (o && std::find(listed.begin(), listed.end(), o) == listed.end()) listed.push_back(o);
  };
  auto hold = [&](const SceneObject* o, int most) {
    if (o && most > 0) held[o] = std::max(held[o], most);
  };
  // What a person takes when he dies or fights, so that the first death or fight of a kind makes nothing then;
  // `most` of him out at once hold as many.
  auto listFightAndFall = [&](const SceneObject& person, int most) {
    if (const HumanoidStatusNPC* status = person.Get<HumanoidStatusNPC>()) {
      list(status->Ragdoll.Get());
      hold(status->Ragdoll.Get(), most);
    }
    if (const SpecificNPCLinks* links = person.Get<SpecificNPCLinks>()) {
      list(links->UsingWeapons.Get());
      hold(links->UsingWeapons.Get(), most);
    }
  };
  auto listPerson = [&](const SceneObject& prefab, const BaseNPC& npc) {
    if (std::find(listed.begin(), listed.end(), &prefab) != listed.end()) return;
    list(&prefab);
    for (const BaseNPC::NPCControllerLink& link : npc.Controllers) list(link.Controller.Get());
    listFightAndFall(prefab, 0);
  };
  // A vehicle's specifics and controller; its wreck, blast and smoke its status names as its parts.
  auto listVehicleParts = [&](const DrivableVehicle& vehicle) {
    if (vehicle.VehicleSpecificPrefab) list(&vehicle.VehicleSpecificPrefab->Owner());
    list(vehicle.VehicleControllerPrefab.Get());
  };
  // The parts that a component names as taken in play, a person or a vehicle with theirs.
  auto listParts = [&](std::span<IPooledParts* const> users) {
    std::vector<PooledPart> parts;
    for (const IPooledParts* user : users) user->ListPooledParts(parts);
    std::map<const SceneObject*, int> together;
    for (const PooledPart& part : parts)
      if (part.prefab) together[part.prefab] += part.most;
    for (const auto& [prefab, most] : together) hold(prefab, most);
    for (const PooledPart& part : parts) {
      const SceneObject* prefab = part.prefab;
      if (!prefab) continue;
      if (const BaseNPC* npc = prefab->Get<BaseNPC>()) {
        listPerson(*prefab, *npc);
      } else if (const DrivableVehicle* vehicle = prefab->Get<DrivableVehicle>();
                 vehicle && std::find(listed.begin(), listed.end(), prefab) == listed.end()) {
        list(prefab);
        listVehicleParts(*vehicle);
      } else {
        list(prefab);
      }
    }
  };
  auto listPartsOf = [&](const SceneObject& prefab) {
    std::vector<IPooledParts*> users;
    prefab.GetAllInChildren<IPooledParts>(users, true);
    listParts(users);
  };
  // Listing makes nothing and takes one step; only the making of the pools is spread over the first minute.
  for (CivilianWeightObject* marker : civilianWeightObjects) {
    for (const PrefabDistribution::Chance& chance : marker->Distribution.Chances) {
      const SceneObject* prefab = chance.Prefab.Get();
      if (const BaseNPC* npc = prefab ? prefab->Get<BaseNPC>() : nullptr) listPerson(*prefab, *npc);
    }
  }
  co_await Seconds(1);
  // The police out at once at the top of the wanted level: each police car's kind may be all of them, and so may
  // its chase driver and its officer with what he fights and falls with.
  const int copsAtOnce = std::min(CopsPerStar * kTopWantedStars, kTopWantedVehicleCap);
  const auto isCopCar = [&](const SceneObject* v) {
    return std::any_of(CopVehiclesPrefab.begin(), CopVehiclesPrefab.end(), [&](const auto& c) { return c == v; });
  };
  for (const Ref<SceneObject>& car : CopVehiclesPrefab) hold(car.Get(), copsAtOnce);
  hold(AutopilotPrefab.Get(), copsAtOnce);
  if (bay::VehicleDriversWeight* weights = VehicleDriversWeight.Get()) {
    for (const auto& entry : weights->VehicleDistributions) {
      const int most = isCopCar(entry.Vehicle.Get()) ? copsAtOnce : 0;
      for (const PrefabDistribution::Chance& chance : entry.Distribution.Chances) {
        const SceneObject* prefab = chance.Prefab.Get();
        if (const DummyDriver* dummy = prefab ? prefab->Get<DummyDriver>() : nullptr) {
          if (std::find(listed.begin(), listed.end(), prefab) == listed.end()) {
            list(prefab);
            list(dummy->DriverModel.Get());
          }
          hold(prefab, most);
          hold(dummy->DriverModel.Get(), most);
          if (const SceneObject* person = dummy->DriverNPC.Get()) {
            list(person);
            hold(person, most);
            if (const BaseNPC* npc = person->Get<BaseNPC>())
              for (const BaseNPC::NPCControllerLink& link : npc->Controllers) {
                list(link.Controller.Get());
                hold(link.Controller.Get(), most);
              }
            listFightAndFall(*person, most);
          }
        }
      }
    }
  }
  co_await Seconds(1);
  std::vector<const SceneObject*> vehicles;
  for (const auto* array : {&VehiclesPrefab, &CopVehiclesPrefab, &TransformerVehiclesPrefab, &OnlyPlayerVehicles})
    for (const Ref<SceneObject>& v : *array) {
      const SceneObject* prefab = v.Get();
      const DrivableVehicle* vehicle = prefab ? prefab->Get<DrivableVehicle>() : nullptr;
      if (!vehicle) continue;
      vehicles.push_back(prefab);
      listVehicleParts(*vehicle);
    }
  // What the hero meets apart from traffic (the respawners' men and parked kinds, the pick-ups, the mission marks,
  // a suit's car form), then what every listed template takes in play in turn (a tank's gun and dust), so that the
  // first meeting an hour into play makes none of them then.
  std::vector<IPooledParts*> users = SceneObject::FindAllOfType<IPooledParts>(true);
  // A pooled copy, vacant or out in play, is no user of its own: its template's parts are listed with the template.
  if (const PoolManager* pools = PoolManager::TryInstance())
    std::erase_if(users, [&](const IPooledParts* user) {
      const auto* component = dynamic_cast<const Component*>(user);
      return component && pools->IsPooledCopy(component->Owner());
    });
  listParts(users);
  for (const auto* group : {&drivers, &vehicles})
    for (const SceneObject* prefab : *group)
      if (prefab) listPartsOf(*prefab);
  for (size_t i = 0; i < listed.size(); ++i) listPartsOf(*listed[i]);
  co_await Seconds(1);
  // One spare beyond what all users hold at once, so that taking them all queues no refill.
  auto countOf = [&](const SceneObject& prefab) {
    auto it = held.find(&prefab);
    return it == held.end() ? kPrePoolCount : std::max(kPrePoolCount, it->second + 1);
  };
  // A template pooled already (a walker of the pedestrian mix, a pick-up dropped in the first seconds) is made up
  // to its count by the pools' background refill, and the next one need not wait for it.
  for (const auto* group : {&drivers, &vehicles, &listed})
    for (const SceneObject* prefab : *group) {
      PoolManager* pools = PoolManager::TryInstance();
      if (!prefab || !pools) continue;
      const bool pooled = pools->GetConfig(*prefab) != nullptr;
      pools->InitPoolingPrefab(*prefab, countOf(*prefab));
      if (pooled)
        pools->FillUpTo(*prefab, countOf(*prefab));
      else
        co_await Seconds(0.3f);
    }
  co_await Seconds(2);
}

}  // namespace bay
