// Every screen of the city and of the menu is left by a finger, by the mouse and by the back key, and no order of
// panels leaves time stopped with nothing to press. A level chosen from the menu's list is played as a timed run
// whose lost mission brings up the result panel, which offers another try and leads back to the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/game_driver.h"
#include "content/missions/island_missions.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/levels/level_select.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
#include "platform/system/application.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "play_support.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/metro/metro_manager.h"
#include "hud/marks/metro_mark_for_mini_map.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "support/scratch_folder.h"

namespace bay {
namespace {

using play::Shows;

/// The back key is P, and Escape, which a phone's back button sends too.
enum class Way { Finger, Mouse, BackKey, Escape, OwnKey };

const char* NameOf(Way w) {
  return w == Way::Finger    ? "finger"
         : w == Way::Mouse   ? "mouse"
         : w == Way::BackKey ? "back key"
         : w == Way::Escape  ? "Escape"
                             : "its own key";
}

class PlayHudPanels : public ::testing::Test {
 protected:
  void Boot(const char* scene) {
    driver = std::make_unique<GameDriver>(play::At(scene));
    ASSERT_TRUE(driver->Boot());
    Preferences::SetInt("POLICY_ACCEPTED", 1);
    BaseProfile::StoreValue(true, PerformanceDetecting::kPerformanceDetectedKey);
    driver->Step(3);
  }
  /// Presses a control the way given; the back key stands for the control that carries it.
  ::testing::AssertionResult Press(std::string_view control, Way way, Key ownKey = Key::None) {
    std::string why;
    if (way == Way::BackKey || way == Way::Escape || way == Way::OwnKey) {
      Key key = way == Way::BackKey ? Key::P : way == Way::Escape ? Key::Escape : ownKey;
      driver->SetKey(key, true);
      driver->Step();
      driver->SetKey(key, false);
      driver->Step(2);
      return ::testing::AssertionSuccess();
    }
    if (way == Way::Finger) {
      if (!driver->Tap(control, &why)) return ::testing::AssertionFailure() << control << ": " << why;
      driver->Step();
      return ::testing::AssertionSuccess();
    }
    auto widget = Ui::Current()->FindWidget(control);
    if (!widget || !widget->reachable) return ::testing::AssertionFailure() << control << " is not there to click";
    Input* input = driver->App().GetInput();
    input->InjectMouse(InputEvent::Kind::MouseMove, widget->center);
    driver->Step();
    input->InjectMouse(InputEvent::Kind::MouseDown, widget->center);
    driver->Step();
    input->InjectMouse(InputEvent::Kind::MouseUp, widget->center);
    driver->Step(2);
    return ::testing::AssertionSuccess();
  }
  std::unique_ptr<GameDriver> driver;
};

TEST_F(PlayHudPanels, EveryCityScreenLeavesByFingerMouseAndBackKeyWithTimeRunning) {
  Boot("Game");
  struct Screen {
    const char* opener;
    const char* shown;  ///< What only the open screen shows.
    const char* closer;
    Key key = Key::None;  ///< The keyboard's key of the opener, which closes the screen too.
    bool replaces = true;  ///< The screen stands in the place of the game's controls (the wheel opens among them).
  };
  // The phone keeps the street in sight, yet is left like the cards: its buttons take a mouse that was looking round.
  const Screen screens[] = {{"PauseButton", "ResumeButton", "ResumeButton"},
                            {"UpgradesButton", "UpgradeCard", "CloseButton"},
                            {"MiniMapFrame", "FullMapCard", "CloseMapButton", Key::M},
                            {"MissionsButton", "CloseMissionsButton", "CloseMissionsButton", Key::J},
                            {"ShopButton", "CloseShopButton", "CloseShopButton", Key::B},
                            {"PhoneButton", "ClosePhone", "ClosePhone", Key::N},
                            {"WeaponButton", "CloseWheel", "CloseWheel", Key::None, false}};
  for (const Screen& s : screens)
    for (Way way : {Way::Finger, Way::Mouse, Way::BackKey, Way::Escape, Way::OwnKey}) {
      if (way == Way::OwnKey && s.key == Key::None) continue;
      SCOPED_TRACE(std::string(s.opener) + " by " + NameOf(way));
      ASSERT_TRUE(driver->WaitUntil([] { return Shows("PauseButton"); }, 3));
      if (way == Way::OwnKey)
        ASSERT_TRUE(Press(s.opener, Way::OwnKey, s.key));
      else
        ASSERT_TRUE(Press(s.opener, Way::Finger));
      driver->Step(3);
      ASSERT_TRUE(Shows(s.shown));
      if (s.replaces) {
        EXPECT_FALSE(Shows("PauseButton")) << "the screen replaces the game's controls";
      }
      ASSERT_TRUE(Press(s.closer, way, s.key));
      ASSERT_TRUE(driver->WaitUntil([] { return Shows("PauseButton"); }, 3)) << "back in play";
      EXPECT_FALSE(Shows(s.shown));
      EXPECT_EQ(Time::Scale(), 1);
    }

  // The upgrade screen's tabs switch its pages (the HUD root hands them to the upgrade manager).
  ASSERT_TRUE(Press("UpgradesButton", Way::Finger));
  driver->Step(3);
  auto page = [](const char* name) {
    SceneObject* o = SceneObject::Find(name);
    return o && o->ActiveInHierarchy();
  };
  EXPECT_TRUE(page("PageHero"));
  EXPECT_FALSE(page("PageArmour"));
  ASSERT_TRUE(Press("TabArmour", Way::Finger));
  EXPECT_TRUE(page("PageArmour"));
  EXPECT_FALSE(page("PageHero"));
  ASSERT_TRUE(Press("CloseButton", Way::BackKey));
  ASSERT_TRUE(driver->WaitUntil([] { return Shows("PauseButton"); }, 3));

  // Deeper: pause, its settings, back to the pause by the key, then to play by the key. The settings' opening and
  // closing are told once each (without the analytics service they only reach the log).
  int opened = 0, closed = 0;
  int listener = Log::AddListener([&](LogLevel, std::string_view m) {
    opened += m == "Quorv_Pause_SettingsPanel_Opened";
    closed += m == "Quorv_Pause_SettingsPanel_Closed";
  });
  ASSERT_TRUE(Press("PauseButton", Way::Finger));
  driver->Step(10);  // the card has grown into place
  ASSERT_TRUE(Press("PauseSettingsButton", Way::Mouse));
  EXPECT_TRUE(Shows("SettingsBackButton")) << "the pointer is free on the pause card";
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_EQ(opened, 1);
  ASSERT_TRUE(Press("SettingsBackButton", Way::Escape));
  EXPECT_TRUE(Shows("ResumeButton")) << "one key press goes back one screen";
  EXPECT_EQ(closed, 1);
  Log::RemoveListener(listener);
  ASSERT_TRUE(Press("ResumeButton", Way::BackKey));
  EXPECT_TRUE(Shows("PauseButton"));
  EXPECT_EQ(Time::Scale(), 1);
  // In play, Escape pauses as P does, and leaves the pause again.
  ASSERT_TRUE(Press("PauseButton", Way::Escape));
  EXPECT_TRUE(Shows("ResumeButton"));
  EXPECT_EQ(Time::Scale(), 0);
  driver->Step(10);
  ASSERT_TRUE(Press("ResumeButton", Way::Escape));
  EXPECT_TRUE(Shows("PauseButton"));
  EXPECT_EQ(Time::Scale(), 1);
  // From a keyboard the missions list has a key of its own, as the shop and the phone do.
  driver->SetKey(Key::J, true);
  driver->Step();
  driver->SetKey(Key::J, false);
  driver->Step(2);
  EXPECT_TRUE(Shows("CloseMissionsButton")) << "J opens the missions list";
  ASSERT_TRUE(Press("CloseMissionsButton", Way::BackKey));
  EXPECT_TRUE(Shows("PauseButton"));
  // The missions screen leads to the achievements; each back goes one screen up.
  ASSERT_TRUE(Press("MissionsButton", Way::Finger));
  if (Shows("AchievementsButton")) {
    ASSERT_TRUE(Press("AchievementsButton", Way::Finger));
    ASSERT_TRUE(Press("CloseAchievementsButton", Way::BackKey));
    EXPECT_TRUE(Shows("CloseMissionsButton"));
  }
  ASSERT_TRUE(Press("CloseMissionsButton", Way::BackKey));
  EXPECT_TRUE(Shows("PauseButton"));
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The wheel opens among the game's controls, but while it is open a finger on one of the buttons it covers lands
// on its veil: it neither pauses under it nor opens another card.
TEST_F(PlayHudPanels, AnOpenWheelTakesTheTapsOnTheButtonsItCovers) {
  Boot("Game");
  ASSERT_TRUE(driver->WaitUntil([] { return Shows("PauseButton"); }, 3));
  driver->SetKey(Key::Tab, true);
  driver->Step();
  driver->SetKey(Key::Tab, false);
  driver->Step(3);
  ASSERT_TRUE(Shows("CloseWheel"));
  // The key that closes it is named beside its Close button, over none of it.
  SceneObject* close = SceneObject::Find("CloseWheel");
  SceneObject* cap = close ? close->FindChild("KeyCap") : nullptr;
  ASSERT_TRUE(cap && Ui::Current()->IsVisible(*cap));
  const Rect button = close->Get<RectTransform>()->ScreenRect(), key = cap->Get<RectTransform>()->ScreenRect();
  EXPECT_TRUE(key.Intersect(button).Empty()) << "the Tab cap lies over the Close button";
  for (const char* under : {"PauseButton", "ShopButton", "MissionsButton"}) {
    SCOPED_TRACE(under);
    SceneObject* button = SceneObject::Find(under);
    ASSERT_NE(button, nullptr);
    play::TapOn(*driver, *button);
    EXPECT_TRUE(Shows("CloseWheel")) << "the wheel stays open";
    EXPECT_FALSE(Shows("ResumeButton") || Shows("CloseShopButton") || Shows("CloseMissionsButton"));
  }
  ASSERT_TRUE(Press("CloseWheel", Way::Escape));
  EXPECT_TRUE(driver->WaitUntil([] { return Shows("PauseButton"); }, 3));
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Played by keys, the count of unspent upgrade points on its round button covers none of the key caps round it:
// the shop's B sits on the corner just above it.
TEST_F(PlayHudPanels, TheUpgradePointsCountLeavesTheKeyCapsClear) {
  Boot("Game");
  ASSERT_TRUE(driver->WaitUntil([] { return Shows("PauseButton"); }, 3));
  driver->SetKey(Key::W, true);
  driver->Step(2);
  driver->SetKey(Key::W, false);
  PlayerInfoManager::Instance()->SetInfoValue(PlayerInfoType::UpgradePoints, 2);
  driver->Step(2);
  Ui& ui = *Ui::Current();
  ui.UpdateLayout();
  SceneObject* count = SceneObject::Find("PointsBadge");
  ASSERT_TRUE(count && ui.IsVisible(*count));
  const Rect badge = count->Get<RectTransform>()->ScreenRect();
  int caps = 0;
  for (const char* control : {"PauseButton", "ShopButton", "UpgradesButton"}) {
    SceneObject* o = SceneObject::Find(control);
    SceneObject* cap = o ? o->FindChild("KeyCap") : nullptr;
    ASSERT_TRUE(cap) << control;
    if (!ui.IsVisible(*cap)) continue;
    ++caps;
    EXPECT_TRUE(cap->Get<RectTransform>()->ScreenRect().Intersect(badge).Empty()) << "the count lies over the cap of "
                                                                                  << control;
  }
  EXPECT_EQ(caps, 3) << "the keys are named while the player plays by keys";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A question asked over play takes the keyboard from the HUD under it: the keys of the map, the lists, the shop and
// the wheel open nothing beneath it, where a screen would hold the keys from the question's own answer and, once
// answered, stand over a world that runs again.
TEST_F(PlayHudPanels, AQuestionOverPlayTakesTheKeysOfTheHudUnderIt) {
  Boot("Game");
  ASSERT_TRUE(driver->WaitUntil([] { return Shows("PauseButton"); }, 3));
  UniversalYesNoPanel* question = UniversalYesNoPanel::Instance();
  ASSERT_NE(question, nullptr);
  question->DisplayOffer("Watch a video to get 300 money?", [] {});
  driver->Step(3);
  ASSERT_TRUE(Shows("NoButton"));
  ASSERT_EQ(Time::Scale(), 0);
  // A screen opened under the question may still be fading in: it counts once it is out.
  auto opened = [](const char* name) {
    SceneObject* o = SceneObject::Find(name);
    return o && o->ActiveInHierarchy();
  };
  const std::pair<Key, const char*> screens[] = {{Key::M, "FullMapCard"},     {Key::J, "CloseMissionsButton"},
                                                 {Key::B, "CloseShopButton"}, {Key::N, "ClosePhone"},
                                                 {Key::Tab, "CloseWheel"}};
  for (auto [key, screen] : screens) {
    SCOPED_TRACE(screen);
    ASSERT_TRUE(Press("", Way::OwnKey, key));
    EXPECT_FALSE(opened(screen));
  }
  ASSERT_TRUE(Press("NoButton", Way::BackKey));
  EXPECT_FALSE(question->IsOpen()) << "the back key still answers";
  driver->Step(3);
  EXPECT_TRUE(Shows("PauseButton")) << "back in play";
  for (auto [key, screen] : screens) EXPECT_FALSE(opened(screen)) << screen;
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayHudPanels, TheMetroMapLeavesByFingerMouseAndBackKeyWithTimeRunning) {
  Boot("Game");
  ASSERT_TRUE(MetroManager::InstanceExists());
  MetroManager& metro = MetroManager::Instance();
  ASSERT_FALSE(metro.Metros.empty());
  Metro& station = *metro.Metros[0].Get();
  SceneObject& hero = PlayerInteractionsManager::Instance()->Owner();
  // Each station's mark on the city map, in the colour the map's key gives it before any ride.
  std::vector<std::pair<MetroMarkForMiniMap*, Vec4>> cityMarks;
  for (const Ref<Metro>& m : metro.Metros)
    if (auto* mark = m->Owner().GetInChildren<MetroMarkForMiniMap>(true))
      cityMarks.emplace_back(mark, mark->IconColorNow());
  ASSERT_GE(cityMarks.size(), 2u);
  for (Way way : {Way::Finger, Way::Mouse, Way::BackKey, Way::Escape}) {
    SCOPED_TRACE(NameOf(way));
    hero.transform.SetPosition(station.EnterPoint->transform.Position() + Vec3(30, 0, 0));
    driver->Step(5);
    hero.transform.SetPosition(station.EnterPoint->transform.Position());
    ASSERT_TRUE(driver->WaitUntil([] { return Shows("MetroButton"); }, 3)) << "at the station";
    ASSERT_TRUE(Press("MetroButton", Way::Finger));
    ASSERT_TRUE(driver->WaitUntil([] { return Shows("LeaveMetroButton"); }, 3));
    EXPECT_EQ(Time::Scale(), 0);
    // The map marks this station as the current one, in its bright yellow.
    auto* here = station.Owner().GetInChildren<MetroMarkForMiniMap>(true);
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->IconColorNow(), MetroMarkForMiniMap::kCurrentColor);
    // The stations lie on the metro map as in the city, north up like the city map: one farther north or east
    // stands higher or farther right.
    for (const Ref<Metro>& a : metro.Metros)
      for (const Ref<Metro>& b : metro.Metros) {
        const Vec3 d = b->Owner().transform.Position() - a->Owner().transform.Position();
        const Vec2 shown = b->MetroMark->Get<RectTransform>()->AnchoredPosition() -
                           a->MetroMark->Get<RectTransform>()->AnchoredPosition();
        SCOPED_TRACE(a->Owner().Name() + " to " + b->Owner().Name());
        if (std::fabs(d.z) > 1) {
          EXPECT_EQ(shown.y > 0, d.z > 0);
        }
        if (std::fabs(d.x) > 1) {
          EXPECT_EQ(shown.x > 0, d.x > 0);
        }
      }
    // The way out stands clear of the map's field, not on its edge.
    Ui::Current()->UpdateLayout();
    SceneObject* field = SceneObject::Find("MetroMap")->FindDeep("Island");
    ASSERT_NE(field, nullptr);
    Rect map = field->Get<RectTransform>()->ScreenRect();
    Rect leave = SceneObject::Find("LeaveMetroButton")->Get<RectTransform>()->ScreenRect();
    EXPECT_FALSE(leave.y < map.y + map.height && map.y < leave.y + leave.height)
        << "Leave spans " << leave.y << ".." << leave.y + leave.height << ", the map " << map.y << ".."
        << map.y + map.height;
    driver->Step(10);
    ASSERT_TRUE(Press("LeaveMetroButton", way));
    ASSERT_TRUE(driver->WaitUntil([] { return Shows("PauseButton"); }, 5)) << "back in the street";
    EXPECT_FALSE(Shows("LeaveMetroButton"));
    EXPECT_EQ(Time::Scale(), 1);
    // The metro map's roles (this station yellow, the others white) stay on it: the city map is as its key says.
    for (auto [mark, own] : cityMarks) EXPECT_EQ(mark->IconColorNow(), own) << mark->MainMetro->Owner().Name();
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayHudPanels, EveryMenuScreenLeavesByFingerMouseAndBackKey) {
  Boot("Menu");
  struct Screen {
    const char* opener;
    const char* closer;
  };
  const Screen screens[] = {{"SettingsButton", "BackButton"}, {"LevelsButton", "LevelsBackButton"}};
  for (const Screen& s : screens)
    for (Way way : {Way::Finger, Way::Mouse, Way::BackKey, Way::Escape}) {
      SCOPED_TRACE(std::string(s.opener) + " by " + NameOf(way));
      ASSERT_TRUE(driver->WaitUntil([] { return Shows("PlayButton"); }, 3));
      ASSERT_TRUE(Press(s.opener, Way::Finger));
      ASSERT_TRUE(Shows(s.closer));
      EXPECT_FALSE(Shows("PlayButton"));
      ASSERT_TRUE(Press(s.closer, way));
      EXPECT_TRUE(driver->WaitUntil([] { return Shows("PlayButton"); }, 2));
    }
  // The quit question: the back key answers no.
  ASSERT_TRUE(Press("QuitButton", Way::Finger));
  auto asking = [] { return Ui::Current()->FindWidget("Are you sure you want to quit?").has_value(); };
  ASSERT_TRUE(asking());
  ASSERT_TRUE(Press("NoButton", Way::BackKey));
  EXPECT_FALSE(asking());
  EXPECT_FALSE(Application::IsQuitting());
  EXPECT_TRUE(Shows("PlayButton"));
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// On a fresh profile only the first level is open: the locked tiles are drawn in a plain grey, not in a dimmed
// shade of the open tile's colour that still reads as a button.
TEST_F(PlayHudPanels, TheLockedLevelsAreGreyBesideTheOpenOne) {
  Boot("Menu");
  ASSERT_TRUE(driver->WaitUntil([] { return Shows("PlayButton"); }, 3));
  ASSERT_TRUE(Press("LevelsButton", Way::Finger));
  driver->Step(2);
  SceneObject* grid = SceneObject::Find("LevelButtons");
  ASSERT_TRUE(grid && grid->ChildCount() == 5);
  auto drawn = [](SceneObject& tile) {
    const Image& face = *tile.Get<Image>();
    return face.color * face.Tint();
  };
  const Vec4 open = drawn(*grid->Child(0));
  for (int i = 1; i < grid->ChildCount(); ++i) {
    SCOPED_TRACE(grid->Child(i)->Get<LevelButtonController>()->Level());
    const Vec4 locked = drawn(*grid->Child(i));
    const float hue = std::max({locked.x, locked.y, locked.z}) - std::min({locked.x, locked.y, locked.z});
    EXPECT_LT(hue, 0.15f) << "a locked tile keeps the open one's hue";
    EXPECT_GT(locked.w, 0.9f) << "the card shows through a locked tile";
    EXPECT_GT(Length(Vec3(open) - Vec3(locked)), 0.4f);
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST(PlayHudLevels, ALevelFromTheListIsTimedALostMissionOffersAnotherTryAndLeadsBackToTheList) {
  ScratchFolder profile("play_hud_levels");
  GameDriver driver(play::At("Menu", profile));
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  BaseProfile::StoreValue(true, PerformanceDetecting::kPerformanceDetectedKey);
  driver.Step(3);
  ASSERT_NO_FATAL_FAILURE(play::PlayTheFirstLevelFromTheList(driver));
  std::string why;
  SceneObject* clock = SceneObject::Find("LevelTimer");
  ASSERT_TRUE(clock && clock->ActiveInHierarchy()) << "a level run shows its clock";
  driver.Wait(2);
  SceneObject* time = SceneObject::Find("LevelTime");
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->Get<Text>()->text.substr(0, 5), "00:02");

  // Into the first mission's light, through its talk, then give it up on the missions screen; once more after
  // trying the level again.
  auto giveUp = [&] {
    SceneObject* hero = SceneObject::Find("Hero");
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(play::WalkIntoTheFirstJobsLight(driver, *hero, 40))
        << "he stopped at " << hero->transform.Position().x << ", " << hero->transform.Position().z;
    for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
      driver.Tap("DialogPanel");
      driver.Step();
    }
    driver.Step(2);
    ASSERT_TRUE(driver.Tap("MissionsButton", &why)) << why;
    driver.Step();
    ASSERT_TRUE(driver.Tap("Give up", &why)) << why;
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("LoseLevelsButton"); }, 2)) << "the lost mission ends the run";
    EXPECT_TRUE(Ui::Current()->FindWidget("Level failed").has_value());
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_FALSE(Shows("PauseButton"));
  };
  giveUp();
  play::ShotIfAsked(driver, "level_failed");
  ASSERT_TRUE(driver.Tap("RetryButton", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([] {
    SceneObject* c = SceneObject::Find("LevelTimer");
    return c && c->ActiveInHierarchy() && Time::Scale() == 1;
  }, 5)) << "the level starts again, timed";
  EXPECT_EQ(SceneObject::Find("LevelTime")->Get<Text>()->text.substr(0, 5), "00:00");
  giveUp();

  // The list again, opened first in the menu.
  ASSERT_TRUE(driver.Tap("LoseLevelsButton", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([] { return play::ActiveScene() == "Menu"; }, 7));
  driver.Step(3);
  EXPECT_TRUE(Shows("LevelsBackButton")) << "the menu opens on the level list";
  EXPECT_FALSE(Shows("PlayButton"));
  ASSERT_TRUE(driver.Tap("LevelsBackButton", &why)) << why;
  driver.Step();
  EXPECT_TRUE(Shows("PlayButton"));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
