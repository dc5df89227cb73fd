#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "play/play_support.h"
#include "content/scenes/scenes.h"
#include "hud/log/in_game_log_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
#include "platform/system/application.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "support/scratch_folder.h"

namespace bay {
namespace {

using play::ActiveScene;
// Here a text counts as shown once it is laid out, whether or not it takes a finger.
constexpr auto& Shows = play::OnScreen;
using play::TextOf;

/// The device counts as measured, so the splash leads straight to the menu.
void SkipBenchmark() { BaseProfile::StoreValue(true, PerformanceDetecting::kPerformanceDetectedKey); }

using play::At;

TEST(PlayHudScenes, StartUpRoadIsInBuildOrderAndNamesPairUp) {
  RegisterScenes();
  std::vector<std::string> names = SceneManager::Names();
  auto index = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(index("Splash"), index("Menu"));
  EXPECT_LT(index("Menu"), index("Game"));
  EXPECT_LT(index("Game"), index("CityTour"));
  EXPECT_EQ(SceneManager::Resolve("MainMenu"), "Menu");
  EXPECT_EQ(SceneManager::Resolve("GamePlay"), "Game");
}

class PlayHud : public ::testing::Test {
 protected:
  void Tap(std::string_view what) {
    play::TapOrFail(driver, what);
  }
  /// The start-up's app-open placeholder covers the menu; the player closes it with its close button.
  void CloseStartAd() {
    auto showing = [] {
      SceneObject* ad = SceneObject::Find("FullScreenAd");
      return ad && ad->ActiveInHierarchy();
    };
    if (!driver.WaitUntil(showing, 1.5f)) return;
    Tap("Close");
    driver.Step(2);
    ASSERT_FALSE(showing());
  }
  /// Boots with the privacy policy already accepted, as on every launch after the first.
  bool BootConsented() {
    if (!driver.Boot()) return false;
    Preferences::SetInt("POLICY_ACCEPTED", 1);
    return true;
  }
  /// Boots at the splash and plays on to the city by the play button.
  void ToTheCity() {
    ASSERT_TRUE(BootConsented());
    SkipBenchmark();
    driver.Step();
    ASSERT_EQ(ActiveScene(), "Splash");
    driver.Wait(2.8f);
    EXPECT_EQ(ActiveScene(), "Splash") << "the splash stands for 3 s";
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 1));
    CloseStartAd();
    driver.Step(2);
    Tap("Play");
    driver.Step();
    EXPECT_TRUE(Shows("LoadingPanel"));
    driver.Wait(3.8f);
    EXPECT_EQ(ActiveScene(), "Menu") << "the bar runs 4 s before the gameplay load";
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Game"; }, 1));
    driver.Step(2);
  }
  GameDriver driver{At("Splash")};
};

TEST_F(PlayHud, SplashMenuPlayPauseAndHomeByTapsAndKeys) {
  ToTheCity();
  EXPECT_EQ(Preferences::GetInt("FirstTimeADCheck"), 1);
  EXPECT_EQ(Time::Scale(), 1);

  // Pause by tap, resume by the P key.
  Tap("PauseButton");
  driver.Step();
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_TRUE(Shows("Paused"));
  EXPECT_FALSE(Shows("PauseButton"));
  driver.SetKey(Key::P, true);
  driver.Step();
  driver.SetKey(Key::P, false);
  driver.Step(2);
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_FALSE(Shows("Paused"));

  // The wallet redraws on every change.
  PlayerInfoManager::Instance()->SetInfoValue(PlayerInfoType::Money, 1250);
  driver.Step();
  EXPECT_EQ(TextOf("MoneyText"), "1 250");

  // Five quick money lines come up in order, never more than three at once.
  for (int amount : {250, 100, 75, 40, 10})
    InGameLogManager::Instance().RegisterNewMessage(MessageType::Money, std::to_string(amount));
  std::vector<std::string> order;
  size_t mostShown = 0;
  for (int frame = 0; frame < 400; ++frame) {
    driver.Step();
    const auto& shown = InGameLogManager::Instance().ShownMessages();
    mostShown = std::max(mostShown, shown.size());
    for (auto& line : shown) {
      std::string text = line.Get() ? line->Get<Text>()->text : "";
      if (std::find(order.begin(), order.end(), text) == order.end()) order.push_back(text);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"250$", "100$", "75$", "40$", "10$"}));
  EXPECT_LE(mostShown, 3u);
  EXPECT_EQ(InGameLogManager::Instance().Shown(), 0u) << "every line leaves after its lifetime";

  // Home: 5 s of loading on real time while paused, then the menu.
  Tap("PauseButton");
  driver.Step();
  Tap("Main menu");
  driver.Step();
  EXPECT_TRUE(Shows("LoadingScreen"));
  driver.Wait(4.5f);
  EXPECT_EQ(ActiveScene(), "Game");
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 1));
  driver.Step(2);

  // Play again: time runs and the wallet still follows the value.
  Tap("Play");
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Game"; }, 5));
  driver.Step(2);
  EXPECT_EQ(Time::Scale(), 1);
  PlayerInfoManager::Instance()->SetInfoValue(PlayerInfoType::Money, 40);
  driver.Step();
  EXPECT_EQ(TextOf("MoneyText"), "40");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayHud, QuitAndNewGameAskFirstAndSettingsGoBackByKey) {
  ASSERT_TRUE(BootConsented());
  SkipBenchmark();
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 4));
  CloseStartAd();
  driver.Step(2);
  Tap("Quit");
  driver.Step();
  EXPECT_TRUE(Shows("Are you sure you want to quit?"));
  EXPECT_FALSE(Shows("Header")) << "the quit question has no header";
  // Its message stands in the middle of the card over the buttons, not under an empty header line.
  auto part = [](const char* name) { return SceneObject::Find("YesNoContent")->FindDeep(name); };
  auto words = [&part](const char* name) { return part(name)->Get<Text>()->WordsScreenRect(); };
  auto gaps = [&part, &words] {
    Rect card = part("Dialog")->Get<RectTransform>()->ScreenRect();
    Rect buttons = part("YesButton")->Get<RectTransform>()->ScreenRect();
    Rect message = words("Message");
    // Screen y may grow either way: measure from the card's edge away from the buttons.
    const bool buttonsLow = buttons.Center().y < card.Center().y;
    float cardEdge = buttonsLow ? card.Max().y : card.Min().y;
    float buttonsEdge = buttonsLow ? buttons.Max().y : buttons.Min().y;
    return std::pair{std::abs(cardEdge - (buttonsLow ? message.Max().y : message.Min().y)),
                     std::abs((buttonsLow ? message.Min().y : message.Max().y) - buttonsEdge)};
  };
  auto [above, below] = gaps();
  EXPECT_NEAR(above, below, 6) << "the space over the message and under it, to the buttons";
  std::string why;
  EXPECT_FALSE(driver.Tap("Play", &why)) << "the question covers the menu";
  Tap("No");
  driver.Step();
  EXPECT_FALSE(Shows("Are you sure you want to quit?"));
  EXPECT_FALSE(Application::IsQuitting());
  EXPECT_EQ(Time::Scale(), 1) << "the answer gives back the time the question stopped";

  Tap("Settings");
  driver.Step();
  EXPECT_TRUE(Shows("MusicToggle"));
  EXPECT_FALSE(Shows("Play"));
  driver.SetKey(Key::P, true);
  driver.Step();
  driver.SetKey(Key::P, false);
  driver.Step(2);
  EXPECT_TRUE(Shows("Play"));

  // A new game asks first; No keeps the money, Yes clears it and plays.
  PlayerInfoManager::Instance()->SetInfoValue(PlayerInfoType::Money, 500);
  for (bool agree : {false, true}) {
    Tap("New game");
    driver.Step();
    EXPECT_TRUE(Shows("Start a new game? All progress will be lost."));
    EXPECT_TRUE(Shows("New Game"));
    Rect header = words("Header"), message = words("Message");
    EXPECT_TRUE(header.Intersect(message).Empty()) << "the header stands clear over the message";
    Tap(agree ? "Yes" : "No");
    driver.Step();
    EXPECT_FALSE(Shows("Start a new game? All progress will be lost."));
    EXPECT_EQ(PlayerInfoManager::Money(), agree ? 0 : 500);
  }
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Game"; }, 5));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayHudSettings, MusicOffStaysSilentAfterARelaunch) {
  ScratchFolder profile("play_hud_settings");
  float db = 1;
  {
    GameDriver driver(At("Menu", profile));
    ASSERT_TRUE(driver.Boot());
    Preferences::SetInt("POLICY_ACCEPTED", 1);
    driver.Step(2);
    ASSERT_TRUE(AudioMixer::Main().GetFloat("Music", db));
    EXPECT_EQ(db, 0) << "a fresh install plays music";
    ASSERT_TRUE(driver.Tap("Settings"));
    driver.Step();
    ASSERT_TRUE(driver.Tap("MusicToggle"));
    driver.Step();
    ASSERT_TRUE(AudioMixer::Main().GetFloat("Music", db));
    EXPECT_EQ(db, -80);
    ASSERT_TRUE(AudioMixer::Main().GetFloat("Sound", db));
    EXPECT_EQ(db, 0);
  }
  AudioMixer::Main().Reset();  // The process outlives the game here; a real relaunch starts at 0 dB.
  {
    GameDriver driver(At("Splash", profile));
    ASSERT_TRUE(driver.Boot());
    driver.Step(2);
    ASSERT_TRUE(AudioMixer::Main().GetFloat("Music", db));
    EXPECT_EQ(db, -80) << "muted without opening the settings";
  }
  AudioMixer::Main().Reset();
}

// Every screen the menu opens can be left with the back key, a step at a time, back to the menu's own buttons.
TEST(PlayHudMenu, EveryMenuScreenStepsBackWithTheBackKey) {
  ScratchFolder profile("play_hud_back_key");
  GameDriver driver(At("Menu", profile));
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt("POLICY_ACCEPTED", 1);  // consent was given on an earlier launch
  driver.Step(2);
  auto back = [&] {
    driver.SetKey(Key::Back, true);
    driver.Step();
    driver.SetKey(Key::Back, false);
    driver.Step(3);
  };
  struct Case {
    const char* open;
    std::vector<const char*> screens;  // what shows after each tap, innermost last; the back key undoes them in turn
    std::vector<const char*> taps;     // the taps after the first, one per further screen
  };
  const Case cases[] = {
      {"SettingsButton", {"BackButton"}, {}},
      {"LevelsButton", {"LevelsBackButton"}, {}},
      {"CoinsStoreButton", {"CloseCoinsStore"}, {}},
      {"WardrobeButton", {"WardrobeDone", "OutfitOverview"}, {"WearShirt"}},
      {"PlayerBadge", {"ConfirmPickButton"}, {}},
      {"PlayerCard", {"ConfirmAvatarButton"}, {}},
  };
  std::string why;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    ASSERT_TRUE(driver.Tap(c.open, &why)) << why;
    driver.Step(3);
    // An ad break in front is closed as a player closes it.
    if (driver.WaitUntil([] { return Shows("FullScreenAd"); }, 0.5f)) {
      ASSERT_TRUE(driver.Tap("Close", &why)) << why;
      driver.Step(3);
    }
    const char* first = c.screens[0];
    ASSERT_TRUE(driver.WaitUntil([first] { return Shows(first); }, 2));
    for (size_t i = 0; i < c.taps.size(); ++i) {
      ASSERT_TRUE(driver.Tap(c.taps[i], &why)) << why;
      driver.Step(3);
      ASSERT_TRUE(Shows(c.screens[i + 1]));
    }
    for (size_t i = c.screens.size(); i-- > 0;) {
      back();
      EXPECT_FALSE(Shows(c.screens[i])) << "one press leaves " << c.screens[i];
      if (i > 0) {
        EXPECT_TRUE(Shows(c.screens[i - 1])) << "and only that screen";
      }
    }
    EXPECT_TRUE(Shows("PlayButton"));
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayHudConsent, FirstLaunchAsksOnceThenProfileThenMenu) {
  ScratchFolder profile("play_hud_consent");
  {
    GameDriver driver(At("Menu", profile));
    ASSERT_TRUE(driver.Boot());
    driver.Step(2);
    EXPECT_TRUE(Shows("I agree"));
    std::string why;
    EXPECT_FALSE(driver.Tap("Play", &why)) << "only the consent panel shows on a first launch";
    ASSERT_TRUE(driver.Tap("I agree", &why)) << why;
    driver.Step();
    EXPECT_EQ(Preferences::GetInt("POLICY_ACCEPTED"), 1) << "stored at once";
    EXPECT_FALSE(Shows("SaveProfileButton")) << "the profile waits for the 5 s loading";
    driver.Wait(4.5f);
    EXPECT_FALSE(Shows("SaveProfileButton"));
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("ConfirmAvatarButton"); }, 6)) << "then the profile shows";
    EXPECT_FALSE(Shows("I agree"));
    // Avatar 2 is locked: its video plays, and its reward unlocks it and opens the form.
    ASSERT_TRUE(driver.Tap("Avatar2", &why)) << why;
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("SaveProfileButton"); }, 10)) << "the reward opens the form";
    EXPECT_EQ(Preferences::GetInt("AvatarUnlocked_2"), 1);
    ASSERT_TRUE(driver.Tap("SaveProfileButton", &why)) << why;
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("Play"); }, 8)) << "saving the profile opens the menu";
    EXPECT_EQ(Preferences::GetInt("SelectedAvatar"), 2);
    EXPECT_EQ(TextOf("PlayerName"), TextOf("BadgeName")) << "one name on both cards";
    EXPECT_EQ(TextOf("PlayerName"), "user_197") << "the field's hint is no name to show";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  {
    GameDriver driver(At("Menu", profile));
    ASSERT_TRUE(driver.Boot());
    driver.Step(2);
    EXPECT_FALSE(Shows("I agree")) << "a later launch skips consent";
    EXPECT_TRUE(Shows("Play"));
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
}

}  // namespace
}  // namespace bay
