#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_driver.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "population/factions/factions_manager.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic_probe.h"
#include "vehicles/drivable/drivable_car.h"

namespace bay {
namespace {

/// Pictures go where `BAYLINE_SHOTS` says, for looking at; without it none are taken.
void Shot(GameDriver& driver, const char* name) {
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) driver.Shot(std::string(dir) + "/" + name + ".png");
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
  Shot(driver, "police_door");
  driver.Wait(1);
  EXPECT_FALSE(doorOpen()) << "and shuts";
  Shot(driver, "police_arrived");
  const auto car = ProbePolice().front();
  EXPECT_TRUE(car.crewOut);
  EXPECT_LT(Distance(car.position, hero), 22);
  TrafficManager& traffic = TrafficManager::Instance();
  EXPECT_EQ(traffic.currentCopsVehicleCount, 1);

  ASSERT_TRUE(driver.WaitUntil(
      [] { return FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police) >= 0; }, 30));
  EXPECT_FALSE(traffic.CheckCopsSpawn());
  EXPECT_EQ(traffic.currStarsCount, 0);
  driver.Step(2);
  EXPECT_TRUE(ProbePolice().empty()) << "at no stars the police around the hero are sent home";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
