// The ads layer in the real scenes, by input: the banner from the start of play, and a rewarded help offer
// watched to its end.

#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/sdk/ads_network.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "runtime/benchmark/performance_detecting.h"
#include "services/ads/quorv_admob.h"
#include "services/offline/offline_ads_network.h"

namespace bay {
namespace {

std::string ActiveScene() {
  Scene* s = SceneManager::Active();
  return s ? s->Name() : "";
}

bool Shows(std::string_view name) {
  SceneObject* o = SceneObject::Find(name);
  return o && o->ActiveInHierarchy();
}

void TapOrFail(GameDriver& driver, std::string_view what) {
  std::string why;
  ASSERT_TRUE(driver.Tap(what, &why)) << what << ": " << why;
}

/// From the splash through the menu's Play into the city, as a returning player (the device is measured).
void LaunchIntoPlay(GameDriver& driver) {
  RegisterScenes();
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 12));
  // The start-up's app-open placeholder may still cover the menu: close it as a player does.
  if (driver.WaitUntil([] { return Shows("FullScreenAd"); }, 1.5f)) TapOrFail(driver, "Close");
  driver.Step(2);
  TapOrFail(driver, "Play");
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Game"; }, 10));
}

TEST(PlayServices, TheBannerShowsFromTheStartOfPlay) {
  GameDriver driver;
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("BannerPlaceholder"); }, 5)) << "the hub asks for it at the start";
  driver.Wait(2);
  EXPECT_TRUE(Shows("BannerPlaceholder")) << "nothing in play hides it";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, ReviveOfferPaysOnlyAfterTheRewardedAdIsWatchedOut) {
  GameDriver driver;
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  driver.Wait(2);
  Player* hero = PlayerManager::Instance()->GetPlayer();
  ASSERT_NE(hero, nullptr);
  hero->Health.Set(50);
  // The debug kill key ends the hero where he stands; the revive offer stops the game.
  driver.SetKey(Key::KeypadMinus, true);
  driver.Step();
  driver.SetKey(Key::KeypadMinus, false);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("RevivePanel"); }, 3));
  EXPECT_EQ(Time::Scale(), 0);

  TapOrFail(driver, "ReviveButton");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("FullScreenAd"); }, 3)) << "the placeholder video plays";
  driver.Wait(1);
  TapOrFail(driver, "Close");  // closed early: no reward
  driver.Wait(1);
  EXPECT_TRUE(Shows("RevivePanel")) << "the offer stays after an early close";
  EXPECT_TRUE(hero->Dead || hero->Health.Current <= 0);

  driver.Wait(2);
  TapOrFail(driver, "ReviveButton");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("FullScreenAd"); }, 3));
  ASSERT_TRUE(driver.WaitUntil([] { return !Shows("FullScreenAd"); }, 8)) << "watched to its end, it closes";
  driver.Wait(1);
  EXPECT_FALSE(Shows("RevivePanel"));
  EXPECT_EQ(Time::Scale(), 1) << "play resumes";
  EXPECT_GE(hero->Health.Current, 799.0f) << "revived with the remote health on the spot";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
