// The level badge in play shows the player's stored values: the VIP crown takes the look of the shop's pass of
// that level, the upgrade points badge shows while points wait, the experience bar names the experience, and a tap
// on the badge explains it for a few seconds.

#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "economy/shop/shop_sprites.h"
#include "hud/values/player_info_display.h"
#include "hud/values/ui_descriptor.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play_support.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {
namespace {

TEST(PlayHudValues, TheBadgeShowsTheVipPassesCrownThePointsAndTheExperienceAndExplainsItself) {
  GameDriver driver(play::At("Menu"));
  ASSERT_TRUE(driver.Boot());
  driver.Step(2);
  // A player who bought the silver pass and has points and experience to show.
  PlayerInfoManager::SetVipLevel(2);
  PlayerInfoManager::SetUpgradePoints(2);
  PlayerInfoManager::SetExperience(550);
  SceneManager::Load("Game");
  driver.Step(3);

  PlayerVipLevelDisplay* vip = SceneObject::FindOfType<PlayerVipLevelDisplay>();
  ASSERT_TRUE(vip && vip->ImageLink);
  EXPECT_EQ(vip->ImageLink->sprite, shop_sprites::Get("vip2")) << "the silver pass's crown";
  EXPECT_EQ(vip->ImageLink->color.w, 1);
  SceneObject* points = SceneObject::Find("PointsBadge");
  ASSERT_TRUE(points && points->ActiveInHierarchy()) << "points wait to be spent";
  EXPECT_EQ(SceneObject::Find("ExperienceText")->Get<Text>()->text.substr(0, 4), "550 ");

  // A tap on the badge explains it for three seconds.
  std::string why;
  ASSERT_TRUE(driver.Tap("LevelBadge", &why)) << why;
  UIDescriptor* tooltip = UIDescriptor::Instance();
  ASSERT_NE(tooltip, nullptr);
  EXPECT_TRUE(tooltip->Showing());
  EXPECT_EQ(tooltip->DescriptionText->text.substr(0, 8), "Level 1:");
  driver.Wait(2.5f);
  EXPECT_TRUE(tooltip->Showing());
  driver.Wait(0.7f);
  EXPECT_FALSE(tooltip->Showing());
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
