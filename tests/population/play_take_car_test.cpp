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
#include "population/traffic_probe.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {
namespace {

/// Pictures go where `BAYLINE_SHOTS` says, for looking at; without it none are taken.
void Shot(GameDriver& driver, const char* name) {
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) driver.Shot(std::string(dir) + "/" + name + ".png");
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
  DrivableVehicle* vehicle = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] { return FirstSeatedDriver(&vehicle) != nullptr; }, 15));
  CarPose pose = PoseOf(*vehicle);
  hero->GetTransform().SetPosition(pose.position + pose.forward * 12.f + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return PoseOf(*vehicle).speed < 0.3f; }, 6)) << "the car did not stop";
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
  Shot(driver, "traffic_pulled_out");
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

// A race start clears the traffic and a paid calming sends the police cars home; neither takes the traffic car the
// hero drives, with him inside, back to its pool.
TEST(PlayPopulation, TheCarTheHeroTookStaysWithHimWhenTheTrafficIsClearedOrThePoliceCalledOff) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions->CurrentPlayer();
  DrivableVehicle* vehicle = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] { return FirstSeatedDriver(&vehicle) != nullptr; }, 15));
  CarPose pose = PoseOf(*vehicle);
  hero->GetTransform().SetPosition(pose.position + pose.forward * 12.f + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return PoseOf(*vehicle).speed < 0.3f; }, 6));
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
