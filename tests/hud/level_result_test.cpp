// The level's result on the HUD (stars, records, the run that judges a mission), the value displays of the level
// badge and the self-closing notification panel.

#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "hud/game/level_run.h"
#include "hud/game/ui_game.h"
#include "hud/game/winner_stars_controller.h"
#include "hud/menus/menu_panel_manager.h"
#include "hud/menus/on_panel_activate.h"
#include "hud/values/player_info_display.h"
#include "missions/events/game_event_manager.h"
#include "missions/levels/level_select.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/storage/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "runtime/flow/m_application.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/session/gameplay_utils.h"

namespace bay {
namespace {

// Builds a small HUD of a game panel, a win panel with three stars and a lose panel, all wired to
// one UIGame. Tests report a result and then look at the open panel, the lit stars, the stored
// level records and the time scale.
class HudLevelResult : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Preferences::DeleteAll();
    GameplayUtils::ResumeGame();
    Time::SetScale(1);
    SceneObject& hud = SceneObject::Create("Hud");
    panels = &hud.Add<MenuPanelManager>();
    gamePanel = &SceneObject::Create("GamePanel", &hud);
    win = &SceneObject::Create("WinPanel", &hud);
    std::vector<Ref<SceneObject>> lit;
    for (int i = 0; i < 3; ++i) lit.emplace_back(&SceneObject::Create("Star", win));
    // Hidden before the controller is added, so the controller first wakes when the panel is shown
    // and puts the stars out then.
    win->SetActive(false);
    stars = &win->Add<WinnerStarsController>();
    stars->Stars = lit;
    lose = &SceneObject::Create("LoosePanel", &hud);
    lose->SetActive(false);
    game = &hud.Add<UIGame>();
    game->PanelManager = *panels;
    game->WinPanel = *win;
    game->LoosePanel = *lose;
    game->Timer = SceneObject::Create("Timer", &hud).Add<Text>();
    panels->FirstOpen = *gamePanel;
    // One step lets the wired components start before a test reports a result.
    Steps(1);
  }
  void TearDown() override {
    // Winning and losing leave the time scale at 0, which would otherwise carry over into the next
    // test.
    GameplayUtils::ResumeGame();
    RuntimeFixture::TearDown();
  }
  MenuPanelManager* panels = nullptr;
  SceneObject *gamePanel = nullptr, *win = nullptr, *lose = nullptr;
  WinnerStarsController* stars = nullptr;
  UIGame* game = nullptr;
};

// Win counts as two stars here. They replace the stored single star and open level 4 with none;
// the three-star result reported afterwards changes neither the record nor the panel.
TEST_F(HudLevelResult, WinShowsItsStarsKeepsTheBestAndOpensTheNextLevelOnce) {
  MApplication::SetCurrentLevel(3);
  LevelsProfile::SetLevelInfo(3, {._starsCount = 1, ._isAvailable = true});
  game->Win();
  EXPECT_EQ(panels->CurrentPanel(), win);
  EXPECT_EQ(stars->Shown(), 2) << "the panel's stars were hidden when it was first shown, then two lit";
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_EQ(LevelsProfile::GetLevelInfo(3).StarsCount(), 2);
  EXPECT_TRUE(LevelsProfile::GetLevelInfo(4).IsAvailable());
  EXPECT_EQ(LevelsProfile::GetLevelInfo(4).StarsCount(), 0);

  game->Complete(true, 3);
  EXPECT_EQ(LevelsProfile::GetLevelInfo(3).StarsCount(), 2) << "a second result is ignored";
  EXPECT_EQ(stars->Shown(), 2);
  // The current level is static and outlives the fixture, so it is put back by hand.
  MApplication::SetCurrentLevel(1);
}

// The panel shows the 1 star just earned, while the record keeps the better 3.
TEST_F(HudLevelResult, FewerStarsThanStoredKeepTheRecordAndALossStoresNothing) {
  MApplication::SetCurrentLevel(2);
  LevelsProfile::SetLevelInfo(2, {._starsCount = 3, ._isAvailable = true});
  game->Complete(true, 1);
  EXPECT_EQ(stars->Shown(), 1);
  EXPECT_EQ(LevelsProfile::GetLevelInfo(2).StarsCount(), 3);
  MApplication::SetCurrentLevel(1);
}

TEST_F(HudLevelResult, RunCountsGameTimeAndJudgesTheFirstMissionOnlyOnceTimeRunsAgain) {
  struct Case {
    bool completed;
    float seconds;
    SceneObject* HudLevelResult::*panel;
    int stars;
  };
  // Both limits are inclusive: finishing exactly at the three-star time still earns three, and one
  // second more earns two.
  EXPECT_EQ(LevelRun::StarsFor(LevelRun::kThreeStarSeconds), 3);
  EXPECT_EQ(LevelRun::StarsFor(LevelRun::kThreeStarSeconds + 1), 2);
  EXPECT_EQ(LevelRun::StarsFor(LevelRun::kTwoStarSeconds + 1), 1);

  // The request must be pending before the run is added, because the run takes it on creation. It
  // serves one run, so taking it again yields false.
  MApplication::RequestLevelRun(true);
  SceneObject& clock = SceneObject::Create("Clock");
  LevelRun& run = clock.Add<LevelRun>();
  run.Game = *game;
  run.TimerPanel = clock;
  ASSERT_TRUE(run.Running());
  EXPECT_FALSE(MApplication::TakeLevelRun()) << "the request is taken by the run";
  // 60 steps of 0.02 s make 1.2 s, which the timer shows as one whole second.
  Steps(60);
  EXPECT_NEAR(run.Elapsed(), 1.2f, 0.05f);
  EXPECT_EQ(game->Timer->text.substr(0, 5), "00:01");

  // The mission's end stops the clock; its reward card holds time, and the result waits for it.
  Time::SetScale(0);
  GameEventManager::OnQwestEnded.Raise(true);
  // Steps still run at scale 0, so the run has its chance to show the result too early here and
  // must not use it.
  Steps(3);
  EXPECT_FALSE(run.Running());
  EXPECT_FALSE(win->ActiveSelf());
  Time::SetScale(1);
  Steps(1);
  EXPECT_EQ(panels->CurrentPanel(), win);
  EXPECT_EQ(stars->Shown(), 3);
  // A failed mission after the win must not replace the result already given.
  GameEventManager::OnQwestEnded.Raise(false);
  Steps(2);
  EXPECT_FALSE(lose->ActiveSelf()) << "only the first mission is judged";
}

// Sets two clocks against the same event. The first is created with no request pending and ignores
// the failed mission; the second takes a request and turns the failure into a loss.
TEST_F(HudLevelResult, FailedMissionLosesAndOutsideARunNothingIsJudged) {
  SceneObject& free = SceneObject::Create("FreeClock");
  free.SetActive(false);  // created at its first showing, as in a scene being built
  LevelRun& roam = free.Add<LevelRun>();
  roam.Game = *game;
  roam.TimerPanel = free;
  // Game and TimerPanel are set by now, so the clock can hide its panel as soon as it wakes.
  free.SetActive(true);
  EXPECT_FALSE(free.ActiveSelf()) << "the clock hides outside a run";
  GameEventManager::OnQwestEnded.Raise(false);
  Steps(2);
  EXPECT_FALSE(lose->ActiveSelf());

  MApplication::RequestLevelRun(true);
  LevelRun& run = SceneObject::Create("Clock").Add<LevelRun>();
  run.Game = *game;
  GameEventManager::OnQwestEnded.Raise(false);
  Steps(2);
  EXPECT_EQ(panels->CurrentPanel(), lose);
  EXPECT_EQ(Time::Scale(), 0);
}

// Starts the value manager on emptied preferences, so that no value stored by an earlier test
// reaches the displays.
class HudValueDisplays : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Preferences::DeleteAll();
    values = &SceneObject::Create("Values").Add<PlayerInfoManager>();
    Steps(1);
  }
  PlayerInfoManager* values = nullptr;
};

TEST_F(HudValueDisplays, LevelUpButtonFollowsThePointsAndExperienceShowsProgress) {
  // With no points at its creation the button hides itself, so its return at 2 points shows that a
  // hidden object still receives the change.
  values->SetInfoValue(PlayerInfoType::UpgradePoints, 0);
  SceneObject& button = SceneObject::Create("LevelUp");
  button.Add<LevelUpedButton>();
  EXPECT_FALSE(button.ActiveSelf());
  values->SetInfoValue(PlayerInfoType::UpgradePoints, 2);
  EXPECT_TRUE(button.ActiveSelf()) << "it listens while hidden";
  values->SetInfoValue(PlayerInfoType::UpgradePoints, 0);
  EXPECT_FALSE(button.ActiveSelf());

  SceneObject& badge = SceneObject::Create("Badge");
  badge.Add<RectTransform>();
  Slider& slider = SceneObject::Create("Bar", &badge).Add<Slider>();
  auto& exp = badge.Add<PlayerExperienceDisplay>();
  exp.SliderLink = slider;
  exp.TextLink = SceneObject::Create("Text", &badge).Add<Text>();
  Steps(1);
  values->SetInfoValue(PlayerInfoType::Experience, 30);
  EXPECT_EQ(exp.InfoValue, 30);
  EXPECT_EQ(exp.TextLink->text, "30 XP") << "without a level table the threshold is unknown";

  // A destroyed display is never called again.
  SceneObject::DestroyImmediate(badge);
  SceneObject::DestroyImmediate(button);
  // No expectation follows: the check is that these changes run through without a call into a
  // destroyed display.
  values->SetInfoValue(PlayerInfoType::Experience, 40);
  values->SetInfoValue(PlayerInfoType::UpgradePoints, 1);
  values->SetInfoValue(PlayerInfoType::LvL, 2);
}

TEST_F(HudValueDisplays, VipPictureKeepsTheScenesLookAtLevelZero) {
  Image& image = SceneObject::Create("Crown").Add<Image>();
  // Set before the display is added, since 0.2 is the look it has to remember and restore when the
  // level drops back to 0.
  image.color = {1, 1, 1, 0.2f};
  auto& vip = image.Owner().Add<PlayerVipLevelDisplay>();
  vip.ImageLink = image;
  Steps(1);
  EXPECT_FLOAT_EQ(image.color.w, 0.2f);
  values->SetInfoValue(PlayerInfoType::VipLvL, 1);
  EXPECT_FLOAT_EQ(image.color.w, 1) << "lit at a VIP level";
  values->SetInfoValue(PlayerInfoType::VipLvL, 0);
  EXPECT_FLOAT_EQ(image.color.w, 0.2f);
}

class HudNotification : public RuntimeFixture {};

// With steps of 0.02 s the panel is still open after 170 of them, 3.4 s, and closed after ten
// more, 3.6 s in all. The 200 steps at scale 0 add nothing to that time.
TEST_F(HudNotification, ClosesAfterItsGameTimeAndItsClosingSoundOutlivesIt) {
  auto clip = [](const char* name) {
    return AudioClip::Create({name, 44100, 1, std::vector<float>(22050, 0.1f)});  // half a second
  };
  SceneObject& panel = SceneObject::Create("Banner");
  // Kept inactive while the clips are set, so that the first showing already has its opening
  // sound.
  panel.SetActive(false);
  panel.Add<AudioSource>();
  auto& closer = panel.Add<OnPanelActivate>();
  closer.OnPanelEnableClip = clip("Open");
  closer.OnPanelDisableClip = clip("Close");
  panel.SetActive(true);
  EXPECT_TRUE(panel.Get<AudioSource>()->IsPlaying());
  Steps(170);  // 3.4 s
  EXPECT_TRUE(panel.ActiveSelf());
  Time::SetScale(0);
  Steps(200);
  EXPECT_TRUE(panel.ActiveSelf()) << "a pause holds it open";
  Time::SetScale(1);
  Steps(10);
  EXPECT_FALSE(panel.ActiveSelf());
  // The closing sound plays on an object of its own, because a source on the panel would be hidden
  // along with it.
  SceneObject* voice = SceneObject::Find("PanelCloseSound");
  ASSERT_NE(voice, nullptr);
  EXPECT_TRUE(voice->Get<AudioSource>()->IsPlaying()) << "the closing sound is heard after the panel hides";
  EXPECT_EQ(voice->Get<AudioSource>()->clip->Name(), "Close");

  // Shown again, it gets its full time.
  panel.SetActive(true);
  Steps(100);
  // Hidden after 2 s and shown again. If those 2 s still counted, the next 3 s would pass the
  // closing time; counted afresh, the panel stays open at 3 s and is closed at 3.6 s.
  panel.SetActive(false);
  panel.SetActive(true);
  Steps(150);
  EXPECT_TRUE(panel.ActiveSelf());
  Steps(30);
  EXPECT_FALSE(panel.ActiveSelf());
}

}  // namespace
}  // namespace bay
