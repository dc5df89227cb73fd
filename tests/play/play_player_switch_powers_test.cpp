// A character switched in for the hero takes his equipped powers along, as far as its set-up record lets it have
// them: the robot suit, by input only, in the city.

#include <gtest/gtest.h>

#include "combat/controller/weapon_manager.h"
#include "combat/weapons/weapon_types.h"
#include "content/city/city_plan.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "platform/core/scene.h"
#include "play/city_spots.h"
#include "play/play_support.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "runtime/profile/base_profile.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

using PlayPlayerSwitchPowers = play::HeroInTheCity;
using AnimState = AnimationController::AnimState;

// With the wall climb, the landing blast and the rope equipped, the robot climbs a facade and lands with the blast;
// the rope is the hero's alone, so its button goes while the robot is in control and comes back with the hero.
TEST_F(PlayPlayerSwitchPowers, TheRobotSuitClimbsWithTheEquippedClimbAndGetsNoRope) {
  namespace ids = content::item_ids;
  for (auto [id, slot] : {std::pair{ids::kWallClimb, 0}, std::pair{ids::kLandingBlast, 1}, std::pair{ids::kRope, 0}}) {
    auto* power = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(id));
    ASSERT_TRUE(power) << id;
    StuffManager::Instance()->EquipAbility(power, slot);
  }
  driver.Wait(0.5f);
  ASSERT_TRUE(play::Shows("ShootRope"));
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_TRUE(robot && robot != hero) << "the robot is in control";
  EXPECT_FALSE(play::Shows("ShootRope")) << "no rope for the robot";
  EXPECT_TRUE(robot->UseSuperLandingExplosion && robot->LandingExplosionPrefab) << "he lands with the blast";

  Vec3 wall(0), normal(0);
  float roof = 0;
  ASSERT_TRUE(play::NearestFacade(robot->GetTransform().Position(), &wall, &normal, &roof));
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      Vec3(wall.x, CityPlan::kKerbHeight, wall.z) + normal * 1.2f, LookRotation(-normal));
  driver.Wait(1);
  play::TurnViewTowards(driver, -normal);
  AnimationController& motor = *robot->animController;
  driver.SetKey(Key::W, true);
  Press(driver, Key::Space);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimState::WallClimb; }, 1)) << "clings";
  const float start = robot->GetTransform().Position().y;
  driver.Wait(1);
  driver.SetKey(Key::W, false);
  EXPECT_GT(robot->GetTransform().Position().y - start, 0.8f) << "the stick climbs";

  for (GameItemPlayerChanger* suit : SceneObject::FindAllOfType<GameItemPlayerChanger>())
    if (suit->ID == ids::kRobotSuit) suit->Deactivate();
  driver.Wait(0.5f);
  EXPECT_EQ(PlayerManager::Instance()->GetPlayer(), hero);
  EXPECT_TRUE(play::Shows("ShootRope")) << "the hero's rope is back";
  EXPECT_TRUE(hero->animController->EnableClimbWalls);
}

// The robot's last shot leaves the muzzle flash under his gun; taking the suit off keeps the flash for the hero.
TEST_F(PlayPlayerSwitchPowers, TakingTheSuitOffKeepsTheShotFlash) {
  WeaponManager* shots = WeaponManager::Instance();
  ASSERT_NE(shots, nullptr);
  ASSERT_TRUE(shots->FlashLight);
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_TRUE(robot && robot != hero) << "the robot is in control";
  shots->StartShootSFX(robot->GetTransform(), ShotSFXType::Gun);  // a shot from his muzzle
  ASSERT_EQ(shots->FlashLight->GetTransform().Parent(), &robot->GetTransform());
  for (GameItemPlayerChanger* suit : SceneObject::FindAllOfType<GameItemPlayerChanger>())
    if (suit->ID == content::item_ids::kRobotSuit) suit->Deactivate();
  driver.Wait(0.5f);
  ASSERT_EQ(PlayerManager::Instance()->GetPlayer(), hero);
  ASSERT_TRUE(shots->FlashLight) << "the flash outlives the robot";
  EXPECT_EQ(shots->FlashLight->GetTransform().Parent(), &shots->GetTransform());
}

// Killed in the suit, the robot comes round wearing it; when its time runs out the hero takes over, alive.
TEST_F(PlayPlayerSwitchPowers, KilledInTheSuitTheRobotComesRoundAndTheHeroTakesOverWhenItRunsOut) {
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_TRUE(robot && robot != hero) << "the robot is in control";
  ASSERT_TRUE(play::DieAndComeRound(driver, *robot)) << "comes round";
  driver.Wait(3);
  EXPECT_EQ(PlayerManager::Instance()->GetPlayer(), robot) << "still the robot";
  play::ShotIfAsked(driver, "suit_after_death");
  GameItemPlayerChanger* suit = nullptr;
  for (GameItemPlayerChanger* item : SceneObject::FindAllOfType<GameItemPlayerChanger>())
    if (item->ID == content::item_ids::kRobotSuit) suit = item;
  ASSERT_TRUE(suit && suit->IsActive());
  suit->RemainingDuration = 3;
  ASSERT_TRUE(driver.WaitUntil([&] { return !suit->IsActive(); }, 4)) << "runs out";
  driver.Wait(1);
  EXPECT_EQ(PlayerManager::Instance()->GetPlayer(), hero);
  EXPECT_FALSE(hero->Dead);
  EXPECT_GT(hero->Health.Current, 0);
  const Vec3 start = hero->GetTransform().Position();
  driver.SetKey(Key::W, true);
  driver.Wait(1);
  driver.SetKey(Key::W, false);
  EXPECT_GT(Distance(hero->GetTransform().Position(), start), 1.0f) << "he walks";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The robot suit worn in one game switches the hero again in the next, after a trip to the menu: the new game's
// suit starts from its stored time rather than from none, which ran it out at once and stored its time left as gone.
TEST(PlayPlayerSwitchAgain, TheRobotSuitWornInAnEarlierGameSwitchesAgainAfterTheMenu) {
  GameDriver driver(play::At("Menu"));
  ASSERT_TRUE(driver.Boot());
  for (int game = 1; game <= 2; ++game) {
    SceneManager::Load("Game");
    driver.Wait(2);
    Player* hero = PlayerManager::Instance()->GetPlayer();
    Player* robot = play::WearTheRobotSuit(driver);
    ASSERT_TRUE(robot && robot != hero) << "the suit switches in game " << game;
    driver.Wait(5);
    EXPECT_NE(PlayerManager::Instance()->GetPlayer(), hero) << "and he stays the robot in game " << game;
    SceneManager::Load("Menu");
    driver.Wait(1);
  }
  const std::string left = "duration" + std::to_string(content::item_ids::kRobotSuit);
  EXPECT_GT(BaseProfile::GetValue<int32_t>(left), 0) << "the suit's time left is kept";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
