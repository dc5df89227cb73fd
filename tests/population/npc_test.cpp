#include <gtest/gtest.h>

#include "combat/entities/entity_manager.h"

#include "content/player/hero_template.h"

#include "../runtime/runtime_fixture.h"
#include "missions/events/game_event_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/managers/player_die_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/dummy_npc_sensor.h"
#include "population/npc/driver_status.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "population/pedestrians/pedestrian_humanoid_controller.h"
#include "population/ragdoll/ragdoll_status.h"
#include "population/roads/road_map_text.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sectors/sector_manager.h"

namespace bay {
namespace {

/// Counts its brain's starts and stops.
class CountingBrain : public BaseControllerNPC {
 public:
  int inits = 0, deinits = 0;
  void Init(BaseNPC& npc) override {
    ++inits;
    BaseControllerNPC::Init(npc);
  }
  void DeInit() override {
    ++deinits;
    BaseControllerNPC::DeInit();
  }
};

/// An NPC body with a counting quiet brain, a pedestrian brain with a sensor, a combat brain and a ragdoll whose
/// hips lie 2 units east of where it was put down; a 10 by 10 grid of 100-unit sectors round the origin.
class Npcs : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    ApplyContentLayers();
    SceneObject::Create("Camera").tag = "MainCamera";
    pools = &SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject::Create("Factions").Add<FactionsManager>();
    SceneObject::Create("Events").Add<GameEventManager>();
    sectors = &SceneObject::Create("Sectors").Add<SectorManager>();
    SceneObject& quiet = SceneObject::CreateTemplate("QuietBrain");
    quiet.Add<CountingBrain>();
    SceneObject& walker = SceneObject::CreateTemplate("PedestrianBrain");
    auto& pedestrian = walker.Add<PedestrianHumanoidController>();
    pedestrian.ObstacleSensor = &SceneObject::CreateTemplate("Sensor", &walker).Add<DummyNPCSensor>();
    SceneObject& smart = SceneObject::CreateTemplate("SmartBrain");
    smart.Add<SmartHumanoidController>();

    ragdoll = &SceneObject::CreateTemplate("Ragdoll");
    ragdoll->Add<RagdollStatus>();
    SceneObject& metarig = SceneObject::CreateTemplate("metarig", ragdoll);
    SceneObject::CreateTemplate("hips", &metarig).transform.SetLocalPosition({2, 0.95f, 0});

    body = &SceneObject::CreateTemplate("Walker");
    auto& status = body->Add<HumanoidStatusNPC>();
    status.faction = Faction::Civilian;
    status.Ragdoll = ragdoll;
    status.RagdollDestroyTime = 5;
    auto& npc = body->Add<HumanoidNPC>();
    npc.StatusNpc = &status;
    npc.QuietControllerType = NPCControllerType::Simple;
    npc.Controllers = {{NPCControllerType::Simple, &quiet},
                       {NPCControllerType::Pedestrian, &walker},
                       {NPCControllerType::Smart, &smart}};
  }
  HumanoidNPC& Spawn(const Vec3& at = {10, 0, 10}) {
    return *pools->GetFromPool(*body, at, kQuatIdentity)->Get<HumanoidNPC>();
  }
  static HumanoidStatusNPC& Status(HumanoidNPC& npc) { return *npc.Owner().Get<HumanoidStatusNPC>(); }
  int ActiveRagdolls() const {
    int n = 0;
    for (RagdollStatus* r : SceneObject::FindAllOfType<RagdollStatus>(true)) n += r->Owner().ActiveSelf() ? 1 : 0;
    return n;
  }
  PoolManager* pools = nullptr;
  SectorManager* sectors = nullptr;
  SceneObject* body = nullptr;
  SceneObject* ragdoll = nullptr;
};

TEST_F(Npcs, TheShellRunsOneBrainAndSwitchingToTheRunningTypeKeepsIt) {
  HumanoidNPC& npc = Spawn();
  auto* quiet = dynamic_cast<CountingBrain*>(npc.CurrentController());
  ASSERT_NE(quiet, nullptr);
  EXPECT_EQ(quiet->Owner().Parent(), &npc.Owner());
  EXPECT_EQ(npc.ChangeController(NPCControllerType::Simple), quiet);
  EXPECT_EQ(quiet->inits, 1);
  EXPECT_EQ(quiet->deinits, 0);

  auto* smart = npc.ChangeController(NPCControllerType::Smart);
  EXPECT_NE(dynamic_cast<SmartHumanoidController*>(smart), nullptr);
  EXPECT_EQ(quiet->deinits, 1);
  EXPECT_FALSE(pools->IsInUse(quiet->Owner()));  // the old brain is back in its pool

  pools->ReturnToPool(&npc.Owner());
  EXPECT_EQ(npc.CurrentControllerType(), NPCControllerType::None);
  EXPECT_FALSE(pools->IsInUse(smart->Owner()));
}

TEST_F(Npcs, AnUnlinkedBrainTypeThrowsAndLeavesNoBrain) {
  HumanoidNPC& npc = Spawn();
  npc.Controllers.resize(1);
  try {
    npc.ChangeController(NPCControllerType::Smart);
    FAIL() << "no throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Controller type 'Smart' for NPC 'Walker(Clone)' not assigned!");
  }
  EXPECT_EQ(npc.CurrentController(), nullptr);
  EXPECT_EQ(npc.CurrentControllerType(), NPCControllerType::None);
}

TEST_F(Npcs, AnNpcOutsideTheActiveSectorsGoesHomeOnItsSecondSlowTick) {
  Steps(1);
  HumanoidNPC& npc = Spawn({450, 0, 450});  // far corner, away from the camera at the origin
  ASSERT_FALSE(sectors->IsInActiveSector(npc.Owner().transform.Position()));
  Steps(1);  // first tick: the check waits
  EXPECT_TRUE(pools->IsInUse(npc.Owner()));
  Steps(50);
  EXPECT_TRUE(pools->IsInUse(npc.Owner()));
  Steps(1);  // second tick
  EXPECT_FALSE(pools->IsInUse(npc.Owner()));
}

TEST_F(Npcs, AlarmsByFriendsAreIgnoredAndOthersMakeTheNpcFightThem) {
  HumanoidNPC& npc = Spawn();
  SceneObject& cop = SceneObject::Create("Cop");
  auto& copStatus = cop.Add<HitEntity>();
  copStatus.faction = Faction::Police;
  Status(npc).faction = Faction::Police;
  Status(npc).OnStatusAlarm(&copStatus);
  EXPECT_EQ(npc.CurrentControllerType(), NPCControllerType::Simple);

  Status(npc).faction = Faction::Civilian;
  SceneObject& thug = SceneObject::Create("Thug");
  auto& thugStatus = thug.Add<HitEntity>();
  thugStatus.faction = Faction::Player;
  Status(npc).OnStatusAlarm(&thugStatus);
  auto* smart = dynamic_cast<SmartHumanoidController*>(npc.CurrentController());
  ASSERT_NE(smart, nullptr);
  ASSERT_EQ(smart->personalTargets.size(), 1u);
  EXPECT_EQ(smart->personalTargets[0].Get(), &thugStatus);
  EXPECT_TRUE(smart->changeOnDummy);
}

TEST_F(Npcs, ATroubleMakersAlarmStirsTheCowardsAndPoliceInReachButNotTheBrave) {
  SceneObject& hero = SceneObject::Create("Hero");
  auto& heroStatus = hero.Add<HitEntity>();
  heroStatus.faction = Faction::Player;
  EntityManager::Instance().RegisterPlayer(&heroStatus);
  struct Case {
    const char* who;
    Faction faction;
    ActionType kind;
    Vec3 at;
    bool stirred;
  };
  const Case cases[] = {{"coward", Faction::Civilian, ActionType::Coward, {3, 0, 0}, true},
                        {"officer", Faction::Police, ActionType::Agressive, {0, 0, 3}, true},
                        {"brave", Faction::Civilian, ActionType::Agressive, {-3, 0, 0}, false},
                        {"far coward", Faction::Civilian, ActionType::Coward, {0, 0, 9}, false}};
  body->Add<SpecificNPCLinks>();
  std::vector<HumanoidNPC*> npcs;
  for (const Case& c : cases) {
    HumanoidNPC& npc = Spawn(c.at);
    npc.SpecificNpcLinks = npc.Owner().Get<SpecificNPCLinks>();
    npc.SpecificNpcLinks->SmartActionType = c.kind;
    Status(npc).faction = c.faction;
    npcs.push_back(&npc);
  }
  EntityManager::Instance().OverallAlarm(&heroStatus, nullptr, kVec3Zero, 5);
  for (size_t i = 0; i < npcs.size(); ++i)
    EXPECT_EQ(npcs[i]->CurrentControllerType() == NPCControllerType::Smart, cases[i].stirred) << cases[i].who;
}

// A combat brain goes back to its pool with the body it drove; the next body to take it must not inherit the old
// one's grudges, search or a maniac streak the template never had.
TEST_F(Npcs, APooledCombatBrainComesBackCalmWithItsTemplatesCharacter) {
  SceneObject& thug = SceneObject::Create("Thug");
  auto& thugStatus = thug.Add<HitEntity>();
  thugStatus.faction = Faction::Player;
  HumanoidNPC& npc = Spawn();
  Status(npc).OnStatusAlarm(&thugStatus);
  auto* smart = dynamic_cast<SmartHumanoidController*>(npc.CurrentController());
  ASSERT_NE(smart, nullptr);
  ASSERT_FALSE(smart->personalTargets.empty());
  smart->IsManiac = true;  // a guard whose boss turned him loose
  smart->enemyTarget = &thugStatus;
  smart->SearchingStartTime = 1;
  pools->ReturnToPool(&npc.Owner());
  ASSERT_FALSE(pools->IsInUse(smart->Owner()));
  EXPECT_FALSE(smart->IsManiac);
  EXPECT_TRUE(smart->personalTargets.empty());
  EXPECT_EQ(smart->enemyTarget.Get(), nullptr);
  EXPECT_EQ(smart->SearchingStartTime, 0);

  HumanoidNPC& next = Spawn();
  EXPECT_EQ(next.ChangeController(NPCControllerType::Smart), smart) << "the pool hands out the same brain";
  EXPECT_FALSE(smart->IsManiac);
  EXPECT_TRUE(smart->personalTargets.empty());
}

// Whoever a fleeing body runs from, or a wall, may stay in front of it and keep its front sensor blocked frame after
// frame: the veer then settles on the body's side, where the body can turn away, rather than going round and round
// faster than the body can follow.
TEST_F(Npcs, AFrontBlockedFrameAfterFrameVeersToTheBodysSideAndStaysThere) {
  HumanoidNPC& npc = Spawn();  // faces +z
  auto* smart = dynamic_cast<SmartHumanoidController*>(npc.ChangeController(NPCControllerType::Smart));
  ASSERT_NE(smart, nullptr);
  const Vec3 side = npc.Owner().transform.Right();
  const Vec3 away = -npc.Owner().transform.Forward();  // from the one who stands in front
  Vec3 v{0}, before{0};
  for (int frame = 0; frame < 30; ++frame) {
    before = v;
    smart->frontBlocked = true;
    v = smart->CalculateMoveVectorWithObstaclesAvoid(away, true, SmartHumanoidController::RunOutEvadeTime);
    smart->DropSensorStatus();
  }
  EXPECT_LT(Distance(v, before), 0.01f) << "still turning after half a second";
  EXPECT_LT(Distance(v, side), 0.01f);
}

struct ImpactCase {
  const char* name;
  Vec3 relativeVelocity;
  int otherLayer;
  float expected;
};

TEST_F(Npcs, ImpactsCountFromTwelveWithBackAndVehicleFactors) {
  HumanoidNPC& npc = Spawn();  // faces +z
  SceneObject& other = SceneObject::Create("Other");
  // The normal points at the receiver, along the other's motion.
  const ImpactCase cases[] = {
      {"from behind at 6", {0, 0, 6}, 0, 12},      {"head-on at 6", {0, 0, -6}, 0, 0},
      {"head-on at 12", {0, 0, -12}, 0, 12},       {"vehicle from behind at 4", {0, 0, 4}, 13, 14.4f},
      {"vehicle sideways at 6", {6, 0, 0}, 13, 0},
  };
  for (const ImpactCase& c : cases) {
    other.layer = c.otherLayer;
    Collision hit;
    hit.object = &other;
    hit.relativeVelocity = c.relativeVelocity;
    hit.contacts.push_back({.point = Vec3(0), .normal = Normalize(c.relativeVelocity)});
    EXPECT_NEAR(Status(npc).ImpactDamage(hit), c.expected, 1e-4f) << c.name;
  }
}

TEST_F(Npcs, AFatalImpactLeavesExactlyOneCorpse) {
  HumanoidNPC& npc = Spawn();
  Status(npc).Health.Current = 10;
  SceneObject& car = SceneObject::Create("Car");
  Collision hit;
  hit.object = &car;
  hit.relativeVelocity = {0, 0, 20};
  hit.contacts.push_back({.point = Vec3(0), .normal = {0, 0, 1}});
  Status(npc).OnCollisionEnter(hit);
  EXPECT_FALSE(pools->IsInUse(npc.Owner()));
  EXPECT_EQ(ActiveRagdolls(), 1);
  Steps(5 * 50 + 5);  // the corpse goes home after its destroy time
  EXPECT_EQ(ActiveRagdolls(), 0);
}

// Whoever drives the car that runs a person down is the one who hurt him; a car nobody drives and a wall blame no one.
TEST_F(Npcs, AnImpactIsLaidAtTheDoorOfTheStrikingCarsDriver) {
  SceneObject& car = SceneObject::Create("Car");
  auto& vehicle = car.Add<DrivableVehicle>();
  SceneObject& hull = SceneObject::Create("Hull", &car);
  auto& carStatus = hull.Add<VehicleStatus>();
  carStatus.rootDrivableVehicle = vehicle;
  auto& driver = SceneObject::Create("Driver").Add<DriverStatus>();
  driver.faction = Faction::Player;
  SceneObject& wall = SceneObject::Create("Wall");
  struct Case {
    const char* name;
    SceneObject* striker;
    HitEntity* driving;
    HitEntity* blamed;
  };
  const Case cases[] = {{"driven car", &hull, &driver, &driver},
                        {"empty car", &hull, nullptr, nullptr},
                        {"wall", &wall, nullptr, nullptr}};
  for (const Case& c : cases) {
    vehicle.CurrentDriver = c.driving;
    HumanoidNPC& npc = Spawn();
    Status(npc).Ragdollable = false;
    Status(npc).Health.Setup(1000, 1000);
    Collision hit;
    hit.object = c.striker;
    hit.relativeVelocity = {0, 0, 20};
    hit.contacts.push_back({.point = Vec3(0), .normal = {0, 0, 1}});
    Status(npc).OnCollisionEnter(hit);
    EXPECT_LT(Status(npc).Health.Current, 1000) << c.name;
    EXPECT_EQ(Status(npc).LastHitOwner.Get(), c.blamed) << c.name;
    pools->ReturnToPool(&npc.Owner());
  }
}

// A body that cannot get up falls as the death manager's ragdoll for its cause when there is one; a knock-down
// keeps the NPC's own.
TEST_F(Npcs, ADeadBodyFallsAsTheRagdollKeptForItsCause) {
  SceneObject& burnt = SceneObject::CreateTemplate("BurntRagdoll");
  burnt.Add<RagdollStatus>();
  SceneObject::CreateTemplate("Burnt", &burnt);
  SceneObject::Create("Deaths").Add<PlayerDieManager>().RagdolChangers = {{DamageType::Explosion, &burnt}};
  const struct {
    DamageType cause;
    bool canWakeUp;
    bool burnt;
  } cases[] = {{DamageType::Explosion, false, true}, {DamageType::Explosion, true, false}, {DamageType::Bullet, false, false}};
  float x = 10;
  for (const auto& c : cases) {
    HumanoidNPC& npc = Spawn({x += 10, 0, 10});
    Status(npc).LastDamageType = c.cause;
    SceneObject* fallen = Status(npc).ReplaceOnRagdoll(c.canWakeUp);
    ASSERT_NE(fallen, nullptr);
    EXPECT_EQ(fallen->FindChild("Burnt") != nullptr, c.burnt)
        << "cause " << static_cast<int>(c.cause) << ", can wake up " << c.canWakeUp;
  }
}

TEST_F(Npcs, AKnockedDownNpcGetsUpAtItsRagdollsHipsWithTheHealthLeft) {
  HumanoidNPC& npc = Spawn({10, 0, 10});
  Status(npc).Health.Current = 60;
  SceneObject* lying = Status(npc).ReplaceOnRagdoll(true);
  ASSERT_NE(lying, nullptr);
  EXPECT_FALSE(npc.Owner().ActiveSelf());
  EXPECT_EQ(lying->Get<RagdollStatus>()->Health.Current, 60);
  lying->Get<RagdollStatus>()->OnHit(DamageType::Bullet, nullptr, 15, Vec3(0), Vec3(0), 0);
  Steps(60);  // the first rest check after 1 s finds every bone still
  EXPECT_TRUE(npc.Owner().ActiveSelf());
  EXPECT_FALSE(pools->IsInUse(*lying));
  EXPECT_EQ(Status(npc).CurrentRagdoll(), nullptr);
  EXPECT_NEAR(Status(npc).Health.Current, 45, 1e-4f);
  EXPECT_NEAR(npc.Owner().transform.Position().x, 12, 1e-4f);
}

TEST_F(Npcs, ABodySentHomeWhileKnockedDownTakesItsLivingRagdollAlong) {
  HumanoidNPC& npc = Spawn();
  SceneObject* lying = Status(npc).ReplaceOnRagdoll(true);
  ASSERT_NE(lying, nullptr);
  pools->ReturnToPool(&npc.Owner());  // cleared traffic
  EXPECT_FALSE(pools->IsInUse(*lying));
  Steps(120);
  EXPECT_FALSE(npc.Owner().ActiveSelf());  // nothing stood it up inside its pool
  EXPECT_FALSE(Status(npc).Dead);
}

TEST_F(Npcs, AnOldCorpseGoingHomeLeavesTheReusedBodysNewRagdollAlone) {
  HumanoidNPC& npc = Spawn();
  Status(npc).Die(nullptr);
  SceneObject* corpse = nullptr;
  for (RagdollStatus* r : SceneObject::FindAllOfType<RagdollStatus>(true))
    if (r->Owner().ActiveSelf()) corpse = &r->Owner();
  ASSERT_NE(corpse, nullptr);
  HumanoidNPC& again = Spawn();
  ASSERT_EQ(&again, &npc);  // the pool hands the same body out again
  SceneObject* fresh = Status(again).ReplaceOnRagdoll(true);
  ASSERT_NE(fresh, nullptr);
  pools->ReturnToPool(corpse);
  EXPECT_EQ(Status(again).CurrentRagdoll(), fresh);
}

/// Two sidewalk points 20 apart, one walking line; the sidewalk test finds nothing in an empty scene.
class Pedestrians : public Npcs {
 protected:
  void SetUp() override {
    Npcs::SetUp();
    RoadMap map, lanes;
    RoadPoint& a = map.Add();
    RoadPoint& b = map.Add();
    a.Point = {150, 0, 10};
    b.Point = {170, 0, 10};
    a.LineCount = b.LineCount = 1;
    Link(a, b);
    AddRoads(map, b, lanes);
    SceneObject& o = SceneObject::Create("Traffic");
    traffic = &o.Add<TrafficManager>();
    traffic->SerializedMapForPedestrian = RoadMapText::Write(map);
    traffic->SerializedMapForVehicle = RoadMapText::Write(lanes);
    auto& marker = SceneObject::Create("Mix", &o).Add<CivilianWeightObject>();
    marker.Owner().transform.SetPosition({150, 0, 10});
    marker.Distribution.Chances.push_back({body, 1});
    traffic->CiviliansWeightPoints = &o;
    traffic->MaxCountPedestrians = 2;
    Steps(2 * 50 + 2);
  }
  /// Lays more sidewalks from `corner`, the east end of the walking lines, and the vehicle lanes; none here.
  virtual void AddRoads(RoadMap&, RoadPoint&, RoadMap&) {}
  static void Link(RoadPoint& a, RoadPoint& b) {
    a.RoadLinks.push_back({&b, 0});
    b.RoadLinks.push_back({&a, 0});
  }
  /// Something that may move off: a body, as people and vehicles have.
  static BoxCollider& Movable(const char* name) {
    SceneObject& o = SceneObject::Create(name);
    o.Add<Rigidbody>().SetKinematic(true);
    return o.Add<BoxCollider>();
  }
  /// Blocks the walker's sensor for `seconds`.
  void BlockFor(PedestrianHumanoidController& walker, float seconds) {
    BoxCollider& box = Movable("Blocker");
    for (int i = 0; i < seconds * 50; ++i) {
      walker.ObstacleSensor->OnTriggerStay(box);
      Steps(1);
    }
  }
  /// The first walker out, with no second to follow it; none when it did not come out as a pedestrian.
  PedestrianHumanoidController* OnlyWalker() {
    Steps(1);
    if (traffic->spawnedNpcs.size() != 1) return nullptr;
    traffic->MaxCountPedestrians = 1;
    return dynamic_cast<PedestrianHumanoidController*>(traffic->spawnedNpcs[0]->CurrentController());
  }
  TrafficManager* traffic = nullptr;
};

TEST_F(Pedestrians, SpawnOnePerSecondBeyondTheSectorSizeUpToTheCapAndWalk) {
  ASSERT_TRUE(traffic->Awaked());
  Steps(1);
  ASSERT_EQ(traffic->spawnedNpcs.size(), 1u);
  Steps(50);
  ASSERT_EQ(traffic->spawnedNpcs.size(), 2u);
  Steps(5);
  for (const auto& npc : traffic->spawnedNpcs) {
    EXPECT_GT(Distance(npc->Owner().transform.Position(), Vec3(0)), 100.0f);
    EXPECT_EQ(npc->QuietControllerType, NPCControllerType::Pedestrian);
    auto* walker = dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController());
    ASSERT_NE(walker, nullptr);
    // Nothing drives the animation here, so they walk on the spot, until they give that up as standing.
    EXPECT_TRUE(walker->IsMoving());
  }
  Steps(145);
  EXPECT_EQ(traffic->spawnedNpcs.size(), 2u);
  EXPECT_EQ(traffic->currentPedestrianCount, 2);
  traffic->AllowSpawnTraffic(false);
  EXPECT_TRUE(traffic->spawnedNpcs.empty());
  EXPECT_EQ(traffic->currentPedestrianCount, 0);
  Steps(100);
  EXPECT_TRUE(traffic->spawnedNpcs.empty());
}

TEST_F(Pedestrians, ANewWalkerKeepsItsFirstEdgeAndABlockedOneTurnsBackAfterFourSeconds) {
  PedestrianHumanoidController* walker = OnlyWalker();
  ASSERT_NE(walker, nullptr);
  RoadPoint* from = walker->FromPoint();
  RoadPoint* to = walker->ToPoint();
  Steps(30);
  EXPECT_EQ(walker->FromPoint(), from);  // not yet arrived: no new edge
  EXPECT_EQ(walker->ToPoint(), to);
  BoxCollider& box = Movable("ParkedCar");
  for (int i = 0; i < 4 * 50 + 30; ++i) {
    walker->ObstacleSensor->OnTriggerStay(box);
    Steps(1);
  }
  EXPECT_EQ(walker->FromPoint(), to);  // turned back along its edge
  EXPECT_EQ(walker->ToPoint(), from);
}

TEST_F(Pedestrians, AWalkerGettingOnKeepsItsWayAndOneWalkingOnTheSpotTurnsBackAfterFourSeconds) {
  PedestrianHumanoidController* walker = OnlyWalker();
  ASSERT_NE(walker, nullptr);
  Transform& body = traffic->spawnedNpcs[0]->Owner().transform;
  RoadPoint* from = walker->FromPoint();
  RoadPoint* to = walker->ToPoint();
  constexpr float kStroll = 0.8f;  // m/s, slower than any walker
  constexpr float kWalkedSeconds = 5;
  ASSERT_GT(Distance(body.Position(), walker->MovePoint), kStroll * kWalkedSeconds + walker->StoppingDistance + 1);
  // Moved along as its walk would carry it, it keeps to its edge, nothing in its sensor.
  for (int i = 0; i < kWalkedSeconds * 50; ++i) {
    body.SetPosition(body.Position() + Normalize(walker->MovePoint - body.Position()) * (kStroll * 0.02f));
    Steps(1);
  }
  ASSERT_TRUE(walker->IsMoving());
  EXPECT_EQ(walker->FromPoint(), from);
  EXPECT_EQ(walker->ToPoint(), to);
  // Pressed against a kerb it cannot climb, it plays its walk on the spot with nothing sensed: that is standing.
  for (int i = 0; i < 4 * 50 + 30; ++i) Steps(1);
  EXPECT_TRUE(walker->ObstacleSensor->CanMove());
  EXPECT_EQ(walker->FromPoint(), to);
  EXPECT_EQ(walker->ToPoint(), from);
}

// Blocked again before it reaches either end, a walker that turned back is boxed in: rather than pace between the two
// for ever, it steps aside and goes on to its line's end.
TEST_F(Pedestrians, ABoxedInWalkerStepsAsideAndGoesOnRatherThanPace) {
  PedestrianHumanoidController* walker = OnlyWalker();
  ASSERT_NE(walker, nullptr);
  Transform& body = traffic->spawnedNpcs[0]->Owner().transform;
  RoadPoint* to = walker->ToPoint();
  BlockFor(*walker, 4.6f);
  ASSERT_EQ(walker->FromPoint(), to) << "the first block turns it back";
  const Vec3 lineEnd = walker->MovePoint;
  BlockFor(*walker, 4.6f);
  EXPECT_EQ(walker->FromPoint(), to) << "turned back again, between the two it would pace";
  ASSERT_TRUE(walker->SteppingAside());
  const Vec3 aside = walker->MovePoint - body.Position();
  EXPECT_NEAR(Length(Vec3(aside.x, 0, aside.z)), PedestrianHumanoidController::kSideStep + walker->StoppingDistance,
              0.05f);
  EXPECT_LT(std::abs(Dot(Normalize(aside), Normalize(lineEnd - body.Position()))), 0.2f) << "a step to the side";
  body.SetPosition(walker->MovePoint);
  Steps(80);  // its sensor clears a second after the last touch
  EXPECT_FALSE(walker->SteppingAside());
  EXPECT_NEAR(Distance(walker->MovePoint, lineEnd), 0, 1e-4f) << "on to its line's end";
}

// A lamp post in its way will not move off: the walker steps aside from it at once and walks on, once per way, rather
// than stand before it (or press against it) until it gives up and turns back.
TEST_F(Pedestrians, AWalkerGoesRoundAFixedPostAtOnceWithoutStanding) {
  PedestrianHumanoidController* walker = OnlyWalker();
  ASSERT_NE(walker, nullptr);
  Transform& body = traffic->spawnedNpcs[0]->Owner().transform;
  RoadPoint* to = walker->ToPoint();
  Steps(30);
  const Vec3 lineEnd = walker->MovePoint;
  auto& post = SceneObject::Create("LampPost").Add<BoxCollider>();
  walker->ObstacleSensor->OnTriggerStay(post);
  Steps(1);
  ASSERT_TRUE(walker->SteppingAside()) << "it goes round at once";
  const Vec3 aside = walker->MovePoint - body.Position();
  EXPECT_LT(std::abs(Dot(Normalize(aside), Normalize(lineEnd - body.Position()))), 0.2f) << "a step to the side";
  const Vec3 spot = walker->MovePoint;
  // The post stays in its box while it turns away: it neither stands nor steps again.
  for (int i = 0; i < 2 * 50; ++i) {
    walker->ObstacleSensor->OnTriggerStay(post);
    Steps(1);
    ASSERT_TRUE(walker->IsMoving()) << i;
  }
  EXPECT_EQ(walker->MovePoint, spot);
  EXPECT_EQ(walker->ToPoint(), to) << "no turning back";
  // Where it stops beside the post, it makes on for its line.
  body.SetPosition(spot - Normalize(Vec3(aside.x, 0, aside.z)) * walker->StoppingDistance);
  Steps(30);
  EXPECT_NE(walker->MovePoint, spot);
  EXPECT_NEAR(walker->MovePoint.z, 10, 0.5f) << "back on its walking line";
  EXPECT_EQ(walker->ToPoint(), to);
}

// Its side step keeps to the pavement, which reaches a metre beyond the walking lines (here along z = 10): beside
// the kerb it steps inwards.
TEST_F(Pedestrians, ABoxedInWalkerStepsAsideOnlyOntoThePavement) {
  struct Case {
    float across;  // from the middle of its edge's walking lines
    int side;      // the sign of the side step across the lines
  };
  PedestrianHumanoidController* walker = OnlyWalker();
  ASSERT_NE(walker, nullptr);
  Transform& body = traffic->spawnedNpcs[0]->Owner().transform;
  RoadPoint* from = walker->FromPoint();
  RoadPoint* to = walker->ToPoint();
  for (const Case c : {Case{0.5f, -1}, Case{-0.5f, 1}}) {
    SCOPED_TRACE(c.across);
    walker->InitPedestrianPath(from, to, 1);
    body.SetPosition({160, 0, 10 + c.across});
    BlockFor(*walker, 2 * 4.6f);
    ASSERT_TRUE(walker->SteppingAside());
    const float step = walker->MovePoint.z - body.Position().z;
    EXPECT_NEAR(step, c.side * (PedestrianHumanoidController::kSideStep + walker->StoppingDistance), 0.1f);
  }
}

// Out in the road, three metres off its lines, a walker makes for the nearest point of its line rather than walk
// down the road to the line's end; blocked there, and again once it turned back, it steps aside in the road to get
// round, where from the pavement it would not: it no longer paces to and fro between the two. Past the obstacle it
// makes for its line again.
TEST_F(Pedestrians, AWalkerOutInTheRoadMakesForItsLineAndGetsRoundRatherThanPace) {
  PedestrianHumanoidController* walker = OnlyWalker();
  ASSERT_NE(walker, nullptr);
  Transform& body = traffic->spawnedNpcs[0]->Owner().transform;
  RoadPoint* from = walker->FromPoint();
  RoadPoint* to = walker->ToPoint();
  body.SetPosition({160, 0, 13});
  walker->InitPedestrianPath(from, to, 1);
  EXPECT_TRUE(walker->SteppingAside());
  EXPECT_NEAR(walker->MovePoint.x, 160, 0.01f) << "straight back to its line";
  EXPECT_NEAR(walker->MovePoint.z, 10, 0.5f);
  BlockFor(*walker, 4.6f);
  ASSERT_EQ(walker->FromPoint(), to) << "the first block turns it back";
  BlockFor(*walker, 4.6f);
  EXPECT_EQ(walker->FromPoint(), to) << "turned back again, between the two it would pace";
  ASSERT_TRUE(walker->SteppingAside());
  body.SetPosition(walker->MovePoint);
  Steps(80);  // its sensor clears a second after the last touch
  EXPECT_TRUE(walker->SteppingAside()) << "past what blocked it, it makes for its line again";
  EXPECT_NEAR(walker->MovePoint.x, body.Position().x, 0.01f) << "not on down the road";
  EXPECT_NEAR(walker->MovePoint.z, 10, 0.5f);
}

/// A crossing leads north from the east end of the walking lines over a road that runs east and west.
class PedestriansByACrossing : public Pedestrians {
 protected:
  void AddRoads(RoadMap& sidewalks, RoadPoint& corner, RoadMap& lanes) override {
    RoadPoint& across = sidewalks.Add();
    across.Point = {170, 0, 30};
    across.LineCount = 1;
    Link(corner, across);
    RoadPoint& west = lanes.Add();
    RoadPoint& east = lanes.Add();
    west.Point = {160, 0, 20};
    east.Point = {190, 0, 20};
    west.LineCount = east.LineCount = 1;
    Link(west, east);
  }
};

// A crossing's strip is road, not pavement: a walker boxed in a metre short of the corner, with its right towards
// the road, steps aside to its left onto the pavement rather than out onto the crossing.
TEST_F(PedestriansByACrossing, ABoxedInWalkerByTheCornerStepsOntoThePavementNotTheCrossing) {
  PedestrianHumanoidController* walker = OnlyWalker();
  ASSERT_NE(walker, nullptr);
  Transform& body = traffic->spawnedNpcs[0]->Owner().transform;
  RoadPoint* west = traffic->FindClosestPedestrianPoint({150, 0, 10});
  RoadPoint* corner = traffic->FindClosestPedestrianPoint({170, 0, 10});
  RoadPoint* across = traffic->FindClosestPedestrianPoint({170, 0, 30});
  ASSERT_TRUE(west && corner && across);
  EXPECT_TRUE(traffic->CrossesRoad(*corner, *across));
  EXPECT_FALSE(traffic->CrossesRoad(*west, *corner));
  body.SetPosition({169, 0, 11.2f});
  walker->InitPedestrianPath(west, corner, 1);
  BlockFor(*walker, 2 * 4.6f);
  ASSERT_EQ(walker->FromPoint(), corner) << "turned back westwards";
  ASSERT_TRUE(walker->SteppingAside());
  EXPECT_LT(walker->MovePoint.z, body.Position().z - PedestrianHumanoidController::kSideStep);
}

}  // namespace
}  // namespace bay
