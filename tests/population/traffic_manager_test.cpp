#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/preferences.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/roads/road_map_text.h"
#include "population/traffic/fast_spawn_area.h"
#include "population/traffic/traffic_driver.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic/vehicle_drivers_weight.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/sectors/sector_manager.h"
#include "support/log_guard.h"
#include "vehicles/air/helicopter_controller.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/driver/dummy_driver.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {
namespace {

/// A 10 by 10 grid of 100-unit sectors round the origin: sector index = column + 10 x row.
class Traffic : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject::Create("Sectors").Add<SectorManager>();
    SceneObject& o = SceneObject::Create("Traffic");
    o.SetActive(false);
    manager = &o.Add<TrafficManager>();
  }
  void Start() { manager->Owner().SetActive(true); }
  /// Starts the manager, lets its pre-pooling run and checks the vacant instances of each template's pool.
  void ExpectPrePooled(std::initializer_list<std::pair<SceneObject*, int>> expected) {
    Start();
    Steps(1500);  // 30 s: the start-up delay, the routine's waits and 0.3 s a pool
    PoolManager& pools = PoolManager::Instance();
    for (auto [prefab, count] : expected) {
      ASSERT_NE(pools.GetConfig(*prefab), nullptr) << prefab->name;
      EXPECT_EQ(pools.VacantCount(prefab->name), count) << prefab->name;
    }
  }

  /// A person's template with its brain of `kind`, ragdoll and weapon set, each a template of its own named after it.
  struct Person {
    SceneObject& shell;
    SceneObject& brain;
    SceneObject& ragdoll;
    SceneObject& guns;
  };
  static Person MakePerson(const std::string& name, NPCControllerType kind) {
    SceneObject& brain = SceneObject::CreateTemplate(name + "Brain");
    SceneObject& shell = SceneObject::CreateTemplate(name);
    BaseNPC& npc = shell.Add<BaseNPC>();
    npc.Controllers.push_back({kind, Ref<SceneObject>(&brain)});
    SceneObject& ragdoll = SceneObject::CreateTemplate(name + "Ragdoll");
    shell.Add<HumanoidStatusNPC>().Ragdoll = Ref<SceneObject>(&ragdoll);
    SceneObject& guns = SceneObject::CreateTemplate(name + "Guns");
    SpecificNPCLinks& links = shell.Add<SpecificNPCLinks>();
    links.UsingWeapons = Ref<SceneObject>(&guns);
    npc.SpecificNpcLinks = Ref<SpecificNPCLinks>(&links);
    return {shell, brain, ragdoll, guns};
  }

  /// A map text of two-way pairs of points.
  static std::string Pairs(std::initializer_list<std::pair<Vec3, Vec3>> pairs) {
    RoadMap map;
    for (auto [p, q] : pairs) {
      RoadPoint& a = map.Add();
      RoadPoint& b = map.Add();
      a.Point = p;
      b.Point = q;
      a.RoadLinks.push_back({&b, 0});
      b.RoadLinks.push_back({&a, 0});
    }
    return RoadMapText::Write(map);
  }
  TrafficManager* manager = nullptr;
};

TEST_F(Traffic, LoadsBothMapsTwoSecondsAfterWakingAndFilesPointsBySector) {
  AllowLoggedErrors allow;  // a point outside the grid is reported
  manager->SerializedMapForVehicle = Pairs({{{-450, 0, -450}, {-350, 0, -450}}});
  manager->SerializedMapForPedestrian = Pairs({{{10, 0, 10}, {20, 0, 10}}, {{600, 0, 0}, {30, 0, 10}}});
  Start();
  EXPECT_NO_THROW(TrafficManager::Instance());
  Steps(90);
  EXPECT_TRUE(manager->listRoadPoints.empty());  // not before the deferred start-up
  Steps(15);
  ASSERT_TRUE(manager->Awaked());
  ASSERT_EQ(manager->listRoadPoints.size(), 2u);
  EXPECT_EQ(manager->sectorToRoadPoints.at(0).size(), 1u);
  EXPECT_EQ(manager->sectorToRoadPoints.at(1).size(), 1u);
  ASSERT_EQ(manager->listPointsSidewalk.size(), 4u);
  EXPECT_EQ(manager->sectorToSidewalkPoints.at(55).size(), 3u);
  EXPECT_EQ(manager->sectorToSidewalkPoints.at(-1).size(), 1u);  // off the grid, never spawned at
  EXPECT_EQ(CountLogged(LogLevel::Error, "Out of sector net"), 1);
}

TEST_F(Traffic, MissingOrBrokenMapsLeaveEmptyStreetsAndSayWhy) {
  AllowLoggedErrors allow;  // the missing maps are reported
  manager->SerializedMapForPedestrian = R"({"$content":[{"RoadLinks":[]}],"$type":"Game.Traffic.Node[]"})";
  Start();
  manager->AwakeDeferred();
  EXPECT_TRUE(manager->listRoadPoints.empty());
  EXPECT_TRUE(manager->listPointsSidewalk.empty());
  EXPECT_EQ(CountLogged(LogLevel::Error, "Missing SerializedMapForVehicle"), 1);
  EXPECT_EQ(CountLevel(LogLevel::Error), 2);
  EXPECT_EQ(manager->FindClosestPedestrianPoint({0, 0, 0}), nullptr);
}

TEST_F(Traffic, InlineListsReplaceTheTexts) {
  RoadPoint& a = manager->roadPointsList.Add();
  RoadPoint& b = manager->roadPointsList.Add();
  a.Point = {1, 0, 1};
  b.Point = {2, 0, 1};
  a.RoadLinks.push_back({&b, 0});
  b.RoadLinks.push_back({&a, 0});
  manager->useRoadPointsList = true;
  manager->SerializedMapForPedestrian = Pairs({{{1, 0, 1}, {2, 0, 1}}});
  Start();
  manager->AwakeDeferred();
  ASSERT_EQ(manager->listRoadPoints.size(), 2u);
  EXPECT_EQ(manager->listRoadPoints[0], &a);
  EXPECT_EQ(CountLevel(LogLevel::Error), 0);
}

TEST_F(Traffic, NearestSidewalkPointLooksOnlyInItsOwnSector) {
  AllowLoggedErrors allow;  // the fixture has no vehicle map
  manager->SerializedMapForPedestrian = Pairs({{{40, 0, 50}, {60, 0, 50}}, {{95, 0, 50}, {102, 0, 50}}});
  Start();
  manager->AwakeDeferred();
  const std::vector<RoadPoint*>& p = manager->listPointsSidewalk;
  const struct {
    Vec3 query;
    const RoadPoint* expected;
  } cases[] = {
      {{50, 0, 50}, p[0]},  // equally near: the first loaded wins
      {{58, 0, 50}, p[1]},
      {{99, 0, 50}, p[2]},      // the nearer point at x 102 lies in the next sector
      {{10, 0, 150}, nullptr},  // a sector without sidewalk points
  };
  for (const auto& c : cases) EXPECT_EQ(manager->FindClosestPedestrianPoint(c.query), c.expected) << c.query.x;
}

TEST_F(Traffic, SectorsTakeTheMixOfNearbyMarkersBlendedByDistance) {
  AllowLoggedErrors allow;  // the fixture has no vehicle map
  SceneObject& pedestrian = SceneObject::CreateTemplate("Pedestrian");
  pedestrian.Add<BaseNPC>();
  SceneObject& thug = SceneObject::CreateTemplate("Thug");
  thug.Add<BaseNPC>();
  SceneObject& lamp = SceneObject::CreateTemplate("Lamp");
  SceneObject& markers = SceneObject::Create("Markers");
  auto marker = [&](Vec3 at, SceneObject& prefab) {
    SceneObject& m = SceneObject::Create("Marker", &markers);
    m.transform.SetPosition(at);
    m.Add<CivilianWeightObject>().Distribution.Chances.push_back({Ref<SceneObject>(&prefab), 100});
    return m.Get<CivilianWeightObject>();
  };
  // M in sector 0 (column 0, row 0), N in sector 5 (column 5, row 0); N also lists an object that is no NPC.
  CivilianWeightObject* m = marker({-450, 0, -450}, pedestrian);
  CivilianWeightObject* n = marker({50, 0, -450}, thug);
  n->Distribution.Chances.push_back({Ref<SceneObject>(&lamp), 100});
  manager->CiviliansWeightPoints = Ref<SceneObject>(&markers);
  // Sidewalk points in sector 1 (next to M), sector 2 (2 cells from M, 3 from N) and sector 4 (next to N).
  manager->SerializedMapForPedestrian =
      Pairs({{{-350, 0, -450}, {-340, 0, -450}}, {{-250, 0, -450}, {-240, 0, -450}}, {{-50, 0, -450}, {-40, 0, -450}}});
  Start();
  manager->AwakeDeferred();
  EXPECT_EQ(CountLogged(LogLevel::Error, "Weight object 'Marker' contains not suitable prefab = Lamp"), 1);
  EXPECT_EQ(manager->PedestrianDistribution(0), &m->Distribution);  // own sector, though it has no sidewalk
  EXPECT_EQ(manager->PedestrianDistribution(1), &m->Distribution);
  const PrefabDistribution* two = manager->PedestrianDistribution(2);
  ASSERT_NE(two, nullptr);
  ASSERT_EQ(two->Chances.size(), 1u);
  EXPECT_EQ(two->Chances[0].Prefab.Get(), &pedestrian);
  EXPECT_EQ(manager->PedestrianDistribution(4), &n->Distribution);
  EXPECT_EQ(manager->PedestrianDistribution(3), nullptr);  // no sidewalk points there
  ASSERT_NE(PoolManager::Instance().GetConfig(pedestrian), nullptr);
  EXPECT_EQ(PoolManager::Instance().GetConfig(lamp), nullptr);
}

// A car whose race is over is handed to traffic on the lane it drives along: a crossing of three roads, traffic
// keeping right.
TEST_F(Traffic, AHandedOverCarGoesOnAlongTheLaneItDrives) {
  RoadMap map;
  auto at = [&](Vec3 p) -> RoadPoint& {
    RoadPoint& r = map.Add();
    r.Point = p;
    r.LineCount = 2;
    return r;
  };
  RoadPoint &west = at({-50, 0, 0}), &hub = at({0, 0, 0}), &east = at({50, 0, 0}), &north = at({0, 0, 50});
  for (RoadPoint* end : {&west, &east, &north}) {
    hub.RoadLinks.push_back({end, 0});
    end->RoadLinks.push_back({&hub, 0});
  }
  std::vector<RoadPoint*> points{&west, &hub, &east, &north};
  SceneObject& car = SceneObject::Create("Car");
  const struct {
    const char* what;
    Vec3 position;
    float yaw;  // degrees, 0 north, 90 east
    RoadPoint *from, *to;
  } cases[] = {
      {"eastbound in the inner lane", {-20, 0.5f, -1.5f}, 90, &west, &hub},
      {"eastbound in the outer lane", {-20, 0.5f, -4.5f}, 90, &west, &hub},
      {"westbound", {-20, 0.5f, 1.5f}, -90, &hub, &west},
      {"eastbound at the end of its lane: the next one", {-1, 0.5f, -1.5f}, 90, &hub, &east},
      {"northbound up the side road", {1.5f, 0.5f, 20}, 0, &hub, &north},
      {"eastbound on the sidewalk", {-20, 0.5f, -9}, 90, nullptr, nullptr},
      {"across the road", {-20, 0.5f, -1.5f}, 0, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    car.transform.SetPositionAndRotation(c.position, QuatFromEuler(Vec3(0, c.yaw, 0)));
    RoadPoint *from = nullptr, *to = nullptr;
    EXPECT_EQ(manager->LaneAlong(points, car.transform, from, to), c.from != nullptr) << c.what;
    EXPECT_EQ(from, c.from) << c.what;
    EXPECT_EQ(to, c.to) << c.what;
  }
}

// Every template traffic can need gets its pool a little at a time after the start: the drivers, the vehicles and
// what they make when driven or wrecked, the pedestrians with their brains, ragdolls and weapon sets, and the people
// at the wheel. A template named twice gets one pool, a pedestrian's pool of 2 from its mix is made up to five in the
// background, and a second run makes nothing new.
TEST_F(Traffic, PrePoolingFillsEachTemplateOnceAndASecondRunMakesNothing) {
  AllowLoggedErrors allow;  // the fixture has no road maps
  auto make = [](const char* name) -> SceneObject& { return SceneObject::CreateTemplate(name); };
  auto [walker, brain, ragdoll, guns] = MakePerson("Walker", NPCControllerType::Pedestrian);
  SceneObject& markers = SceneObject::Create("Markers");
  for (const char* name : {"East", "West"})
    SceneObject::Create(name, &markers).Add<CivilianWeightObject>().Distribution.Chances.push_back(
        {Ref<SceneObject>(&walker), 100});
  manager->CiviliansWeightPoints = Ref<SceneObject>(&markers);

  SceneObject& seated = make("CabbieModel");
  SceneObject& cabbie = make("Cabbie");
  DummyDriver& dummy = cabbie.Add<DummyDriver>();
  dummy.DriverModel = Ref<SceneObject>(&seated);
  dummy.DriverNPC = Ref<SceneObject>(&walker);

  SceneObject& controller = make("CarController");
  SceneObject& specifics = make("CarSpecifics");
  SceneObject& wreck = make("CarWreck");
  SceneObject& car = make("Car");
  DrivableVehicle& drivable = car.Add<DrivableVehicle>();
  drivable.VehicleControllerPrefab = Ref<SceneObject>(&controller);
  drivable.VehicleSpecificPrefab = Ref<VehicleSpecific>(&specifics.Add<VehicleSpecific>());
  VehicleStatus& status = SceneObject::CreateTemplate("Body", &car).Add<VehicleStatus>();
  status.DestroyReplace = Ref<SceneObject>(&wreck);
  SceneObject& blast = make("CarBlast");
  status.Explosion = Ref<SceneObject>(&blast);
  SceneObject& smoke = make("CarSmoke");
  status.CarSmokes.push_back({VehicleStatus::SmokeState::Low, Ref<SceneObject>(&smoke)});
  manager->VehiclesPrefab = {Ref<SceneObject>(&car)};
  manager->OnlyPlayerVehicles = {Ref<SceneObject>(&car)};
  auto& weights = SceneObject::Create("Weights").Add<VehicleDriversWeight>();
  weights.VehicleDistributions.push_back({Ref<SceneObject>(&car), {}});
  weights.VehicleDistributions.back().Distribution.Chances.push_back({Ref<SceneObject>(&cabbie), 1});
  manager->VehicleDriversWeight = Ref<VehicleDriversWeight>(&weights);
  SceneObject& driver = make("Driver");
  manager->TrafficDriverPrefab = Ref<SceneObject>(&driver);

  ExpectPrePooled({{&driver, 5}, {&car, 5}, {&walker, 5}, {&brain, 5}, {&cabbie, 5}, {&seated, 5}, {&specifics, 5},
                   {&controller, 5}, {&wreck, 5}, {&ragdoll, 5}, {&guns, 5}, {&blast, 5}, {&smoke, 5}});
  auto countObjects = [] {
    int n = 0;
    SceneObject::ForEachLoaded(true, [&](SceneObject&) { return ++n, false; });
    return n;
  };
  const int objects = countObjects();
  manager->PreInitPrefabs();
  Steps(1500);
  EXPECT_EQ(countObjects(), objects);
}

// The police at the top wanted level are out all at once, so each police car's kind is pooled for all of them with
// one spare: the car, its chase driver, the officer at the wheel with his brain, ragdoll and weapons. A chase an
// hour into play then tops up none of their pools; a civilian car keeps its five.
TEST_F(Traffic, PrePoolingMakesEnoughPoliceForTheTopWantedLevel) {
  AllowLoggedErrors allow;  // the fixture has no road maps
  auto make = [](const char* name) -> SceneObject& { return SceneObject::CreateTemplate(name); };
  auto [officer, brain, ragdoll, guns] = MakePerson("Officer", NPCControllerType::Smart);
  SceneObject& seated = make("SeatedOfficer");
  SceneObject& atTheWheel = make("PoliceDriver");
  DummyDriver& dummy = atTheWheel.Add<DummyDriver>();
  dummy.DriverModel = Ref<SceneObject>(&seated);
  dummy.DriverNPC = Ref<SceneObject>(&officer);
  SceneObject& patrol = make("Patrol");
  patrol.Add<DrivableVehicle>();
  SceneObject& saloon = make("Saloon");
  saloon.Add<DrivableVehicle>();
  manager->CopVehiclesPrefab = {Ref<SceneObject>(&patrol)};
  manager->VehiclesPrefab = {Ref<SceneObject>(&saloon)};
  auto& weights = SceneObject::Create("Weights").Add<VehicleDriversWeight>();
  weights.VehicleDistributions.push_back({Ref<SceneObject>(&patrol), {}});
  weights.VehicleDistributions.back().Distribution.Chances.push_back({Ref<SceneObject>(&atTheWheel), 1});
  manager->VehicleDriversWeight = Ref<VehicleDriversWeight>(&weights);
  SceneObject& chase = make("ChaseDriver");
  manager->AutopilotPrefab = Ref<SceneObject>(&chase);

  const int police = TrafficManager::kTopWantedStars * manager->CopsPerStar + 1;
  ExpectPrePooled({{&patrol, police}, {&chase, police}, {&atTheWheel, police}, {&seated, police}, {&officer, police},
                   {&brain, police}, {&ragdoll, police}, {&guns, police}, {&saloon, TrafficManager::kPrePoolCount}});
}

// Pre-pooling also fills what the scene's components name as taken in play, and what those templates name in
// turn: six guard posts want six guards at once, so his pool gets one spare beyond them; a helicopter parked at a
// spot brings its controller, its gun set and the set's minigun and rockets.
TEST_F(Traffic, PrePoolingFillsThePartsTheSceneNamesAndTheirPartsInTurn) {
  AllowLoggedErrors allow;  // the fixture has no road maps
  auto make = [](const char* name) -> SceneObject& { return SceneObject::CreateTemplate(name); };
  SceneObject& brain = make("GuardBrain");
  SceneObject& guard = make("Guard");
  guard.Add<BaseNPC>().Controllers.push_back({NPCControllerType::Smart, Ref<SceneObject>(&brain)});
  SceneObject& spots = SceneObject::Create("Spots");
  spots.SetActive(false);  // asleep with their sectors: they spawn nothing themselves
  for (int i = 0; i < 6; ++i) SceneObject::Create("Post", &spots).Add<ObjectRespawner>().ObjectPrefab = guard;

  SceneObject& minigun = make("Minigun");
  SceneObject& rockets = make("Rockets");
  SceneObject& guns = make("HeliGuns");
  HelicopterGunController& set = guns.Add<HelicopterGunController>();
  set.MinigunPrefab = minigun;
  set.LauncherPrefab = rockets;
  SceneObject& controller = make("HeliController");
  SceneObject& heli = make("Heli");
  DrivableHelicopter& kind = heli.Add<DrivableHelicopter>();
  kind.GunController = guns;
  kind.VehicleControllerPrefab = controller;
  SceneObject::Create("Pad", &spots).Add<ObjectRespawner>().ObjectPrefab = heli;

  ExpectPrePooled({{&guard, 7}, {&brain, 5}, {&heli, 5}, {&controller, 5}, {&guns, 5}, {&minigun, 5}, {&rockets, 5}});
}

// Robot cars: their cap grows with the player's level from a third of the authored value, rounded down to threes at
// the start; their window opens on the cooldown since the last one, or at once in a fast-spawn zone, and a cooldown
// under a second leaves only the zone.
TEST_F(Traffic, RobotCarsAreCappedByLevelAndComeOnTheirCooldownOrInAFastZone) {
  AllowLoggedErrors allow;  // the fixture has no road maps
  Preferences::DeleteAll();
  PlayerInfoManager& values = SceneObject::Create("Values").Add<PlayerInfoManager>();
  manager->TransformersMaxCountOnHighLevel = 7;
  manager->TransformerSpawnCooldown = 10;
  Start();
  manager->AwakeDeferred();
  EXPECT_EQ(manager->TransformersMaxCountOnHighLevel, 6);
  const struct {
    int level, cap;
  } caps[] = {{1, 2}, {8, 2}, {9, 4}, {16, 4}, {17, 6}};
  for (const auto& c : caps) {
    values.SetInfoValue(PlayerInfoType::LvL, c.level);
    EXPECT_EQ(manager->TransformersMaxCount(), c.cap) << "level " << c.level;
  }

  FastSpawnArea::lastTimeTriggerStay = 0;
  manager->ResetTransformersSpawnTime();
  Steps(450);
  EXPECT_FALSE(manager->TransformerWindowOpen()) << "9 s after the last";
  Steps(60);
  EXPECT_TRUE(manager->TransformerWindowOpen()) << "10.2 s after the last";
  manager->ResetTransformersSpawnTime();
  EXPECT_FALSE(manager->TransformerWindowOpen());
  FastSpawnArea::lastTimeTriggerStay = Time::Now();
  EXPECT_TRUE(manager->TransformerWindowOpen()) << "in a fast zone";
  manager->UpdateTransformerSpawnRate();
  EXPECT_EQ(manager->TransformerSpawnCooldown, 1);
  Steps(60);
  EXPECT_FALSE(FastSpawnArea::PlayerInArea()) << "a second after the last report";
  manager->UpdateTransformerSpawnRate();
  EXPECT_EQ(manager->TransformerSpawnCooldown, 10);

  manager->deffTransformerSpawnTime = 0.5f;
  manager->TransformerSpawnCooldown = 0.5f;
  Steps(600);
  EXPECT_FALSE(manager->TransformerWindowOpen()) << "a cooldown under a second: only the zone";
  FastSpawnArea::lastTimeTriggerStay = Time::Now();
  EXPECT_TRUE(manager->TransformerWindowOpen());
  FastSpawnArea::lastTimeTriggerStay = 0;
}

// Race cars count against the traffic cap while out, and each carries a dummy driver that goes home with it, so a car
// taken again for the next race gets a fresh one.
TEST_F(Traffic, RaceCarsCountWhileOutAndTakeTheirDriversHome) {
  AllowLoggedErrors allow;  // the fixture has no road maps
  SceneObject& seated = SceneObject::CreateTemplate("RacerModel");
  SceneObject& racer = SceneObject::CreateTemplate("Racer");
  racer.Add<DummyDriver>().DriverModel = Ref<SceneObject>(&seated);
  SceneObject& car = SceneObject::CreateTemplate("RaceCar");
  car.Add<DrivableVehicle>().VehicleControllerPrefab = Ref<SceneObject>(&SceneObject::CreateTemplate("Controller"));
  auto& weights = SceneObject::Create("Weights").Add<VehicleDriversWeight>();
  weights.DefaultDriver = Ref<DummyDriver>(racer.Get<DummyDriver>());
  manager->VehicleDriversWeight = Ref<VehicleDriversWeight>(&weights);
  Start();
  manager->AwakeDeferred();
  PoolManager& pools = PoolManager::Instance();
  auto driversOf = [](DrivableVehicle& v) {
    std::vector<DummyDriver*> found;
    v.Owner().GetAllInChildren<DummyDriver>(found, true);
    return found;
  };

  std::vector<DrivableVehicle*> grid;
  for (int i = 0; i < 4; ++i)
    grid.push_back(manager->SpawnConcreteVehicleForRace(car, Vec3(static_cast<float>(i) * 5, 0, 0),
                                                         i < 3 ? "Racer" : "PlayerRacer", i < 3));
  EXPECT_EQ(manager->currentVehicleCount, 4) << "the player's car counts too";
  std::vector<DummyDriver*> firstDrivers;
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(grid[i], nullptr);
    EXPECT_EQ(grid[i]->Owner().tag, i < 3 ? "Racer" : "PlayerRacer");
    EXPECT_EQ(grid[i]->Owner().Parent(), &manager->Owner());
    const std::vector<DummyDriver*> drivers = driversOf(*grid[i]);
    EXPECT_EQ(drivers.size(), i < 3 ? 1u : 0u) << "car " << i;
    if (!drivers.empty()) firstDrivers.push_back(drivers[0]);
  }
  // The first rival's car goes home last, so it is the one handed out again.
  for (auto v = grid.rbegin(); v != grid.rend(); ++v) pools.ReturnToPool(&(*v)->Owner());
  EXPECT_EQ(manager->currentVehicleCount, 0);
  EXPECT_TRUE(manager->spawnedVehicle.empty());
  for (DummyDriver* d : firstDrivers) EXPECT_FALSE(pools.IsInUse(d->Owner())) << "the driver went home with his car";

  DrivableVehicle* again = manager->SpawnConcreteVehicleForRace(car, kVec3Zero, "Racer", true);
  ASSERT_EQ(again, grid[0]);
  const std::vector<DummyDriver*> drivers = driversOf(*again);
  ASSERT_EQ(drivers.size(), 1u) << "one driver, none left over from the last race";
  EXPECT_TRUE(pools.IsInUse(drivers[0]->Owner()));
  EXPECT_EQ(manager->currentVehicleCount, 1);
}

// A race car whose race is over keeps its race autopilot and gets a traffic driver; when the car goes home both go
// home with it, so that the next use of the car finds neither of them still aboard.
TEST_F(Traffic, AHandedOverRaceCarTakesBothItsDriversHome) {
  AllowLoggedErrors allow;  // the fixture has no sidewalk map
  manager->SerializedMapForVehicle = Pairs({{{10, 0, 10}, {60, 0, 10}}});
  SceneObject& car = SceneObject::CreateTemplate("RaceCar");
  car.Add<DrivableVehicle>().VehicleControllerPrefab = Ref<SceneObject>(&SceneObject::CreateTemplate("Controller"));
  car.Add<Rigidbody>(1000.0f);
  SceneObject& pilot = SceneObject::CreateTemplate("RacePilot");
  pilot.Add<Autopilot>();
  SceneObject& driver = SceneObject::CreateTemplate("Driver");
  driver.Add<TrafficDriver>();
  manager->RacerAutopilotPrefab = Ref<SceneObject>(&pilot);
  manager->TrafficDriverPrefab = Ref<SceneObject>(&driver);
  Start();
  manager->AwakeDeferred();
  PoolManager& pools = PoolManager::Instance();

  DrivableVehicle* vehicle = manager->SpawnConcreteVehicleForRace(car, Vec3(20, 0.5f, 8.5f), "Racer", false);
  ASSERT_NE(vehicle, nullptr);
  Racer racer(vehicle, "Rival");
  manager->AddAutopilotForRacer(racer, {}, 1);
  manager->AddTrafficDriverForVehicle(*vehicle);
  Autopilot* autopilot = vehicle->Owner().GetInChildren<Autopilot>(true);
  TrafficDriver* traffic = vehicle->Owner().GetInChildren<TrafficDriver>(true);
  ASSERT_NE(autopilot, nullptr);
  ASSERT_NE(traffic, nullptr);

  pools.ReturnToPool(&vehicle->Owner());
  EXPECT_FALSE(pools.IsInUse(autopilot->Owner())) << "the race autopilot went home with the car";
  EXPECT_FALSE(pools.IsInUse(traffic->Owner())) << "the traffic driver went home with the car";
}

// A report of the player in the fast-spawn area made by an earlier game, on a clock since restarted, does not hold
// the robot cars' window open in this one.
TEST(FastSpawnArea, AReportFromBeforeTheClockRestartedDoesNotCount) {
  Time::Reset();
  FastSpawnArea::lastTimeTriggerStay = 250;
  EXPECT_FALSE(FastSpawnArea::PlayerInArea());
  FastSpawnArea::lastTimeTriggerStay = 0;
}

}  // namespace
}  // namespace bay
