#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/game_driver.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/traffic/traffic_manager.h"
#include "play/play_support.h"
#include "population/traffic_probe.h"
#include "runtime/pools/pool_manager.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {
namespace {

/// Pictures go where `BAYLINE_SHOTS` says, for looking at; without it none are taken.
/// The first traffic car with a driver, stopped by the hero standing 12 m ahead of it in its lane; nullptr when
/// none comes within 15 s or it does not stop within 6 s.
DrivableVehicle* ATrafficCarStoppedFor(GameDriver& driver, Player& hero) {
  DrivableVehicle* vehicle = nullptr;
  if (!driver.WaitUntil([&] { return FirstSeatedDriver(&vehicle) != nullptr; }, 15)) return nullptr;
  CarPose pose = PoseOf(*vehicle);
  hero.GetTransform().SetPosition(pose.position + pose.forward * 12.f + Vec3(0, 0.2f, 0));
  if (!driver.WaitUntil([&] { return PoseOf(*vehicle).speed < 0.3f; }, 6)) return nullptr;
  return vehicle;
}

// The hero steps into a traffic car's lane and it stops for him; then he takes the wheel: the driver is pulled out
// as a pedestrian and the hero has committed a crime.
TEST(PlayPopulation, TheHeroTakesATrafficCarAndItsDriverIsPulledOut) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  ASSERT_NE(interactions, nullptr);
  Player* hero = interactions->CurrentPlayer();
  DrivableVehicle* vehicle = ATrafficCarStoppedFor(driver, *hero);
  ASSERT_NE(vehicle, nullptr) << "no traffic car stopped for him";
  driver.Wait(3);  // it creeps up until its short box at rest just reaches him
  std::vector<const BaseNPC*> walkers;
  for (const auto& npc : TrafficManager::Instance().spawnedNpcs)
    if (npc) walkers.push_back(npc.Get());
  const double crimes = FactionsManager::Instance().LastCrimeTime();
  driver.Wait(0.5f);
  driver.SetKey(Key::F, true);
  driver.Step();
  driver.SetKey(Key::F, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "never got in";
  ASSERT_TRUE(driver.WaitUntil([&] { return !ProbeVehicle(*vehicle).hasDummyDriver; }, 4));
  driver.Wait(1);
  play::ShotIfAsked(driver, "traffic_pulled_out");
  const VehicleProbe car = ProbeVehicle(*vehicle);
  EXPECT_FALSE(car.trafficDriven);
  // Traffic comes and goes meanwhile; the driver is the new pedestrian beside his car.
  int pulledOut = 0;
  for (const auto& npc : TrafficManager::Instance().spawnedNpcs)
    if (npc && std::find(walkers.begin(), walkers.end(), npc.Get()) == walkers.end() &&
        Length(npc->GetTransform().Position() - PoseOf(*vehicle).position) < 6)
      ++pulledOut;
  EXPECT_EQ(pulledOut, 1);
  EXPECT_GT(FactionsManager::Instance().LastCrimeTime(), crimes);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The hero stands by a traffic car that stopped for him and is offered it. It goes home to its pool and the pool
// sends it straight out again far off, at a start's speed: the offer goes with it, the button hides and the get-in
// key takes him nowhere.
TEST(PlayPopulation, ATrafficCarThatGoesHomeLeavesNoGetInOfferBehind) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions->CurrentPlayer();
  DrivableVehicle* vehicle = ATrafficCarStoppedFor(driver, *hero);
  ASSERT_NE(vehicle, nullptr) << "no traffic car stopped for him";
  const CarPose pose = PoseOf(*vehicle);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->LastDrivableVehicle.Get() == vehicle && play::Shows("GetInVehicle"); }, 6))
      << "the stopped car was never offered";

  PoolManager& pools = PoolManager::Instance();
  SceneObject* model = pools.PrefabOf(&vehicle->Owner());
  ASSERT_NE(model, nullptr);
  vehicle->DestroyVehicle();  // out of range: home to its pool
  ASSERT_FALSE(vehicle->Owner().ActiveInHierarchy());
  EXPECT_NE(interactions->LastDrivableVehicle.Get(), vehicle) << "a car in its pool is still offered";
  const Vec3 far = pose.position - pose.forward * 60.f + Vec3(0, 0.5f, 0);
  ASSERT_EQ(pools.GetFromPool(*model, far, LookRotation(pose.forward)), &vehicle->Owner());
  vehicle->MainRigidbody()->SetVelocity(pose.forward * 25.f);
  driver.Wait(0.3f);
  EXPECT_NE(interactions->LastDrivableVehicle.Get(), vehicle);
  EXPECT_FALSE(play::Shows("GetInVehicle")) << "the get-in button offers a car 60 m off";
  driver.SetKey(Key::F, true);
  driver.Step();
  driver.SetKey(Key::F, false);
  driver.Wait(0.5f);
  EXPECT_FALSE(hero->MoveToCar);
  EXPECT_FALSE(interactions->inVehicle);
  pools.ReturnToPool(&vehicle->Owner());
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A race start clears the traffic and a paid calming sends the police cars home; neither takes the traffic car the
// hero drives, with him inside, back to its pool.
TEST(PlayPopulation, TheCarTheHeroTookStaysWithHimWhenTheTrafficIsClearedOrThePoliceCalledOff) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions->CurrentPlayer();
  DrivableVehicle* vehicle = ATrafficCarStoppedFor(driver, *hero);
  ASSERT_NE(vehicle, nullptr) << "no traffic car stopped for him";
  driver.Wait(3.5f);
  driver.SetKey(Key::F, true);
  driver.Step();
  driver.SetKey(Key::F, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle && interactions->sitInVehicle; }, 8));
  driver.Wait(1);

  TrafficManager& traffic = TrafficManager::Instance();
  const bool listed = std::any_of(traffic.spawnedVehicle.begin(), traffic.spawnedVehicle.end(),
                                  [&](const auto& v) { return v.Get() == vehicle; });
  ASSERT_TRUE(listed) << "a taken car keeps its place in the traffic's list";
  traffic.CalmDownCops();
  traffic.AllowSpawnTraffic(false);
  driver.Step(2);
  EXPECT_TRUE(vehicle->Owner().ActiveInHierarchy()) << "the hero's car went back to its pool";
  EXPECT_TRUE(interactions->inVehicle);
  EXPECT_EQ(interactions->LastDrivableVehicle.Get(), vehicle);
  for (const auto& v : traffic.spawnedVehicle) EXPECT_EQ(v.Get(), vehicle) << "another car outlived the clearing";
  EXPECT_TRUE(traffic.spawnedNpcs.empty());
  traffic.AllowSpawnTraffic(true);
  driver.Wait(2);
  EXPECT_TRUE(interactions->inVehicle);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
