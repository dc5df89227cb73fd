// The quality and sound settings: the first-run benchmark's pick, and what the pause settings set holding across a
// relaunch.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "app/player_hands.h"
#include "economy/pickups/pick_up_manager.h"
#include "platform/storage/preferences.h"
#include "platform/ui/slider.h"
#include "play/play_runtime_fixture.h"
#include "play/shot_path.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/flow/scene_loader.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/quality/quality_manager.h"
#include "runtime/sound/sound_manager.h"

namespace bay {
namespace {

using play::Shows;

// Plays a first launch in order: the splash asks for the menu and is sent to the benchmark
// instead, the benchmark runs and stores a level, and the scene its loader held back becomes the
// active one. Asking the same question again at the end then gives the menu itself, because
// detection now counts as done.
TEST_F(PlayRuntime, FirstRunBenchmarkPicksTheLevelAndReleasesTheNextScene) {
  LoadStreets();
  ASSERT_TRUE(SceneManager::Exists(PerformanceDetecting::kSceneName));
  EXPECT_EQ(PerformanceDetecting::SceneAfterSplash("MainMenu"), PerformanceDetecting::kSceneName);
  engine().LoadSceneNow(PerformanceDetecting::kSceneName, false);
  auto* screen = SceneObject::FindOfType<PerformanceDetecting>();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->sceneLoader.Get(), nullptr);
  // Copied to a string before the run, since the scene changes during it and the loader is not
  // read again afterwards.
  std::string next = SceneLoader::NameOf(screen->sceneLoader->sceneName);
  Run(12);
  EXPECT_TRUE(PerformanceDetecting::PerformanceDetected());
  // Only the lower bound is checked, as the exact level depends on the frames drawn; the next test
  // pins levels to frame rates.
  EXPECT_GE(QualityManager::QualityLevel(), 6);
  Run(1);
  ASSERT_NE(SceneManager::Active(), nullptr);
  EXPECT_EQ(SceneManager::Active()->Name(), SceneManager::Resolve(next)) << "the held-back scene is released";
  EXPECT_EQ(PerformanceDetecting::SceneAfterSplash("MainMenu"), "MainMenu") << "the second launch skips it";
}

// The level follows the frames the machine draws during the benchmark: one that draws few gets the lowest level,
// whatever its processor does.
TEST_F(PlayRuntime, FirstRunBenchmarkGivesASlowMachineTheLowestLevel) {
  LoadStreets();
  const std::pair<float, int> cases[] = {{60, 9}, {45, 8}, {35, 7}, {15, 6}};
  for (auto [fps, level] : cases) {
    SCOPED_TRACE(fmt::format("{} frames a second", fps));
    // Each round must begin as a first launch. Were detection still true from the round before,
    // the loop below would draw no frame and the old level would be compared.
    Preferences::DeleteAll();
    engine().LoadSceneNow(PerformanceDetecting::kSceneName, false);
    // Caps the run at 12 seconds of game time whatever the rate: 720 frames of 1/60 s at 60, 180
    // frames of 1/15 s at 15. A benchmark that never finishes therefore fails the check below
    // instead of hanging.
    for (int i = 0; i < FloatToInt(12 * fps) && !PerformanceDetecting::PerformanceDetected(); ++i)
      engine().Frame(1 / fps);
    EXPECT_TRUE(PerformanceDetecting::PerformanceDetected());
    EXPECT_EQ(QualityManager::QualityLevel(), level);
  }
}

/// Taps a slider's track at a fraction of its length, as a finger would.
bool SetSlider(GameDriver& driver, std::string_view name, float fraction) {
  Ui* ui = Ui::Current();
  auto w = ui ? ui->FindWidget(name) : std::nullopt;
  if (!w || !w->reachable) return false;
  Rect r = w->screenRect;
  // A track starting at x = 100 and 200 wide, tapped at 0.3, is touched at x = 160, halfway up its
  // height.
  Vec2 at{r.x + r.width * fraction, r.y + r.height * 0.5f};
  driver.Touch(0, InputEvent::Kind::FingerDown, at);
  // The press and the release each get a frame of their own, so the UI meets them one after the
  // other.
  driver.Step();
  driver.Touch(0, InputEvent::Kind::FingerUp, at);
  driver.Step();
  return true;
}

// Two drivers share one profile folder, each in its own block, so the first is destroyed before
// the second boots. What the second finds is compared with what the first set by touch and earned
// on foot.
TEST_F(PlayRuntime, SoundAndQualitySetInThePauseSettingsHoldAcrossTheMenuAndARelaunch) {
  // The process id keeps runs going on side by side out of each other's folder; the removal below
  // clears leftovers under the same name.
  std::string profile = ::testing::TempDir() + "bayline_runtime_settings-" + std::to_string(::getpid());
  std::filesystem::remove_all(profile);
  // Declared outside both blocks to carry the sum from the first game to the second.
  int money = 0;
  {
    GameDriver driver(DriverOptions{.profileDir = profile, .scene = "Game"});
    ASSERT_TRUE(driver.Boot());
    Preferences::SetInt("POLICY_ACCEPTED", 1);  // accepted on an earlier launch, so the menu asks nothing
    driver.Wait(1);
    // A note dropped in the street, as a downed passer-by leaves one; the hero walks over it.
    Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
    ASSERT_NE(hero, nullptr);
    const int before = PlayerInfoManager::Money();
    const Vec3 note = hero->GetTransform().Position() + hero->GetTransform().Forward() * 2.5f;
    PickUpManager::Instance().GenerateMoneyOnPoint(note);
    // The walk ends when the money rises, not on arrival, so reaching the spot without a pickup
    // fails.
    ASSERT_TRUE(WalkTo(
        driver, hero->Owner(), [&] { return note; }, [&] { return PlayerInfoManager::Money() > before; }, 6))
        << "the note is picked up";
    money = PlayerInfoManager::Money();
    EXPECT_GE(money - before, PickUpManager::MinMoney);
    ASSERT_TRUE(driver.Tap("PauseButton"));
    driver.Wait(0.3f);
    ASSERT_TRUE(driver.Tap("PauseSettingsButton"));
    driver.Wait(0.3f);
    ASSERT_TRUE(SetSlider(driver, "SoundVolume", 0.3f));
    driver.Shot(play::ShotPath("pause_settings"));
    // The tolerance accepts 0.26 to 0.34, as a tap lands only near the asked fraction.
    EXPECT_NEAR(SoundManager::Instance().GetSoundValue(), 0.3f, 0.04f);
    ASSERT_TRUE(driver.Tap("QualityLow"));
    driver.Wait(0.5f);
    EXPECT_EQ(QualityManager::QualityLevel(), QualityManager::LowQualityLevelIndex);
    EXPECT_TRUE(driver.Tap("SettingsBackButton"));
    driver.Wait(0.3f);
    ASSERT_TRUE(driver.Tap("HomeButton"));
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("PlayButton"); }, 20)) << "back in the menu";
    ASSERT_TRUE(driver.Tap("SettingsButton"));
    driver.Wait(0.3f);
    ASSERT_NE(SceneObject::Find("SoundVolume"), nullptr);
    EXPECT_NEAR(SceneObject::Find("SoundVolume")->Get<Slider>()->Value(), 0.3f, 0.04f) << "the menu shows it";
    EXPECT_EQ(PlayerInfoManager::Money(), money) << "the wallet too";
    driver.Shot(play::ShotPath("menu_settings"));
    // Play again from the menu: the city's HUD works as before.
    ASSERT_TRUE(driver.Tap("BackButton"));
    driver.Step(2);
    ASSERT_TRUE(driver.Tap("PlayButton"));
    // Waits for the button as well as the scene's name, because the next steps tap the HUD.
    ASSERT_TRUE(driver.WaitUntil([] { return SceneManager::Active()->Name() == "Game" && Shows("PauseButton"); }, 12));
    EXPECT_NEAR(SoundManager::Instance().GetSoundValue(), 0.3f, 0.04f);
    EXPECT_EQ(PlayerInfoManager::Money(), money);
    ASSERT_TRUE(driver.Tap("PauseButton"));
    driver.Step(2);
    EXPECT_TRUE(Shows("PauseSettingsButton")) << "the pause opens";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  {
    GameDriver driver(DriverOptions{.profileDir = profile, .scene = "Game"});
    ASSERT_TRUE(driver.Boot());
    driver.Wait(1);
    EXPECT_NEAR(SoundManager::Instance().GetSoundValue(), 0.3f, 0.04f);
    EXPECT_EQ(QualityManager::QualityLevel(), QualityManager::LowQualityLevelIndex);
    EXPECT_EQ(PlayerInfoManager::Money(), money) << "the money picked up is kept";
    TrafficManager* traffic = TrafficManager::TryInstance();
    ASSERT_NE(traffic, nullptr);
    // Nothing taps the quality button in this second game, so the caps must follow from the level
    // kept in the profile.
    EXPECT_EQ(traffic->MaxCountVehicles, 3) << "Low caps the traffic at 3 cars";
    EXPECT_EQ(traffic->MaxCountPedestrians, 3) << "and 3 people";
    EXPECT_TRUE(Shows("PauseButton")) << "the HUD works";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  std::filesystem::remove_all(profile);
}

}  // namespace
}  // namespace bay
