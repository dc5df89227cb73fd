// The main menu's buttons, tapped in the built menu scene: each reaches the menu's own handler, which shows its
// question or panel, places its ad and sends its analytics event.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "missions/credits/credits_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
#include "platform/system/application.h"
#include "platform/ui/ui.h"
#include "play_support.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/sound/background_music.h"
#include "runtime/sound/radio_manager.h"

namespace bay {
namespace {

using play::Shows;

bool Asks(const char* question) { return Ui::Current()->FindWidget(question).has_value(); }

class PlayMenuButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_unique<GameDriver>(play::At("Menu"));
    ASSERT_TRUE(driver->Boot());
    Preferences::SetInt("POLICY_ACCEPTED", 1);
    BaseProfile::StoreValue(true, PerformanceDetecting::kPerformanceDetectedKey);
    ASSERT_TRUE(driver->WaitUntil([] { return Shows("PlayButton"); }, 3));
  }
  void Tap(const std::string& control) {
    play::TapOrFail(*driver, control);
    driver->Step(2);
  }
  void TearDown() override { Log::RemoveListener(listener); }
  /// How many analytics events of this name the menu has sent, with or without a service to carry them.
  int Sent(const std::string& event) const {
    int n = 0;
    for (const std::string& line : lines)
      if (line == "Quorv_" + event || line == "Quorv_Firebase_" + event) ++n;
    return n;
  }
  std::unique_ptr<GameDriver> driver;
  std::vector<std::string> lines;
  int listener = Log::AddListener([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
};

TEST_F(PlayMenuButtons, EachButtonReachesItsHandler) {
  struct Case {
    const char* button;
    const char* event;       ///< Sent by the tap; empty sends none of ours.
    std::function<bool()> shows;  ///< What the tap brings up.
    const char* closer;      ///< Taps the way back.
    const char* closedEvent = "";  ///< Sent by the way back; empty sends none of ours.
  };
  const Case cases[] = {
      {"SettingsButton", "Settings_Panel_Opened", [] { return Shows("SettingsCard"); }, "BackButton",
       "Settings_Panel_Closed"},
      {"QuitButton", "Quit_Panel_Opened", [] { return Asks("Are you sure you want to quit?"); },
       "NoButton"},
      {"NewGameButton", "", [] { return Asks("Start a new game? All progress will be lost."); }, "NoButton"},
      {"WardrobeButton", "", [] { return Shows("WardrobeDone") && !Shows("PlayButton"); }, "WardrobeDone"},
      {"MenuShopButton", "Menu_Shop_Btn_Pressed", [] { return true; }, ""},
      {"LevelsButton", "Menu_Levels_Btn_Pressed", [] { return Shows("LevelsBackButton"); }, "LevelsBackButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const int before = *c.event ? Sent(c.event) : 0;
    Tap(c.button);
    if (*c.event) {
      EXPECT_EQ(Sent(c.event), before + 1);
    }
    EXPECT_TRUE(c.shows());
    if (!*c.closer) break;  // the shop leaves the menu for the city
    const int closedBefore = *c.closedEvent ? Sent(c.closedEvent) : 0;
    Tap(c.closer);
    if (*c.closedEvent) {
      EXPECT_EQ(Sent(c.closedEvent), closedBefore + 1);
    }
    EXPECT_TRUE(driver->WaitUntil([] { return Shows("PlayButton"); }, 2));
    EXPECT_FALSE(Application::IsQuitting());
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMenuButtons, PlaySendsItsEventAndLoadsTheCity) {
  Tap("PlayButton");
  EXPECT_EQ(Sent("Play_Btn_Pressed"), 1);
  // The loading bar fills for 4 s before the city's load even starts.
  driver->Wait(3.6f);
  EXPECT_EQ(play::ActiveScene(), "Menu");
  EXPECT_TRUE(Shows("LoadingPanel")) << "the bar still fills";
  EXPECT_TRUE(driver->WaitUntil([] { return play::ActiveScene() == "Game"; }, 12));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The credits name the music in use: the menu's theme and every song that the city's radio plays.
TEST_F(PlayMenuButtons, TheCreditsScrollAndNameEverySongOfTheCitysRadio) {
  Tap("SettingsButton");
  Tap("CreditsButton");
  CreditsManager* credits = SceneObject::FindOfType<CreditsManager>();
  ASSERT_TRUE(credits);
  EXPECT_TRUE(driver->WaitUntil([&] { return credits->LinesShown() >= 3; }, 5)) << "the lines scroll up";
  const std::vector<std::string> lines = credits->CreditsLines;
  Tap("CloseCreditsButton");
  Tap("BackButton");
  Tap("PlayButton");
  ASSERT_TRUE(driver->WaitUntil([] { return play::ActiveScene() == "Game"; }, 12));
  RadioManager* radio = RadioManager::Instance();
  ASSERT_TRUE(radio);
  auto credited = [&](const std::string& name) { return std::find(lines.begin(), lines.end(), name) != lines.end(); };
  int songs = 0;
  for (const auto& station : radio->Stations)
    for (const auto& clip : station.AudioClips) {
      ++songs;
      EXPECT_TRUE(credited(clip->Name())) << clip->Name();
    }
  EXPECT_GT(songs, 0);
  for (const auto& clip : BackgroundMusic::Instance()->Clips) EXPECT_TRUE(credited(clip->Name())) << clip->Name();
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMenuButtons, QuitAnsweredYesQuitsTheGame) {
  Tap("QuitButton");
  const int before = Sent("Quit_Yes_Pressed");
  Tap("YesButton");
  EXPECT_TRUE(Application::IsQuitting());
  EXPECT_EQ(Sent("Quit_Yes_Pressed"), before + 1);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMenuButtons, AtAKeyboardEnterAnswersTheQuestionYes) {
  Tap("QuitButton");
  Press(*driver, Key::Enter);
  EXPECT_TRUE(Application::IsQuitting());
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMenuButtons, ANewGameClearsTheProgressAndLoadsTheCity) {
  PlayerInfoManager::SetMoney(12345);
  Tap("NewGameButton");
  Tap("YesButton");
  EXPECT_NE(PlayerInfoManager::Money(), 12345);
  SceneObject* loading = SceneObject::Find("LoadingPanel");
  EXPECT_TRUE(loading && loading->ActiveInHierarchy());
  EXPECT_TRUE(driver->WaitUntil([] { return play::ActiveScene() == "Game"; }, 8));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The menu's shop button asks the next game to open the shop. A launch that ends before that game arrives leaves
// no such request behind: the next launch's game starts with the shop shut and the time running.
TEST_F(PlayMenuButtons, AShopAskedForJustBeforeTheLaunchEndedStaysShutInTheNext) {
  Tap("MenuShopButton");
  driver.reset();
  GameDriver next(play::At("Game"));
  ASSERT_TRUE(next.Boot());
  next.Wait(1);
  EXPECT_FALSE(Shows("CloseShopButton"));
  EXPECT_GT(Time::Scale(), 0);
  EXPECT_EQ(next.Errors(), 0) << next.LastError();
}

}  // namespace
}  // namespace bay
