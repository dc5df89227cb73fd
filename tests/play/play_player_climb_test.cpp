// Climbing a facade in the city, by input only: the hero, with the wall climb equipped, is put before a building.

#include <gtest/gtest.h>

#include <cmath>

#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "platform/physics/physics.h"
#include "play/city_spots.h"
#include "play/play_support.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

using PlayPlayerClimb = play::HeroInTheCity;

// With the wall climb equipped, a jump at the facade clings to it; the stick climbs it and pulls him over the
// top onto the roof, where he stands.
TEST_F(PlayPlayerClimb, AJumpAtAFacadeClingsAndTheStickClimbsItOntoTheRoof) {
  auto* climb = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kWallClimb));
  ASSERT_TRUE(climb);
  StuffManager::Instance()->EquipAbility(climb, 0);  // the climb is a passive power
  Vec3 wall(0), normal(0);
  float roof = 0;
  ASSERT_TRUE(play::NearestFacade(hero->GetTransform().Position(), &wall, &normal, &roof)) << "a building on a street";
  ASSERT_GT(roof, 5);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      Vec3(wall.x, CityPlan::kKerbHeight, wall.z) + normal * 1.2f, LookRotation(-normal));
  driver.Wait(1);
  play::TurnViewTowards(driver, -normal);
  AnimationController& motor = *hero->animController;
  driver.SetKey(Key::W, true);
  Press(driver, Key::Space);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimationController::AnimState::WallClimb; }, 1))
      << "clings to the face";
  const float start = hero->GetTransform().Position().y;
  driver.Wait(1);
  EXPECT_GT(hero->GetTransform().Position().y - start, 0.8f) << "the stick climbs";
  EXPECT_LT(Dot(hero->GetTransform().Position() - wall, normal), 0.6f) << "against the wall";
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.AnimOnGround && hero->GetTransform().Position().y > roof - 0.3f; }, 15))
      << "over the top onto the roof";
  driver.SetKey(Key::W, false);
  driver.Wait(1);
  EXPECT_NEAR(hero->GetTransform().Position().y, roof, 0.2f) << "stands on the roof";
  EXPECT_LT(Dot(hero->GetTransform().Position() - wall, normal), 0) << "inside the face";
  EXPECT_NE(motor.CurAnimState(), AnimationController::AnimState::WallClimb);
}

}  // namespace
}  // namespace bay
