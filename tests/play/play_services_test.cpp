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
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 12));
  driver.Step(2);
  TapOrFail(driver, "Play");
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Game"; }, 10));
}

TEST(PlayServices, TheBannerShowsFromTheStartOfPlay) {
  GameDriver driver;
  LaunchIntoPlay(driver);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("BannerPlaceholder"); }, 5)) << "the hub asks for it at the start";
  driver.Wait(2);
  EXPECT_TRUE(Shows("BannerPlaceholder")) << "nothing in play hides it";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
