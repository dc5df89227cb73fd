// Offers paid by a watched video in play, and the menu's once-only follow reward beside the screenshot key.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "app/player_hands.h"
#include "platform/storage/preferences.h"
#include "platform/system/screen.h"
#include "platform/ui/text.h"
#include "play/play_runtime_fixture.h"
#include "play/shot_path.h"
#include "player/managers/player_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_status_npc.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "services/ads/ads_manager.h"
#include "vehicles/police/police_siren.h"

namespace bay {
namespace {

using play::Shows;

/// The police around: officers on foot and the police cars sent out for him that the player does not drive. The
/// police car parked empty at the kerb of the spawn's street is no patrol.
int PoliceAround() {
  int n = 0;
  for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>())
    if (npc->faction == Faction::Police && !npc->Dead) ++n;
  for (PoliceSiren* siren : SceneObject::FindAllOfType<PoliceSiren>())
    if (!siren->playerIsdDriving && PoolManager::Instance().IsInUse(siren->Owner())) ++n;
  return n;
}

/// Taps an offer and sits through its placeholder video until it closes by itself.
/// While the next video is still loading a tap shows nothing, so the player taps again a little later.
::testing::AssertionResult WatchOffer(GameDriver& driver, std::string_view button) {
  std::string why;
  bool shown = false;
  for (int attempt = 0; attempt < 4 && !shown; ++attempt) {
    if (attempt > 0) driver.Wait(2);
    shown = Shows("FullScreenAd");  // a late video of the last tap
    if (!shown && !driver.Tap(button, &why)) {
      // The "not available" note of the last tap covers it: closed as a player does, then the offer again.
      if (!driver.Tap("OK", &why)) return ::testing::AssertionFailure() << why;
      driver.Step(2);
      if (!driver.Tap(button, &why)) return ::testing::AssertionFailure() << why;
    }
    shown = shown || driver.WaitUntil([] { return Shows("FullScreenAd"); }, 3);
  }
  if (!shown) return ::testing::AssertionFailure() << "no video after " << button;
  if (!driver.WaitUntil([] { return !Shows("FullScreenAd"); }, 10))
    return ::testing::AssertionFailure() << "the video does not end";
  return ::testing::AssertionSuccess();
}

/// From the splash through the menu's play button into the city, on a profile past its first launch.
void LaunchIntoPlay(GameDriver& driver) {
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  auto active = [] { return SceneManager::Active() ? SceneManager::Active()->Name() : std::string(); };
  ASSERT_TRUE(driver.WaitUntil([&] { return active() == "Menu"; }, 12));
  // The start-up's app-open video may still cover the menu: close it as a player does.
  if (driver.WaitUntil([] { return Shows("FullScreenAd"); }, 1.5f)) {
    ASSERT_TRUE(driver.Tap("Close"));
  }
  driver.Step(2);
  ASSERT_TRUE(driver.Tap("Play"));
  ASSERT_TRUE(driver.WaitUntil([&] { return active() == "Game"; }, 10));
  driver.Wait(1);
}

TEST_F(PlayRuntime, LowHealthAndTwoStarsOfferRefillAndCalmingThatPayOnAWatchedVideo) {
  GameDriver driver;
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  Player* hero = PlayerManager::Instance()->GetPlayer();
  ASSERT_NE(hero, nullptr);
  EXPECT_FALSE(Shows("HealthOfferButton"));
  EXPECT_FALSE(Shows("PoliceOfferButton"));

  // Badly hurt, the hero is offered a refill; watched out, it fills him up and the offer goes.
  hero->Health.Set(hero->Health.Max * 0.25f);
  driver.Wait(0.5f);
  EXPECT_FALSE(Shows("HealthOfferButton")) << "a quarter is not low enough";
  hero->Health.Set(hero->Health.Max * 0.15f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("HealthOfferButton"); }, 2)) << "below a fifth it shows";
  // The offer asks first; declined, it waits on its button again.
  ASSERT_TRUE(driver.Tap("HealthOfferButton"));
  driver.Step(2);
  ASSERT_TRUE(Shows("HealthWatchButton"));
  play::ShotIfAsked(driver, "health_offer");
  EXPECT_EQ(AdsManager::MrecPlacement(), "Health_popup");
  EXPECT_FALSE(Shows("HealthOfferButton"));
  ASSERT_TRUE(driver.Tap("HealthLaterButton"));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("HealthOfferButton"); }, 1));
  EXPECT_FALSE(Shows("HealthWatchButton"));
  EXPECT_FALSE(AdsManager::MrecShown());
  ASSERT_TRUE(driver.Tap("HealthOfferButton"));
  driver.Step(2);
  ASSERT_TRUE(WatchOffer(driver, "HealthWatchButton"));
  driver.Step(2);
  EXPECT_GE(hero->Health.Current, hero->Health.Max * 0.95f);
  EXPECT_FALSE(Shows("HealthOfferButton"));
  EXPECT_EQ(Time::Scale(), 1);

  // Killed where he stands (the debug kill key), he is offered a revive with the game stopped; watched out, it
  // brings him back on the spot with the remote health.
  driver.Wait(2);
  hero->Health.Set(50);
  const Vec3 fellAt = hero->GetTransform().Position();
  Press(driver, Key::KeypadMinus);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("RevivePanel"); }, 3));
  EXPECT_EQ(Time::Scale(), 0) << "time stops";
  ASSERT_TRUE(WatchOffer(driver, "ReviveButton"));
  driver.Step(2);
  EXPECT_FALSE(Shows("RevivePanel"));
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_FALSE(hero->Dead);
  EXPECT_NEAR(hero->Health.Current, std::min(800.0f, hero->Health.Max), 1.0f) << "the revive adds 800";
  EXPECT_LT(Distance(hero->GetTransform().Position(), fellAt), 1.5f) << "on the spot";
  driver.Wait(1);

  // Two stars bring the police and the calming offer; watched out, the stars and the police are gone.
  FactionsManager& factions = FactionsManager::Instance();
  factions.ChangePlayerRelations(Faction::Police, -2 * PlayerRelations::OneStarWeight - 0.5f);
  auto stars = [&] { return FactionsManager::WantedStars(factions.GetPlayerRelationsValue(Faction::Police)); };
  ASSERT_EQ(stars(), 2);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("PoliceOfferButton"); }, 2));
  ASSERT_TRUE(driver.WaitUntil([] { return PoliceAround() > 0; }, 40)) << "the police come for him";
  ASSERT_GT(stars(), 0) << "still wanted when he takes the offer";
  ASSERT_TRUE(WatchOffer(driver, "PoliceOfferButton"));
  driver.Step(2);
  EXPECT_EQ(stars(), 0);
  // Those in his view are called off and go once he looks away: a look round sees the last of them off.
  for (const Vec3& way : {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(-1, 0, 0), Vec3(0, 0, 1)}) {
    play::TurnViewTowards(driver, way);
    driver.Wait(0.5f);
  }
  EXPECT_EQ(PoliceAround(), 0) << "the police are sent away";
  EXPECT_FALSE(Shows("PoliceOfferButton"));
  driver.Wait(3);
  EXPECT_EQ(PoliceAround(), 0) << "and do not come back at no stars";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayRuntime, FollowingPaysOnceInTheMenuAndTheScreenshotKeySavesTheFrame) {
  std::string profile = ::testing::TempDir() + "bayline_runtime_follow-" + std::to_string(::getpid());
  std::filesystem::remove_all(profile);
  GameDriver driver(DriverOptions{.profileDir = profile});
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("FollowPageOne"); }, 15));
  if (driver.WaitUntil([] { return Shows("FullScreenAd"); }, 1.5f)) {
    ASSERT_TRUE(driver.Tap("Close"));
  }
  driver.Shot(play::ShotPath("menu_follow_us"));
  const Text* label = SceneObject::Find("FollowUsText")->Get<Text>();
  EXPECT_EQ(label->text, "follow us to get bonuses 2000");
  const int money = PlayerInfoManager::Money();
  ASSERT_TRUE(driver.Tap("FollowPageOne"));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 2000);
  EXPECT_EQ(label->text, "follow us");
  ASSERT_TRUE(driver.Tap("FollowPageTwo"));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 2000) << "paid once across both pages";

  ASSERT_TRUE(driver.Tap("Play"));
  ASSERT_TRUE(driver.WaitUntil([] { return SceneObject::Find("PauseButton") != nullptr; }, 15));
  driver.Wait(1);
  Press(driver, Key::Keypad0);
  driver.Step(2);
  std::vector<std::filesystem::path> shots;
  for (const auto& entry : std::filesystem::directory_iterator(profile))
    if (entry.path().filename().string().starts_with("screen-")) shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u) << "the screenshot key writes one picture to the data folder";
  EXPECT_TRUE(shots[0].filename().string().starts_with(fmt::format("screen-{}x{}-", Screen::Width(), Screen::Height())));
  EXPECT_GT(std::filesystem::file_size(shots[0]), 10000u);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  std::filesystem::remove_all(profile);
}

}  // namespace
}  // namespace bay
