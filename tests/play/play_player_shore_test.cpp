// The city's beach by input only: the hero walks down the sand into the sea, swims, and wades back out.

#include <gtest/gtest.h>

#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "play/play_support.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

using PlayPlayerShore = play::HeroInTheCity;

TEST_F(PlayPlayerShore, FromTheBeachHeSwimsOutAndWadesBackOntoTheSand) {
  const Landmark* beach = SharedCityPlan().FindLandmark("Beach");
  ASSERT_NE(beach, nullptr);
  // The beach faces south; its landmark stands on the sand a few steps from the water.
  const Vec3 sand(beach->position.x, CityPlan::kGroundHeight, beach->position.y);
  const float edge = -SharedCityPlan().islandHalfSize.y;
  auto pos = [&] { return hero->GetTransform().Position(); };
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(sand, LookRotation(Vec3(0, 0, -1)));
  driver.Wait(1);
  play::TapAwayWhatHoldsTheGame(driver);
  auto face = [&](const Vec3& target) {
    for (int settle = 0; settle < 3; ++settle) {
      play::AimAt(driver, target);
      driver.Wait(0.3f);
    }
  };

  face(sand + Vec3(0, 1.5f, -40));
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 20)) << "he walks into the sea until he swims";
  EXPECT_LT(pos().z, edge) << "out past the beach's edge";
  driver.Wait(2);
  driver.SetKey(Key::W, false);
  EXPECT_TRUE(hero->IsSwiming);

  // Round in two quarter turns: a drag for a half turn in one go can run off the edge of the look pad.
  face(pos() + Vec3(20, 1.5f, 0));
  face(sand + Vec3(0, 1.5f, 0));
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil(
      [&] { return !hero->IsSwiming && hero->animController->AnimOnGround && pos().y > CityPlan::kGroundHeight - 0.1f; },
      25))
      << "wades back out onto the sand; at " << pos().x << " " << pos().y << " " << pos().z << ", swimming "
      << hero->IsSwiming;
  driver.Wait(1);
  driver.SetKey(Key::W, false);
  EXPECT_GT(pos().z, edge + 1) << "and walks on up the beach";
  EXPECT_NEAR(pos().y, CityPlan::kGroundHeight, 0.1f);
  EXPECT_FALSE(hero->IsSwiming);
}

}  // namespace
}  // namespace bay
