#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "app/game_driver.h"
#include "camera_input/rig/camera_manager.h"
#include "combat/entities/entity_manager.h"
#include "play/play_support.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "platform/input/input.h"
#include "population/factions/factions_manager.h"
#include "population/traffic/traffic_driver.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sectors/sector_manager.h"
#include "population/police_watch.h"
#include "population/traffic_probe.h"
#include "vehicles/drivable/drivable_car.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/drivable/vehicle_source.h"
#include "population/npc/base_npc.h"
#include "population/pedestrians/pedestrian_humanoid_controller.h"
#include "population/roads/road_point.h"
#include "population/npc/base_status_npc.h"
#include "vehicles/autopilot/autopilot.h"
#include "population/npc/driver_status.h"
#include "vehicles/driver/dummy_driver.h"
#include "population/ragdoll/ragdoll_status.h"
#include "player/ragdoll/game_stat.h"
#include "content/scenes/city_scene.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"

namespace bay {
namespace {

// Boots the city with the police after the hero and takes the first police car that comes out, still driving, with
// its autopilot.
void FirstPoliceCar(GameDriver& driver, DrivableVehicle*& car, Autopilot*& pilot) {
  ASSERT_TRUE(driver.Boot());
  FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -2.0f);
  ASSERT_TRUE(driver.WaitUntil([] { return !ProbePolice().empty(); }, 6)) << "no police car came out";
  car = static_cast<DrivableVehicle*>(const_cast<void*>(ProbePolice().front().id));
  pilot = car->Owner().GetInChildren<Autopilot>();
  ASSERT_TRUE(pilot && !pilot->DriverExit);
  ASSERT_GE(car->VehiclePoints.EnterFromPositions.size(), 2u);
}

// Wanted with one star, the hero standing still draws one police car through the streets; it stops near him and
// its officer gets out. Once the star has faded no more come, and the car is sent home.
TEST(PlayPopulation, APoliceCarComesForAWantedHeroAndIsCalledOff) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -2.0f);
  const Vec3 hero = SceneObject::FindWithTag("Player")->transform.Position();
  ASSERT_TRUE(driver.WaitUntil([] { return !ProbePolice().empty(); }, 6));
  const auto first = ProbePolice().front();
  EXPECT_GT(Distance(first.position, hero), 50);
  Player* player = SceneObject::FindWithTag("Player")->Get<Player>();
  ASSERT_NE(player, nullptr);
  bool knockedDown = false;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        knockedDown = knockedDown || player->CurrentRagdoll() != nullptr;
        return PoliceOnFoot() > 0;
      },
      25))
      << "no officer got out";
  EXPECT_FALSE(knockedDown) << "the police car pulling up ran the hero over";
  ASSERT_EQ(ProbePolice().size(), 1u) << "one star, one police car";
  // The officer gets out through the driver's door, which swings open and shut again.
  auto doorOpen = [] {
    for (DrivableCar* c : SceneObject::FindAllOfType<DrivableCar>())
      if (c->vehicleSpecific) return true;
    return false;
  };
  EXPECT_TRUE(doorOpen()) << "the crew's door opens";
  driver.Wait(0.3f);
  play::ShotIfAsked(driver, "police_door");
  driver.Wait(1);
  EXPECT_FALSE(doorOpen()) << "and shuts";
  play::ShotIfAsked(driver, "police_arrived");
  const auto car = ProbePolice().front();
  EXPECT_TRUE(car.crewOut);
  EXPECT_LT(Distance(car.position, hero), 22);
  TrafficManager& traffic = TrafficManager::Instance();
  EXPECT_EQ(traffic.currentCopsVehicleCount, 1);

  ASSERT_TRUE(driver.WaitUntil(
      [] { return FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police) >= 0; }, 30));
  EXPECT_FALSE(traffic.CheckCopsSpawn());
  EXPECT_EQ(traffic.currStarsCount, 0);
  // The car goes home once he looks away from it.
  play::TurnViewTowards(driver, Normalize(Vec3(hero.x - car.position.x, 0, hero.z - car.position.z)));
  driver.Step(2);
  EXPECT_TRUE(ProbePolice().empty()) << "at no stars the police around the hero are sent home";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The streets are full of traffic by the time a player has done a crime: a first star still brings a police car out
// at once, in a slot the star opens, rather than when some car happens to leave the city's waking part.
TEST(PlayPopulation, AStarInAFullStreetBringsAPoliceCarAtOnce) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  TrafficManager& traffic = TrafficManager::Instance();
  ASSERT_TRUE(driver.WaitUntil([&] { return traffic.currentVehicleCount >= traffic.MaxCountVehicles; }, 30))
      << "the traffic fills its cap";
  const int cap = traffic.MaxCountVehicles;
  driver.Wait(2);
  ASSERT_EQ(traffic.currentVehicleCount, cap) << "and stays full";
  FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -2.0f);  // one passer-by shot down
  ASSERT_TRUE(driver.WaitUntil([] { return !ProbePolice().empty(); }, 4)) << "no police car came out";
  EXPECT_EQ(traffic.MaxCountVehicles, cap + 1) << "the star made room for it";
  EXPECT_EQ(ProbePolice().size(), 1u);
  // Out that early, its crew reaches him while he is still wanted.
  ASSERT_TRUE(driver.WaitUntil([] { return PoliceOnFoot() > 0; }, 25)) << "no officer got out";
  EXPECT_GE(FactionsManager::WantedStars(FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police)), 1);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// At five stars the caps of cars and walkers rise to 6 and the police come in several cars, never more than one a
// star.
TEST(PlayPopulation, FiveStarsRaiseTheCapsAndBringUpToFivePoliceCars) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  FactionsManager& factions = FactionsManager::Instance();
  factions.ChangePlayerRelations(Faction::Police, -10.0f);  // five civilians killed in a row
  EXPECT_FLOAT_EQ(factions.CopRelationSlider.Value, 5);
  TrafficManager& traffic = TrafficManager::Instance();
  ASSERT_TRUE(driver.WaitUntil([&] { return traffic.currStarsCount == 5 && traffic.MaxCountVehicles == 6; }, 8));
  EXPECT_EQ(traffic.MaxCountPedestrians, 6);
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  hero->Immortal = true;  // the watch is over the police, not over how long he lasts
  size_t most = 0;
  for (double until = Time::Now() + 40; Time::Now() < until;) {
    // A timed ad break and what it brings up are tapped away as a player would.
    play::TapAwayWhatHoldsTheGame(driver);
    driver.Step();
    most = std::max(most, ProbePolice().size());
    ASSERT_LE(traffic.currentCopsVehicleCount, 5) << "one police car a star";
    ASSERT_LE(traffic.currentVehicleCount, 6);
  }
  EXPECT_GE(most, 2u) << "several police cars";
  EXPECT_LE(most, 5u);

  // Then he dies, out at sea where the swim wears him down, and turns the revive down: the stars are gone.
  // The stars have faded over the quiet watch: back to five kills' worth, as before.
  factions.ChangePlayerRelations(Faction::Police, -10.0f - factions.GetPlayerRelationsValue(Faction::Police));
  hero->Immortal = false;
  hero->Health.Set(20);
  hero->Stamina.Set(1);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(Vec3(0, CityPlan::kSeaLevel - 0.2f, -340),
                                                                  hero->GetTransform().Rotation());
  driver.SetKey(Key::W, true);
  // Out of breath he is first offered his stamina back for a video, and says no.
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("NoButton"); }, 5)) << "the stamina offer";
  std::string declined;
  ASSERT_TRUE(driver.Tap("NoButton", &declined)) << declined;
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("NoReviveButton"); }, 30)) << "no revive offer";
  driver.SetKey(Key::W, false);
  // Still wanted as he goes down: the standing warms half a point a second, far too slowly to clear by itself
  // before he is back.
  EXPECT_GE(FactionsManager::WantedStars(factions.GetPlayerRelationsValue(Faction::Police)), 2) << "still wanted";
  ASSERT_TRUE(driver.Tap("NoReviveButton"));
  ASSERT_TRUE(driver.WaitUntil([&] { return !hero->Dead && !play::Shows("NoReviveButton"); }, 15))
      << "he never came back";
  EXPECT_EQ(FactionsManager::WantedStars(factions.GetPlayerRelationsValue(Faction::Police)), 0);
  EXPECT_FLOAT_EQ(factions.CopRelationSlider.Value, 0) << "no star shows";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A police car that pulls up with another car standing by its driver's door lets its officer out on the far side:
// put where the other car stands he came out on its bonnet.
TEST(PlayPopulation, AnOfficerBlockedAtTheDriversDoorGetsOutOnTheFarSide) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  DrivableVehicle* car = nullptr;
  Autopilot* pilot = nullptr;
  ASSERT_NO_FATAL_FAILURE(FirstPoliceCar(driver, car, pilot));
  const Vec3 door = car->VehiclePoints.EnterFromPositions[0]->transform.Position();
  // What stands there: the flank of a car as high as this one's roof.
  SceneObject& other = SceneObject::Create("OtherCar");
  other.transform.SetPositionAndRotation(door + car->GetTransform().Up() * 0.8f, car->GetTransform().Rotation());
  other.Add<BoxCollider>(Vec3(0.8f, 1.4f, 1.2f));
  ASSERT_FALSE(car->ExitSpotFree(0, pilot->DropPassengersBlockingLayer));
  pilot->DropPassangers();
  ASSERT_TRUE(driver.WaitUntil([] { return PoliceOnFoot() > 0; }, 2)) << "no officer got out";
  driver.Wait(0.3f);  // the getting out takes a few frames
  const Vec3 middle = car->GetTransform().Position(), right = car->GetTransform().Right();
  for (const Vec3& officer : PoliceOnFootPositions())
    EXPECT_GT(Dot(officer - middle, right), 0.5f) << "he got out on the blocked side";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A police car boxed in by cars standing at both its doors and at both its ends can neither go on nor let its
// officer out: he waits inside, rather than stepping out into one of them. Once the car behind drives off he gets
// out there, clear of the cars still at the doors.
TEST(PlayPopulation, AnOfficerBoxedInAtBothDoorsWaitsThenGetsOutWhereThereIsRoom) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  DrivableVehicle* car = nullptr;
  Autopilot* pilot = nullptr;
  ASSERT_NO_FATAL_FAILURE(FirstPoliceCar(driver, car, pilot));
  // Held where it is: it spawned driving, and the boxes are to stand round it, not to be driven into.
  Rigidbody* body = car->MainRigidbody();
  ASSERT_NE(body, nullptr);
  body->SetVelocity(kVec3Zero);
  body->SetKinematic(true);
  const Transform& t = car->GetTransform();
  const Vec3 middle = t.Position(), forward = t.Forward(), up = t.Up();
  const float length = car->GetVehicleSource()->SourceCollider()->Size().z;
  // The flanks of cars as high as this one's roof, at both doors and at both ends.
  auto standBy = [&](const Vec3& at, const Vec3& size) -> SceneObject& {
    SceneObject& other = SceneObject::Create("OtherCar");
    other.transform.SetPositionAndRotation(at + up * 0.8f, t.Rotation());
    other.Add<BoxCollider>(size);
    return other;
  };
  for (size_t door : {0u, 1u}) standBy(car->VehiclePoints.EnterFromPositions[door]->transform.Position(), {0.8f, 1.4f, 1.2f});
  const Vec3 foot = middle + up * Dot(car->VehiclePoints.EnterFromPositions[0]->transform.Position() - middle, up);
  SceneObject& behind = standBy(foot - forward * (length * 0.5f + 0.6f), {1.6f, 1.4f, 0.8f});
  standBy(foot + forward * (length * 0.5f + 0.6f), {1.6f, 1.4f, 0.8f});
  ASSERT_FALSE(pilot->CrewHasRoom());
  // Long past the time after which a car that gets nowhere lets its crew go on on foot.
  driver.Wait(Autopilot::kWedgedSeconds + 2 * Autopilot::ExitBlockedCheckFreq);
  EXPECT_FALSE(pilot->DriverExit) << "the crew was let out with no room to stand";
  EXPECT_EQ(PoliceOnFoot(), 0);
  SceneObject::Destroy(behind);
  ASSERT_TRUE(driver.WaitUntil([] { return PoliceOnFoot() > 0; }, Autopilot::ExitBlockedCheckFreq + 2))
      << "he stayed inside with room behind the car";
  driver.Wait(0.3f);  // the getting out takes a few frames
  const std::vector<Vec3> officers = PoliceOnFootPositions();
  for (const Vec3& at : officers) {
    EXPECT_LT(Dot(at - middle, forward), -length * 0.5f) << "he did not get out behind the car";
    EXPECT_LT(std::abs(Dot(at - middle, t.Right())), 0.5f) << "he got out towards a car at a door";
  }
  EXPECT_EQ(officers.size(), 1u);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A police car comes up behind a wanted hero who walks on down the street. He is never slow enough to be pulled up
// beside, so the car kept pace with him, its officer inside, for as long as he walked. Kept that close for a few
// seconds he is caught up with, and the officer gets out while the hero is still on his way.
TEST(PlayPopulation, APoliceCarBehindAHeroWhoWalksOnLetsItsOfficerOut) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  DrivableVehicle* car = nullptr;
  Autopilot* pilot = nullptr;
  ASSERT_NO_FATAL_FAILURE(FirstPoliceCar(driver, car, pilot));
  FactionsManager& factions = FactionsManager::Instance();
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  hero->Immortal = true;
  const Vec3 east(1, 0, 0);  // the street he came into the city on runs on a long way that way
  play::TurnViewTowards(driver, east);
  driver.SetKey(Key::W, true);
  driver.Wait(1);
  // Put the car on his heels, a little faster than he goes.
  Rigidbody* body = car->MainRigidbody();
  ASSERT_NE(body, nullptr);
  const Vec3 heels = hero->GetTransform().Position() - east * 7.f + Vec3(0, 0.5f, 0);
  car->Owner().transform.SetPositionAndRotation(heels, LookRotation(east));
  body->SetVelocity(east * 4.5f);
  body->SetAngularVelocity(kVec3Zero);
  const double from = Time::Now();
  double out = -1;
  float heroSpeed = 0;
  const Rigidbody* heroBody = hero->Owner().Get<Rigidbody>();
  ASSERT_NE(heroBody, nullptr);
  while (Time::Now() < from + 12 && out < 0) {
    factions.ChangePlayerRelations(Faction::Police, -4.5f - factions.GetPlayerRelationsValue(Faction::Police));
    driver.Step();
    heroSpeed = Length(heroBody->Velocity());
    if (pilot->DriverExit) out = Time::Now();
  }
  driver.SetKey(Key::W, false);
  ASSERT_GE(out, 0) << "the car tailed him with its officer inside";
  EXPECT_LT(out - from, Autopilot::kTailingSeconds + 3);
  EXPECT_GT(heroSpeed, 2) << "he had stopped by then";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Two stars bring two police cars after a hero who stands still. The first pulls up near him and lets its officer
// out; the second, coming on behind at speed, ran into the parked one and shoved it on down the street towards the
// hero. Each car now stands where it let its crew out.
TEST(PlayPopulation, TheSecondPoliceCarPullsUpBehindTheFirstInsteadOfRammingIt) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  hero->Immortal = true;
  FactionsManager& factions = FactionsManager::Instance();
  std::map<const void*, Vec3> stoppedAt;
  float furthest = 0;
  bool bothOut = false;
  for (double until = Time::Now() + 30; Time::Now() < until;) {
    factions.ChangePlayerRelations(Faction::Police, -4.5f - factions.GetPlayerRelationsValue(Faction::Police));
    driver.Step();
    for (const PoliceProbe& car : ProbePolice()) {
      if (!car.crewOut) continue;
      auto [at, first] = stoppedAt.emplace(car.id, car.position);
      if (!first) furthest = std::max(furthest, Distance(at->second, car.position));
    }
    // Watched for a while once both stand.
    if (stoppedAt.size() >= 2 && !bothOut) {
      bothOut = true;
      until = Time::Now() + 4;
    }
  }
  ASSERT_GE(stoppedAt.size(), 2u) << "two police cars let their crews out";
  EXPECT_LT(furthest, 1.5f) << "a parked police car was shoved on";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A hero at five stars holds his ground, turning about as he shoots down each officer who gets out. The first wave's
// cars stood on, empty, where they had let their crews out, and filled the five-star cap of six cars between them:
// no police car came after the first wave, however long he fought on. Each wave is followed by the next, and an
// empty car goes only while he looks away from it.
TEST(PlayPopulation, AFiveStarChaseKeepsComingForAHeroWhoStandsAndFights) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  hero->Immortal = true;
  FactionsManager& factions = FactionsManager::Instance();
  TrafficManager& traffic = TrafficManager::Instance();
  const Vec3 ways[] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}};
  int downed = 0, turns = 0, goneInView = 0;
  double lastDowned = -1, nextTurn = 0;
  std::map<const void*, bool> seen;  // each police car out, and whether he saw it in the last step
  const double from = Time::Now();
  while (Time::Now() < from + 150) {
    factions.ChangePlayerRelations(Faction::Police, -10.5f - factions.GetPlayerRelationsValue(Faction::Police));
    play::TapAwayWhatHoldsTheGame(driver);
    if (Time::Now() >= nextTurn) {
      play::TurnViewTowards(driver, ways[turns++ % 4]);
      nextTurn = Time::Now() + 12;
    }
    driver.Step();
    std::map<const void*, bool> now;
    for (const PoliceProbe& car : ProbePolice()) now[car.id] = PlayerSees(car.position);
    for (auto [car, inView] : seen) goneInView += !now.contains(car) && inView ? 1 : 0;
    seen = now;
    for (const Ref<BaseNPC>& npc : std::vector<Ref<BaseNPC>>(traffic.spawnedNpcs)) {
      BaseStatusNPC* officer = npc ? npc->StatusNpc.Get() : nullptr;
      if (!officer || officer->faction != Faction::Police || officer->Dead || !npc->Owner().ActiveInHierarchy()) continue;
      officer->Die(hero);
      ++downed;
      lastDowned = Time::Now();
    }
    ASSERT_LE(traffic.currentCopsVehicleCount, 5) << "one police car a star";
  }
  EXPECT_GT(downed, 10) << "the police came in more than one wave";
  EXPECT_GT(lastDowned, from + 110) << "the last officer came " << lastDowned - from << " s into the fight";
  EXPECT_EQ(goneInView, 0) << "police cars went while he looked at them";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Calling the police off, as the end of a massacre does, sent every police car home at once, the one the hero was
// looking at too. That one now stops chasing and drives on with the traffic, and goes once he looks away.
TEST(PlayPopulation, APoliceCarCalledOffInViewDrivesOnAndGoesOnceOutOfSight) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  DrivableVehicle* car = nullptr;
  Autopilot* pilot = nullptr;
  ASSERT_NO_FATAL_FAILURE(FirstPoliceCar(driver, car, pilot));
  const Vec3 hero = SceneObject::FindWithTag("Player")->transform.Position();
  auto towardsCar = [&] {
    const Vec3 at = car->GetTransform().Position();
    return Normalize(Vec3(at.x - hero.x, 0, at.z - hero.z));
  };
  play::TurnViewTowards(driver, towardsCar());
  ASSERT_TRUE(CameraManager::IsInSight(car->GetTransform().Position()));
  TrafficManager::Instance().CalmDownCops();
  driver.Step(2);
  ASSERT_TRUE(car->Owner().ActiveInHierarchy()) << "gone before his eyes";
  EXPECT_FALSE(pilot->isWorking) << "still chasing";
  EXPECT_NE(car->Owner().GetInChildren<TrafficDriver>(), nullptr) << "not driving on with the traffic";
  play::TurnViewTowards(driver, -towardsCar());
  driver.Step(2);
  EXPECT_FALSE(car->Owner().ActiveInHierarchy()) << "still out once out of sight";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

/// A spot on open ground behind the nearest tall building 30 to 70 m from the hero, as seen from there, and the way
/// from him to that building; false when none is found.
bool BehindABuilding(const Vec3& hero, Vec3* spot, Vec3* towards) {
  float best = 1e30f;
  for (const Lot& lot : SharedCityPlan().lots) {
    const GroundRect walls = lot.Footprint();
    const Vec3 centre(walls.Center().x, CityPlan::kGroundHeight, walls.Center().y);
    const float d = Distance(Vec3(hero.x, centre.y, hero.z), centre);
    if (lot.height < 12 || d < 30 || d > 70 || d >= best) continue;
    const Vec3 way = Normalize(Vec3(centre.x - hero.x, 0, centre.z - hero.z));
    const float reach = glm::length(walls.Size()) * 0.5f;
    for (float past : {4.0f, 8.0f, 12.0f}) {
      const Vec3 at = centre + way * (reach + past);
      RaycastHit ground;
      // Open ground, not the roof of the next building.
      if (!Physics::Raycast(at + Vec3(0, 80, 0), kVec3Down, &ground, 90, static_cast<int32_t>(layers::kGroundMask),
                            TriggerQuery::Ignore) ||
          ground.point.y > CityPlan::kKerbHeight + 0.3f)
        continue;
      best = d;
      *spot = ground.point;
      *towards = way;
      break;
    }
  }
  return best < 1e30f;
}

// Calling the police off, a police car that stood in the view's cone behind a building, out of the hero's sight,
// drove on with the traffic as if he were looking at it. It goes home at once.
TEST(PlayPopulation, APoliceCarCalledOffBehindABuildingGoesAtOnce) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  DrivableVehicle* car = nullptr;
  Autopilot* pilot = nullptr;
  ASSERT_NO_FATAL_FAILURE(FirstPoliceCar(driver, car, pilot));
  const Vec3 hero = SceneObject::FindWithTag("Player")->transform.Position();
  Vec3 spot(0), towards(0);
  ASSERT_TRUE(BehindABuilding(hero, &spot, &towards)) << "no tall building near the hero";
  play::TurnViewTowards(driver, towards);
  car->MainRigidbody()->Teleport(spot + Vec3(0, 0.6f, 0), LookRotation(Vec3(towards.z, 0, -towards.x), kVec3Up), true);
  driver.Step(2);
  const Vec3 at = car->GetTransform().Position();
  ASSERT_TRUE(CameraManager::IsInCameraFrustrum(at, CameraManager::BodyBounds)) << "out of the view's cone";
  ASSERT_FALSE(PlayerSees(at)) << "in his sight";
  TrafficManager::Instance().CalmDownCops();
  driver.Step(2);
  EXPECT_FALSE(car->Owner().ActiveInHierarchy()) << "still out behind the building";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

/// Puts `car` 150 m down the hero's view, outside the city's waking part, and expects it to stay there through its
/// own sweep of cars outside that part while in sight, and to go home once the view has turned away from it.
void ExpectGoesHomeOnlyOutOfSight(GameDriver& driver, DrivableVehicle& car) {
  Ref<DrivableVehicle> kept(&car);
  const Vec3 ahead = Normalize(Vec3(ViewForward().x, 0, ViewForward().z));
  const Vec3 hero = SceneObject::FindWithTag("Player")->transform.Position();
  const Vec3 far = hero + ahead * 150.0f + Vec3(0, 0.6f, 0);
  ASSERT_FALSE(SectorManager::Instance().IsInActiveSector(far));
  car.MainRigidbody()->Teleport(far, LookRotation(ahead, kVec3Up), true);
  driver.Step(2);
  ASSERT_TRUE(CameraManager::IsInSight(car.GetTransform().Position()));
  car.VerySlowUpdate();
  driver.Step(40);
  ASSERT_TRUE(kept && car.Owner().ActiveInHierarchy()) << "gone in plain sight";
  play::TurnViewTowards(driver, -ahead);
  ASSERT_FALSE(CameraManager::IsInCameraFrustrum(car.GetTransform().Position()));
  car.VerySlowUpdate();
  // A traffic car's driver looks twice a second and keeps a car that started 2 s ago; once home, the car may come
  // out again as the next one.
  bool wentHome = false;
  for (int frame = 0; frame < 150 && !wentHome; ++frame) {
    driver.Step();
    wentHome = !car.Owner().ActiveInHierarchy();
  }
  EXPECT_TRUE(wentHome) << "still out once out of sight";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A car that ends up outside the city's waking part goes home only once the view has left it: out there in plain
// sight, a rammed police car was gone from one moment to the next, and so was a traffic car that drove out of the
// waking part down a long street.
TEST(PlayPopulation, ACarOutsideTheWakingPartGoesHomeOnlyOutOfSight) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  DrivableVehicle* car = nullptr;
  Autopilot* pilot = nullptr;
  ASSERT_NO_FATAL_FAILURE(FirstPoliceCar(driver, car, pilot));
  ExpectGoesHomeOnlyOutOfSight(driver, *car);
}

// The same for a traffic car; and one far down the view, a speck at the end of a long road, goes at the sweep:
// kept while in the view's cone, it held its place in the streets for minutes, which then stayed empty.
TEST(PlayPopulation, ATrafficCarOutsideTheWakingPartGoesHomeOnlyOutOfSight) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  auto trafficCar = [&]() -> DrivableVehicle* {
    DrivableVehicle* car = nullptr;
    driver.WaitUntil(
        [&] {
          if (TrafficManager* traffic = TrafficManager::TryInstance())
            for (const auto& v : traffic->spawnedVehicle)
              if (v && v->Owner().GetInChildren<TrafficDriver>()) car = v.Get();
          return car != nullptr;
        },
        15);
    return car;
  };
  DrivableVehicle* car = trafficCar();
  ASSERT_TRUE(car);
  ExpectGoesHomeOnlyOutOfSight(driver, *car);

  car = trafficCar();
  ASSERT_TRUE(car);
  const Vec3 ahead = Normalize(Vec3(ViewForward().x, 0, ViewForward().z));
  const Vec3 eye = SectorManager::Instance().DynamicWorldCenter();
  const Vec3 farOff = Vec3(eye.x, 0.6f, eye.z) + ahead * 300.0f;
  car->MainRigidbody()->Teleport(farOff, LookRotation(ahead, kVec3Up), true);
  driver.Step(2);
  ASSERT_TRUE(CameraManager::IsInCameraFrustrum(car->GetTransform().Position()));
  car->VerySlowUpdate();
  EXPECT_FALSE(car->Owner().ActiveInHierarchy()) << "kept 300 m down the view";
}

/// Boots the game and waits for a passer-by walking the sidewalks; none when none comes.
BaseNPC* FirstWalker(GameDriver& driver) {
  BaseNPC* walker = nullptr;
  if (!driver.Boot()) return nullptr;
  driver.WaitUntil(
      [&] {
        if (TrafficManager* traffic = TrafficManager::TryInstance())
          for (const Ref<BaseNPC>& npc : traffic->spawnedNpcs)
            if (npc && npc->CurrentControllerType() == NPCControllerType::Pedestrian) walker = npc.Get();
        return walker != nullptr;
      },
      15);
  return walker;
}

// A walker who walks out of the waking part goes home only once the player cannot see him go: out across a sector's
// edge down a long street he vanished in plain sight.
TEST(PlayPopulation, AWalkerOutsideTheWakingPartGoesHomeOnlyOutOfSight) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  BaseNPC* walker = FirstWalker(driver);
  ASSERT_TRUE(walker);
  Ref<BaseNPC> kept(walker);
  const Vec3 ahead = Normalize(Vec3(ViewForward().x, 0, ViewForward().z));
  const Vec3 hero = SceneObject::FindWithTag("Player")->transform.Position();
  const Vec3 far = hero + ahead * 150.0f + Vec3(0, 0.1f, 0);
  ASSERT_FALSE(SectorManager::Instance().IsInActiveSector(far));
  walker->NPCRigidbody->Teleport(far, LookRotation(ahead, kVec3Up), true);
  driver.Step(2);
  ASSERT_TRUE(CameraManager::IsInSight(walker->Owner().transform.Position()));
  driver.Wait(3);  // three of his streaming checks
  ASSERT_TRUE(kept && walker->Owner().ActiveInHierarchy()) << "gone in plain sight";
  play::TurnViewTowards(driver, -ahead);
  ASSERT_FALSE(CameraManager::IsInCameraFrustrum(walker->Owner().transform.Position()));
  // Once home he may come out again as the next walker.
  bool wentHome = false;
  for (int frame = 0; frame < 150 && !wentHome; ++frame) {
    driver.Step();
    wentHome = !walker->Owner().ActiveInHierarchy();
  }
  EXPECT_TRUE(wentHome) << "still out once out of sight";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// When the stars run out, an officer the hero sees walks off with his quiet ways and goes home as a walker does: he
// stays while in the waking part, and does not vanish beside the hero the moment the view's cone leaves him.
TEST(PlayPopulation, AnOfficerCalledOffBesideTheHeroStaysWhenTheViewTurnsAway) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  BaseNPC* officer = FirstWalker(driver);  // made one of the police
  ASSERT_TRUE(officer);
  officer->StatusNpc->faction = Faction::Police;
  const Vec3 ahead = Normalize(Vec3(ViewForward().x, 0, ViewForward().z));
  const Vec3 hero = SceneObject::FindWithTag("Player")->transform.Position();
  officer->NPCRigidbody->Teleport(hero + ahead * 8.0f + Vec3(0, 0.1f, 0), LookRotation(ahead, kVec3Up), true);
  driver.Step(2);
  ASSERT_TRUE(CameraManager::IsInSight(officer->Owner().transform.Position()));
  bool wentHome = false;
  PoolManager::Instance().AddBeforeReturnEvent(
      &officer->Owner(), PoolEventProcessor::PoolEvent::Of(&officer->Owner(), 1, [&](SceneObject&) { wentHome = true; }));
  EntityManager::Instance().ReturnToPoolAllPoliceEnemiesAroundPoint(hero, 1000);
  driver.Step(2);
  ASSERT_FALSE(wentHome) << "gone before his eyes";
  play::TurnViewTowards(driver, -ahead);
  ASSERT_FALSE(wentHome) << "gone beside the hero once the view turned";
  const Vec3 at = officer->Owner().transform.Position();
  ASSERT_FALSE(CameraManager::IsInCameraFrustrum(at, CameraManager::BodyBounds)) << "the view still holds him";
  ASSERT_LT(Distance(at, hero), 12);
  driver.Wait(3);
  EXPECT_FALSE(wentHome) << "gone beside the hero out of the view";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Called off face to face with the hero, an officer whose sidewalk lies beyond the hero stood before him for good:
// his walk led into the hero, and turning back along his edge led into him again. He steps aside and walks on.
TEST(PlayPopulation, AnOfficerCalledOffFaceToFaceWithTheHeroGoesRoundHim) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  BaseNPC* officer = FirstWalker(driver);
  ASSERT_TRUE(officer);
  officer->StatusNpc->faction = Faction::Police;
  const Vec3 hero = SceneObject::FindWithTag("Player")->transform.Position();
  const Vec3 facing = Normalize(Vec3(-1, 0, -0.3f));
  officer->NPCRigidbody->Teleport(hero - facing * 1.2f + Vec3(0, 0.1f, 0), LookRotation(facing, kVec3Up), true);
  officer->ChangeController(NPCControllerType::Smart);  // he was in the fight
  driver.Step(2);
  EntityManager::Instance().ReturnToPoolAllPoliceEnemiesAroundPoint(hero, 1000);
  auto* walker = dynamic_cast<PedestrianHumanoidController*>(officer->CurrentController());
  ASSERT_TRUE(walker);
  const Vec3 at = officer->Owner().transform.Position();
  for (RoadPoint* end : {walker->FromPoint(), walker->ToPoint()}) {
    ASSERT_TRUE(end);
    ASSERT_GT(Dot(Normalize(Vec3(end->Point.x - at.x, 0, end->Point.z - at.z)), facing), 0.5f)
        << "both ends of his edge lie beyond the hero";
  }
  EXPECT_TRUE(driver.WaitUntil([&] { return Distance(officer->Owner().transform.Position(), hero) > 5; }, 15))
      << "he stands before the hero";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The park's lawn is on the navigation mesh for its animals, among trees the mesh knows nothing of. A police car's
// way to a hero beyond the park went straight across it, and the car ran into a trunk and stood there, its crew
// getting out 60 m short of him. Its way goes round by the roads.
TEST(PlayPopulation, APoliceCarsWayGoesRoundThePark) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  const CityPlan& plan = SharedCityPlan();
  const Landmark* park = plan.FindLandmark("Park");
  ASSERT_NE(park, nullptr);
  const GroundRect* lawn = nullptr;
  for (const GroundRect& block : plan.blocks)
    if (block.Contains(park->position)) lawn = &block;
  ASSERT_NE(lawn, nullptr);
  SceneObject* pilot = TrafficManager::Instance().AutopilotPrefab.Get();
  const NavMeshAgent* agent = pilot ? pilot->GetInChildren<NavMeshAgent>(true) : nullptr;
  ASSERT_NE(agent, nullptr);
  // From the road beside the park's west side to the one beside its east side.
  const Vec2 middle = lawn->Center();
  const float beside = CityPlan::kSidewalkWidth + 3;
  const Vec3 from(lawn->min.x - beside, CityPlan::kGroundHeight, middle.y);
  const Vec3 to(lawn->max.x + beside, CityPlan::kGroundHeight, middle.y);
  const NavPath path = Navigation::Current()->Mesh().CalculatePath(from, to, agent->areaMask);
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  GroundRect inner = *lawn;
  inner.min += Vec2(CityPlan::kSidewalkWidth + 1);
  inner.max -= Vec2(CityPlan::kSidewalkWidth + 1);
  for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
    const Vec3 a = path.corners[i], b = path.corners[i + 1];
    const int steps = static_cast<int>(Distance(a, b)) + 1;
    for (int k = 0; k <= steps; ++k) {
      const Vec3 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
      ASSERT_FALSE(inner.Contains(Vec2(p.x, p.z))) << "the way crosses the lawn at " << p.x << ", " << p.z;
    }
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A police driver shot dead at the wheel: his car stops, its police slot is given back at once, and his body falls
// out beside the car and is no officer on foot.
TEST(PlayPopulation, APoliceDriverShotDeadAtTheWheelFreesHisSlotAndFallsOut) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  DrivableVehicle* car = nullptr;
  Autopilot* pilot = nullptr;
  ASSERT_NO_FATAL_FAILURE(FirstPoliceCar(driver, car, pilot));
  TrafficManager& traffic = TrafficManager::Instance();
  DummyDriver* seat = car->Owner().GetInChildren<DummyDriver>();
  ASSERT_NE(seat, nullptr);
  DriverStatus* proxy = seat->Status();
  ASSERT_NE(proxy, nullptr);
  const int slots = traffic.currentCopsVehicleCount;
  HitEntity* hero = SceneObject::FindWithTag("Player")->Get<HitEntity>();
  proxy->OnHit(DamageType::Bullet, hero, proxy->Health.Current + 1, Vec3(0), Vec3(0), 0);
  EXPECT_TRUE(pilot->DriverExit && pilot->DriverWasKilled);
  EXPECT_EQ(traffic.currentCopsVehicleCount, slots - 1) << "the slot is not given back at once";
  driver.Wait(1.5f);
  EXPECT_LT(Length(car->MainRigidbody()->Velocity()), 0.5f) << "the car drives on";
  EXPECT_EQ(PoliceOnFoot(), 0) << "the dead driver stands up as an officer";
  bool besideTheCar = false;
  for (RagdollStatus* body : SceneObject::FindAllOfType<RagdollStatus>()) {
    if (!body->Owner().ActiveInHierarchy()) continue;
    const Transform* hips = GameStat::FindHips(body->Owner().transform);
    const Vec3 at = car->GetTransform().InverseTransformPoint(hips ? hips->Position() : body->Owner().transform.Position());
    besideTheCar = besideTheCar || (std::abs(at.x) > 0.9f && std::abs(at.x) < 3 && std::abs(at.z) < 3);
  }
  EXPECT_TRUE(besideTheCar) << "no body lies beside the car";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The stars run out with an officer on foot beside the hero: he walks off as a passer-by, and the police car he
// came in is free for the next crime. His slot stayed taken until he went home, so fewer police came next time.
TEST(PlayPopulation, AnOfficerCalledOffWhenTheStarsRunOutGivesBackHisCarsSlot) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  DrivableVehicle* car = nullptr;
  Autopilot* pilot = nullptr;
  ASSERT_NO_FATAL_FAILURE(FirstPoliceCar(driver, car, pilot));
  ASSERT_TRUE(driver.WaitUntil([] { return PoliceOnFoot() > 0; }, 25)) << "no officer got out";
  TrafficManager& traffic = TrafficManager::Instance();
  ASSERT_EQ(traffic.currentCopsVehicleCount, 1);
  BaseNPC* officer = nullptr;
  for (const Ref<BaseNPC>& npc : traffic.spawnedNpcs)
    if (npc && npc->StatusNpc && npc->StatusNpc->faction == Faction::Police) officer = npc.Get();
  ASSERT_NE(officer, nullptr);
  Ref<BaseNPC> kept(officer);
  // He looks at the officer, so that the officer walks off rather than go home at once.
  const Vec3 hero = SceneObject::FindWithTag("Player")->transform.Position();
  const Vec3 at = officer->Owner().transform.Position();
  const Vec3 toHim = Normalize(Vec3(at.x - hero.x, 0, at.z - hero.z));
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(hero, LookRotation(toHim, kVec3Up));
  play::TurnViewTowards(driver, toHim);
  FactionsManager::Instance().ChangePlayerRelations(Faction::Police, Relations::Neutral);
  driver.Wait(1);
  ASSERT_TRUE(kept && officer->Owner().ActiveInHierarchy()) << "he went home; the case is one who walks off";
  EXPECT_EQ(officer->CurrentControllerType(), NPCControllerType::Pedestrian);
  EXPECT_EQ(traffic.currentCopsVehicleCount, 0) << "the walker still holds the police car's slot";
  // When he does go home, the slot is not given back a second time.
  PoolManager::Instance().ReturnToPool(&officer->Owner());
  EXPECT_EQ(traffic.currentCopsVehicleCount, 0);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
