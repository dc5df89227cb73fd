/*
 * Checks the HUD parts that stop and restart the game: the yes/no question, the panel switcher and
 * the pause, win and lose calls of the HUD. What ties them together is the global time scale,
 * which a question or a pause sets to 0 and its end sets back to 1. Since that state belongs to no
 * scene object, the tests also check who may undo a stop, and leave time running when they end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../runtime/runtime_fixture.h"
#include "hud/game/ui_game.h"
#include "hud/menus/menu_panel_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "runtime/session/gameplay_utils.h"

namespace bay {
namespace {

class HudPanels : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    // Pause and time scale are reached by static calls, not through the scene, so they are set to
    // running before each test.
    GameplayUtils::ResumeGame();
    Time::SetScale(1);
    SceneObject& root = SceneObject::Create("Modal");
    panel = &root.Add<UniversalYesNoPanel>();
    SceneObject& content = SceneObject::Create("Content", &root);
    SceneObject& header = SceneObject::Create("Header", &content);
    panel->Content = content;
    panel->HeaderContent = header;
    panel->HeaderText = header.Add<Text>();
    panel->MessageText = SceneObject::Create("Message", &content).Add<Text>();
    panel->YesButton = SceneObject::Create("Yes", &content).Add<Button>();
    content.SetActive(false);
  }
  UniversalYesNoPanel* panel = nullptr;
};

TEST_F(HudPanels, QuestionStopsTimeAndEitherAnswerResumesBeforeItsCallback) {
  for (bool yes : {true, false}) {
    // No real scale is -1, so a callback that never runs fails the check below.
    float scaleInCallback = -1;
    panel->DisplayOffer(
        "Repair?", "Fix the car for 100$", [&] { scaleInCallback = Time::Scale(); },
        [&] { scaleInCallback = Time::Scale(); }, false);
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_TRUE(panel->Asking());
    yes ? panel->YesClick() : panel->NoClick();
    EXPECT_EQ(scaleInCallback, 1) << (yes ? "yes" : "no");
    EXPECT_FALSE(panel->Asking()) << "the question is gone after either answer";
    EXPECT_EQ(Time::Scale(), 1);
  }
}

TEST_F(HudPanels, CallbackMayAskAgainAndKeepTimeStopped) {
  // The No callback asks in its turn. The first question has to be closed before the callback
  // runs, or closing it would take the second one down too.
  panel->DisplayOffer(
      "Repair?", "Fix the car?", nullptr,
      [&] { panel->DisplayOffer("Revive?", "Watch an ad to live on?", nullptr, nullptr, false); }, false);
  panel->NoClick();
  EXPECT_TRUE(panel->Asking()) << "a question asked by the callback survives";
  EXPECT_EQ(panel->MessageText->text, "Watch an ad to live on?");
  EXPECT_EQ(Time::Scale(), 0);
  panel->HidePanel();
  EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(HudPanels, QuestionOverAPauseOwesNoResumeAndNullHeaderKeepsOldText) {
  panel->DisplayOffer("Old", "first", nullptr, nullptr, false);
  panel->HidePanel();
  // Time is already stopped when the question opens, so its answer must leave it stopped.
  GameplayUtils::PauseGame();
  panel->DisplayOffer(nullptr, "Start a new game? All progress will be lost.", nullptr, nullptr, true);
  EXPECT_FALSE(panel->HeaderContent->ActiveSelf());
  EXPECT_EQ(panel->HeaderText->text, "Old");
  EXPECT_FALSE(panel->YesButton->interactable);
  panel->YesClick();
  EXPECT_EQ(Time::Scale(), 0) << "the pause was not the question's to undo";
  GameplayUtils::ResumeGame();
}

TEST_F(HudPanels, SwitcherKeepsOnePanelAndSwitchReturnsToFirst) {
  SceneObject& screen = SceneObject::Create("Screen");
  MenuPanelManager& m = screen.Add<MenuPanelManager>();
  SceneObject& first = SceneObject::Create("First", &screen);
  SceneObject& a = SceneObject::Create("A", &screen);
  SceneObject& b = SceneObject::Create("B", &screen);
  a.SetActive(false);
  b.SetActive(false);
  m.FirstOpen = first;
  // The first panel is opened by the manager's own step, not by a call here.
  Steps(1);
  EXPECT_EQ(m.GetCurrentPanel(), &first);
  m.OpenPanel(&a);
  m.OpenPanel(&a);
  EXPECT_EQ(m.Clicks(), 2) << "the start and a; the repeat plays nothing";
  m.OpenPanel(&b);
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_TRUE(b.ActiveSelf());
  m.SwitchPanel(&a);
  // Switching to the panel already on show goes back to FirstOpen: b, then a, then first.
  m.SwitchPanel(&a);
  EXPECT_EQ(m.GetCurrentPanel(), &first);
  EXPECT_TRUE(first.ActiveSelf());
  EXPECT_FALSE(a.ActiveSelf());
}

TEST_F(HudPanels, HudPauseRunsListenersAndTimeFormat) {
  UIGame& game = SceneObject::Create("Hud").Add<UIGame>();
  int saves = 0;
  // The event is static and the listener holds a reference to the local `saves`, so it must be
  // removed with the same owner and number before the test ends.
  UIGame::OnPausePanelOpen.Add(&game, 1, [&] { ++saves; });
  game.Pause();
  // A second pause runs the listeners again, yet one Resume is enough: pauses are not counted.
  game.Pause();
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(Time::Scale(), 0);
  game.Resume();
  EXPECT_EQ(Time::Scale(), 1);
  UIGame::OnPausePanelOpen.Remove(&game, 1);
  // 65.25 s is one minute and 5.25 s, shown with a single decimal.
  EXPECT_EQ(UIGame::FormatTime(65.25), "01:05.2");
  EXPECT_EQ(UIGame::FormatTime(0), "00:00.0");
  EXPECT_EQ(UIGame::FormatTime(std::nan("")), "00:00.0");
  game.Win();
  game.Loose();
  EXPECT_TRUE(UIGame::IsCompleted());
  EXPECT_EQ(Time::Scale(), 0);
  GameplayUtils::ResumeGame();
}

}  // namespace
}  // namespace bay
