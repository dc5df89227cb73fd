#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "../platform/physics/physics_fixture.h"
#include "../runtime/test_preferences.h"
#include "content/player/hero_template.h"
#include "content/layers.h"
#include "platform/core/random.h"
#include "content/vehicles/car_templates.h"
#include "population/factions/factions_manager.h"
#include "population/traffic/traffic_driver.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/drivable/drivable_car.h"

namespace bay {
namespace {

/// A straight two-way road along +z over a flat track, one lane each way, and a traffic driver on a saloon.
class TrafficDriving : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    ApplyContentLayers();
    for (int z = -2; z < 12; ++z) StaticBox("Track", Vec3(0, -0.5f, (float(z) + 0.5f) * 50), Vec3(50, 1, 50));
    manager = &SceneObject::Create("Traffic").Add<TrafficManager>();
    manager->CancelInvoke();  // no maps to load: the lanes come from the points below
    a = &manager->roadPointsList.Add();
    b = &manager->roadPointsList.Add();
    a->Point = {0, 0, 0};
    b->Point = {0, 0, 500};
    a->LineCount = b->LineCount = 1;
    a->RoadLinks.push_back({b, 0.5f});
    b->RoadLinks.push_back({a, 0.5f});
  }

  TrafficDriver& Drive(RoadPoint& limitPoint, float speedLimit = RoadPoint::kNoSpeedLimit) {
    limitPoint.SpeedLimit = speedLimit;
    kit = BuildCarKit();
    Vec3 start, end;
    manager->CalcTargetPoint(*a, *b, 1, start, end);
    car = &Instantiate(BuildCar(kit, CityCars().front()), start, kQuatIdentity).Get<DrivableCar>()->Owner();
    car->Get<DrivableVehicle>()->ChangeSubstrate(false);
    SceneObject& driverObject = SceneObject::Create("Driver", car);
    driverObject.layer = layers::kTrafficSensor;
    auto& collider = driverObject.Add<BoxCollider>(Vec3(1.6f, 1, TrafficDriver::MinTriggerSize));
    collider.SetTrigger(true);
    TrafficDriver& driver = driverObject.Add<TrafficDriver>();
    driver.trigger = &collider;
    driver.ignore4RoadBlock = 0;
    auto* vehicle = car->Get<DrivableVehicle>();
    driver.Init(*car->Get<Rigidbody>(), &vehicle->VehiclePoints.TrafficDriverPosition->transform, *a, *b, 1);
    return driver;
  }
  void Run(float seconds) { Steps(static_cast<int>(seconds / Time::FixedDelta())); }
  Vec3 CarAt() const { return car->transform.Position(); }
  float Speed() const { return car->Get<Rigidbody>()->Velocity().z; }

  TrafficManager* manager = nullptr;
  RoadPoint* a = nullptr;
  RoadPoint* b = nullptr;
  SceneObject* car = nullptr;
  CarKit kit;
};

TEST_F(TrafficDriving, KeepsItsLaneAtItsCruiseSpeedAndSlowsForTheLimitAhead) {
  TrafficDriver& driver = Drive(*b, 30);
  // The start-speed watch sees nobody ahead: after a second the car rolls at its cruise speed along the lane.
  EXPECT_GE(driver.cruiseVel, 120 * 0.2f);
  EXPECT_LE(driver.cruiseVel, 120 * 0.39f + 0.01f);
  Run(1.1f);
  EXPECT_NEAR(Speed(), driver.cruiseVel / 3.6f, 1.5f);
  Run(6);
  const float laneX = driver.startLine.x;
  EXPECT_NEAR(CarAt().x, laneX, 0.5f);
  EXPECT_NEAR(Speed(), driver.cruiseVel / 3.6f, 1.5f);
  EXPECT_GT(laneX, 0) << "traffic keeps right";
  // Within 30 of the point its limit applies, beyond it the cruise speed.
  car->transform.SetPosition(Vec3(laneX, CarAt().y, 500 - 40));
  EXPECT_FLOAT_EQ(driver.CurrentCruiseSpeed(), driver.cruiseVel / 3.6f);
  car->transform.SetPosition(Vec3(laneX, CarAt().y, 500 - 29));
  EXPECT_FLOAT_EQ(driver.CurrentCruiseSpeed(), std::min(driver.cruiseVel, 30.f) / 3.6f);
}

TEST_F(TrafficDriving, StopsAtARedLightsBoxAndPullsAwayOnceItIsOff) {
  TrafficDriver& driver = Drive(*b);
  Run(3);
  const float z = CarAt().z + 40;
  SceneObject& stop = SceneObject::Create("StopBox");
  stop.layer = layers::kTrafficPseudoObstacles;
  stop.transform.SetPosition(Vec3(driver.startLine.x, 1, z));
  stop.Add<BoxCollider>(Vec3(3, 2, 2)).SetTrigger(true);
  Run(10);
  EXPECT_TRUE(driver.roadBlocked);
  EXPECT_LT(std::fabs(Speed()), 0.3f);
  EXPECT_LT(CarAt().z, z) << "ran the red light";
  EXPECT_GT(CarAt().z, z - 15) << "stopped far short";
  // Held up for more than 6 s, it has honked and drawn its next wait.
  EXPECT_GT(driver.klaxonTimeout, 0);
  EXPECT_LT(driver.klaxonTimeout, TrafficDriver::kKlaxonMax);
  stop.SetActive(false);
  Run(0.5f);
  EXPECT_FALSE(driver.roadBlocked);
  Run(4);
  EXPECT_GT(CarAt().z, z + 2);
  // A stop box over another street's lanes, met by the box ahead in the middle of a turn, holds nobody here.
  SceneObject& across = SceneObject::Create("StopBox");
  across.layer = layers::kTrafficPseudoObstacles;
  across.transform.SetPosition(Vec3(driver.startLine.x + 4.5f, 1, CarAt().z + 3));
  Collider& acrossBox = across.Add<BoxCollider>(Vec3(3, 2, 2));
  acrossBox.SetTrigger(true);
  driver.OnTriggerStay(acrossBox);
  EXPECT_FALSE(driver.roadBlocked) << "stopped for a red light of another street";
  // Nor does one that the lane runs into from the side, as a turn's lane through a crossing meets the box of the
  // street it leaves or crosses.
  across.transform.SetPositionAndRotation(Vec3(driver.startLine.x, 1, CarAt().z + 3), QuatFromEuler(Vec3(0, 90, 0)));
  driver.OnTriggerStay(acrossBox);
  EXPECT_FALSE(driver.roadBlocked) << "stopped for the red light of the way across";
}

TEST_F(TrafficDriving, AnIgnoredColliderNeitherBlocksNorReleasesTheRoad) {
  TrafficDriver& driver = Drive(*b);
  driver.ignore4RoadBlock = static_cast<int32_t>(layers::Mask({layers::kSmallDynamic}));
  SceneObject& prop = SceneObject::Create("Prop");
  prop.layer = layers::kSmallDynamic;
  Collider& propCollider = prop.Add<BoxCollider>();
  SceneObject& person = SceneObject::Create("Person");
  person.layer = layers::kCharacter;
  Collider& personCollider = person.Add<BoxCollider>();
  driver.OnTriggerStay(propCollider);
  EXPECT_FALSE(driver.roadBlocked);
  driver.OnTriggerStay(personCollider);
  driver.OnTriggerStay(propCollider);
  EXPECT_TRUE(driver.roadBlocked);
  driver.OnTriggerExit(propCollider);
  EXPECT_TRUE(driver.roadBlocked);
  driver.OnTriggerExit(personCollider);
  EXPECT_FALSE(driver.roadBlocked);
}

/// A crossing of two streets of one lane each way, met from the south: the way on is east, west or north, as the
/// road map's random pick falls. A car turns through it as a driver does: it keeps to its own half of the street it
/// leaves and of the one it takes, and stays on the carriageway, never over the kerbs of the corner.
TEST_F(TrafficDriving, TurnsAtACrossingIntoItsOwnLaneWithoutCuttingTheCornerOrSwingingWide) {
  StaticBox("Cross street", Vec3(0, -0.5f, 100), Vec3(200, 1, 50));
  RoadPoint& crossing = *b;
  crossing.Point = {0, 0, 100};
  crossing.SpeedLimit = 20;
  RoadPoint& north = manager->roadPointsList.Add();
  RoadPoint& east = manager->roadPointsList.Add();
  RoadPoint& west = manager->roadPointsList.Add();
  north.Point = {0, 0, 200};
  east.Point = {80, 0, 100};
  west.Point = {-80, 0, 100};
  a->Point = {0, 0, 40};
  for (RoadPoint* arm : {&north, &east, &west}) {
    arm->LineCount = 1;
    crossing.RoadLinks.push_back({arm, 0.5f});
    arm->RoadLinks.push_back({&crossing, 0.5f});
  }
  constexpr float kHalfStreet = 3.5f;  // lane and spacer: the kerb stands here from the centre line
  constexpr float kCarHalfWidth = 0.9f;
  std::set<std::string> seen;
  for (uint64_t seed = 1; seed <= 12 && seen.size() < 3; ++seed) {
    Random::Shared().Seed(seed);
    TrafficDriver& driver = Drive(crossing, 20);
    std::string way;
    float worstOffLane = 0, worstKerb = -1e9f, worstWrongSide = -1e9f;
    for (int step = 0; step < 1200 && way.empty(); ++step) {
      Run(0.02f);
      const Vec3 at = CarAt();
      const Vec3 lane = driver.target - driver.startLine;
      if (Length(lane) > 1e-3f)
        worstOffLane = std::max(worstOffLane, Length(Cross(lane, driver.target - at)) / Length(lane));
      // How far the car's side stands past the nearer street's kerb: over the corner's pavement when positive.
      worstKerb = std::max(worstKerb, std::min(std::fabs(at.x), std::fabs(at.z - 100)) + kCarHalfWidth - kHalfStreet);
      // On the way in and on the way out, the car's centre stays right of the centre line.
      if (at.z < 100 - kHalfStreet - 1) worstWrongSide = std::max(worstWrongSide, -at.x);
      if (at.x > kHalfStreet + 1) worstWrongSide = std::max(worstWrongSide, at.z - 100);
      if (at.x < -kHalfStreet - 1) worstWrongSide = std::max(worstWrongSide, 100 - at.z);
      if (at.z > 100 + kHalfStreet + 1) worstWrongSide = std::max(worstWrongSide, -at.x);
      if (at.x > 25) way = "east";
      if (at.x < -25) way = "west";
      if (at.z > 125) way = "north";
    }
    SCOPED_TRACE(way.empty() ? "stuck" : way);
    ASSERT_FALSE(way.empty()) << "never got through the crossing";
    seen.insert(way);
    EXPECT_LT(worstOffLane, 1.5f) << "off its lane";
    EXPECT_LT(worstKerb, 0.3f) << "over the kerb at the corner";
    EXPECT_LT(worstWrongSide, -0.3f) << "over the centre line";
    SceneObject::Destroy(*car);
    Run(0.1f);
  }
  EXPECT_EQ(seen.size(), 3u) << "not every way on was taken";
}

/// Two lanes each way along +z, for the rules between cars: who drives on when cars hold each other up, and the
/// swerve round a car parked in the lane.
class TrafficBetweenCars : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    ApplyContentLayers();
    for (int z = -2; z < 6; ++z) StaticBox("Track", Vec3(0, -0.5f, (float(z) + 0.5f) * 50), Vec3(50, 1, 50));
    manager = &SceneObject::Create("Traffic").Add<TrafficManager>();
    manager->CancelInvoke();
    a = &manager->roadPointsList.Add();
    b = &manager->roadPointsList.Add();
    a->Point = {0, 0, 0};
    b->Point = {0, 0, 300};
    a->RoadLinks.push_back({b, 0.5f});
    b->RoadLinks.push_back({a, 0.5f});
    kit = BuildCarKit();
  }
  void Lanes(int count) { a->LineCount = b->LineCount = count; }
  Vec3 LaneAt(int line, float z) const {
    Vec3 start, end;
    manager->CalcTargetPoint(*a, *b, line, start, end);
    return Vec3(start.x, 0, z);
  }
  SceneObject& Car(const Vec3& at, const Quat& facing = kQuatIdentity) {
    SceneObject& car = Instantiate(BuildCar(kit, CityCars().front()), at, facing).Get<DrivableCar>()->Owner();
    car.Get<DrivableVehicle>()->ChangeSubstrate(false);
    return car;
  }
  TrafficDriver& Drive(SceneObject& car, int line) {
    SceneObject& driverObject = SceneObject::Create("Driver", &car);
    driverObject.layer = layers::kTrafficSensor;
    auto& collider = driverObject.Add<BoxCollider>(Vec3(1.6f, 1, TrafficDriver::MinTriggerSize));
    collider.SetTrigger(true);
    TrafficDriver& driver = driverObject.Add<TrafficDriver>();
    driver.trigger = &collider;
    driver.ignore4RoadBlock = 0;
    auto* vehicle = car.Get<DrivableVehicle>();
    driver.Init(*car.Get<Rigidbody>(), &vehicle->VehiclePoints.TrafficDriverPosition->transform, *a, *b, line);
    return driver;
  }
  void Run(float seconds) { Steps(static_cast<int>(seconds / Time::FixedDelta())); }

  TrafficManager* manager = nullptr;
  RoadPoint* a = nullptr;
  RoadPoint* b = nullptr;
  CarKit kit;
};

TEST_F(TrafficBetweenCars, ARingOfCarsHoldingEachOtherUpOpensAtTheCarThatStartedFirst) {
  // Cars at a junction whose boxes each hold the next car's body, round in a ring, as in a four-way stand-off.
  Lanes(1);
  for (int ringSize : {2, 3, 4}) {
    SCOPED_TRACE(ringSize);
    std::vector<TrafficDriver*> drivers;
    std::vector<Collider*> bodies;
    for (int k = 0; k < ringSize; ++k) {
      SceneObject& car = Car(Vec3(-40.f + 10 * k, 0.5f, 100.f + 30 * ringSize));
      drivers.push_back(&Drive(car, 1));
      drivers.back()->initTime = 10 + ((k + 1) % ringSize);  // the last car started first
      bodies.push_back(car.GetInChildren<BoxCollider>());
    }
    // Two rounds of contact reports: in the first the ring closes, in the second its first car sees it.
    for (int round = 0; round < 2; ++round)
      for (int k = 0; k < ringSize; ++k) drivers[k]->OnTriggerStay(*bodies[(k + 1) % ringSize]);
    for (int k = 0; k < ringSize; ++k) EXPECT_EQ(drivers[k]->roadBlocked, k != ringSize - 1) << k;
    // The car in its way backs off to make room; the others only wait.
    for (int k = 0; k < ringSize - 1; ++k) EXPECT_EQ(drivers[k]->CurrentCruiseSpeed() < 0, k == 0) << k;
    // Backing off takes that car's box off the car ahead of it: the ring is gone from sight, yet the first car
    // keeps going and the other keeps making room for it.
    drivers[0]->OnTriggerExit(*bodies[1]);
    drivers[ringSize - 1]->OnTriggerStay(*bodies[0]);
    EXPECT_FALSE(drivers[ringSize - 1]->roadBlocked);
    EXPECT_LT(drivers[0]->CurrentCruiseSpeed(), 0);
    // A queue that is no ring (the car in front waits at a light) keeps everyone waiting.
    drivers[ringSize - 1]->OnTriggerExit(*bodies[0]);
    SceneObject& stop = SceneObject::Create("StopBox");
    stop.layer = layers::kTrafficPseudoObstacles;
    drivers[ringSize - 1]->OnTriggerStay(stop.Add<BoxCollider>());
    for (int k = 0; k < ringSize - 1; ++k) drivers[k]->OnTriggerStay(*bodies[k + 1]);
    for (int k = 0; k < ringSize; ++k) EXPECT_TRUE(drivers[k]->roadBlocked) << k;
  }
}

// A car nobody drives stands in the lane. On a road of two lanes each way the traffic car passes it in the next
// lane; on one of one lane each way it goes round over the centre line and back, but only while nothing stands or
// comes on the other way's side ahead: then it waits behind.
TEST_F(TrafficBetweenCars, ACarParkedInTheLaneIsPassedInTheNextLaneOrOverTheCentreLineWhenTheOtherWayIsClear) {
  struct Case {
    int lanes;
    bool otherWayTaken;
    bool passes;
  };
  for (Case c : {Case{2, false, true}, Case{1, false, true}, Case{1, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.lanes << " lanes, other way taken " << c.otherWayTaken);
    Lanes(c.lanes);
    const float parkedZ = 70;
    SceneObject& parked = Car(LaneAt(c.lanes, parkedZ) + Vec3(0, 0.5f, 0));
    // The other way's lane, seen from this one's geometry, lies across the centre line.
    Vec3 otherStart, otherEnd;
    manager->CalcTargetPoint(*b, *a, 1, otherStart, otherEnd);
    SceneObject* oncoming =
        c.otherWayTaken ? &Car(Vec3(otherStart.x, 1, parkedZ + 15), QuatFromEuler(Vec3(0, 180, 0))) : nullptr;
    SceneObject& car = Car(LaneAt(c.lanes, 10) + Vec3(0, 0.5f, 0));
    TrafficDriver& driver = Drive(car, c.lanes);
    Run(1.1f);
    const Vec3 parkedAt = parked.transform.Position();
    Run(20);
    if (c.passes) {
      EXPECT_GT(car.transform.Position().z, parkedZ + 10) << "never got past the parked car";
      EXPECT_EQ(driver.line, 1);
      EXPECT_NEAR(car.transform.Position().x, LaneAt(1, 0).x, 0.6f) << "not back in the lane";
      EXPECT_LT(Distance(parked.transform.Position(), parkedAt), 0.3f) << "pushed the parked car aside";
    } else {
      EXPECT_LT(car.transform.Position().z, parkedZ - 3) << "drove into the parked car";
      EXPECT_TRUE(driver.roadBlocked);
      EXPECT_EQ(driver.line, 1);
    }
    if (oncoming) SceneObject::DestroyImmediate(*oncoming);
    SceneObject::DestroyImmediate(parked);
    SceneObject::DestroyImmediate(car);
  }
}

// Cars that waited behind a parked car for the other way to clear stand nose to tail: the first has to back off a
// little to steer round, and the ones behind it make that room, so the whole queue gets round in turn without
// touching the parked car.
TEST_F(TrafficBetweenCars, AQueueWaitingBehindAParkedCarGetsRoundItOnceTheOtherWayClears) {
  Lanes(1);
  const float parkedZ = 60;
  // Each seed draws other cruise speeds, so the queue closes up differently.
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Random::Shared().Seed(seed);
    SceneObject& parked = Car(LaneAt(1, parkedZ) + Vec3(0, 0.5f, 0));
    Vec3 otherStart, otherEnd;
    manager->CalcTargetPoint(*b, *a, 1, otherStart, otherEnd);
    SceneObject& oncoming = Car(Vec3(otherStart.x, 1, parkedZ + 15), QuatFromEuler(Vec3(0, 180, 0)));
    std::vector<SceneObject*> queue;
    std::vector<TrafficDriver*> drivers;
    for (float z : {35.f, 25.f, 15.f}) {
      queue.push_back(&Car(LaneAt(1, z) + Vec3(0, 0.5f, 0)));
      drivers.push_back(&Drive(*queue.back(), 1));
    }
    Run(15);
    for (SceneObject* car : queue) EXPECT_LT(car->transform.Position().z, parkedZ - 3) << "drove into the parked car";
    EXPECT_TRUE(drivers[0]->roadBlocked);
    const Vec3 parkedAt = parked.transform.Position();
    SceneObject::DestroyImmediate(oncoming);
    Run(60);
    for (size_t k = 0; k < queue.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_GT(queue[k]->transform.Position().z, parkedZ + 8) << "still behind the parked car";
      EXPECT_EQ(drivers[k]->line, 1);
    }
    EXPECT_LT(Distance(parked.transform.Position(), parkedAt), 0.3f) << "pushed the parked car aside";
    for (SceneObject* car : queue) SceneObject::DestroyImmediate(*car);
    SceneObject::DestroyImmediate(parked);
  }
}

// A car that passed a standing car keeps looking through it for a while. That holds only while the standing car
// lies beside its way: one that stands askew across the lane before its nose (as one left in a crossing, met again
// after a turn) holds it up, and it backs off rather than push it along; one beside the lane is still driven past.
TEST_F(TrafficBetweenCars, ACarBeingPassedIsLookedThroughOnlyWhileItStandsBesideTheWayNeverBeforeTheNose) {
  struct Case {
    float offLane;  ///< The standing car's centre from the lane line, towards the kerb (m).
    float yaw;      ///< Its heading from the lane's (degrees).
    bool drivesPast;
  };
  Lanes(1);
  for (Case c : {Case{2, 60, false}, Case{3.2f, 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.offLane << " m off the lane");
    const float standingZ = 30;
    SceneObject& standing = Car(LaneAt(1, standingZ) + Vec3(c.offLane, 0.5f, 0), QuatFromEuler(Vec3(0, c.yaw, 0)));
    SceneObject& car = Car(LaneAt(1, 10) + Vec3(0, 0.5f, 0));
    TrafficDriver& driver = Drive(car, 1);
    Run(1.1f);
    const Vec3 standingAt = standing.transform.Position();
    // As the car that began to pass it on the edge before.
    driver.passing = standing.Get<DrivableVehicle>();
    driver.passingLeft = TrafficDriver::kPassingTime;
    Run(TrafficDriver::kPassingTime + 4);
    EXPECT_LT(Distance(standing.transform.Position(), standingAt), 0.3f) << "pushed the standing car along";
    if (c.drivesPast) {
      EXPECT_GT(car.transform.Position().z, standingZ + 10) << "held up by a car beside its way";
    } else {
      EXPECT_LT(car.transform.Position().z, standingZ - 2.5f) << "ran into the car before its nose";
      EXPECT_TRUE(driver.roadBlocked);
    }
    SceneObject::DestroyImmediate(standing);
    SceneObject::DestroyImmediate(car);
  }
}

/// The traffic manager's police check over the player's police relation.
class PoliceCheck : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    prefs = std::make_unique<TestPreferences>();
    SceneObject& o = SceneObject::Create("Factions");
    o.SetActive(false);
    factions = &o.Add<FactionsManager>();
    factions->PlayerDefaultRelations = {std::make_shared<PlayerRelations>(PlayerRelations{Faction::Police, 0})};
    o.SetActive(true);
    manager = &SceneObject::Create("Traffic").Add<TrafficManager>();
    manager->CancelInvoke();
    manager->MaxCountVehicles = manager->MaxCountPedestrians = 3;
  }
  void TearDown() override {
    PhysicsFixture::TearDown();
    prefs.reset();
  }
  void Police(float value) { factions->FindPlayerRelations(Faction::Police).RelationValue = value; }
  std::unique_ptr<TestPreferences> prefs;
  FactionsManager* factions = nullptr;
  TrafficManager* manager = nullptr;
};

TEST_F(PoliceCheck, StarsFollowTheRelationAndCapsFollowTheLastStars) {
  Steps(60);  // past the cooldown since the start
  struct Case {
    float relation;
    bool due;
    int stars;
  };
  for (Case c : {Case{-1.9f, false, 0}, Case{-2, true, 1}, Case{-10, true, 5}, Case{0, false, 0}}) {
    Police(c.relation);
    EXPECT_EQ(manager->CheckCopsSpawn(), c.due) << c.relation;
    EXPECT_EQ(manager->currStarsCount, c.stars) << c.relation;
    EXPECT_EQ(manager->maxCopsVehicle, c.stars * manager->CopsPerStar);
  }
  // The check after five stars raised both caps to 6; one star sets 5; forgiveness leaves them.
  EXPECT_EQ(manager->MaxCountVehicles, 6);
  EXPECT_EQ(manager->MaxCountPedestrians, 6);
  Police(-2);
  manager->CheckCopsSpawn();
  manager->CheckCopsSpawn();
  EXPECT_EQ(manager->MaxCountVehicles, 5);
  // A full allowance waits for a free slot.
  manager->TakeCopVehicleSlot();
  EXPECT_FALSE(manager->CheckCopsSpawn());
  manager->FreeCopVehicleSlot();
  EXPECT_TRUE(manager->CheckCopsSpawn());
}

}  // namespace
}  // namespace bay
