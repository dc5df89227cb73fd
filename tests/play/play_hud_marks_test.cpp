// Screen marks in play: the brawl by the gangs' yard marks the nearest people. Turned away from them, the hero's
// view keeps each mark on the edge of the inner rectangle, never in the middle of the screen and never under the
// banner.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "camera_input/touch/touch_widgets.h"
#include "content/missions/island_missions.h"
#include "content/races/street_races.h"
#include "content/services/services_overlay.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "missions/races/race_manager.h"
#include "platform/ui/text.h"
#include "hud/marks/ui_mark_manager.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui.h"
#include "play_support.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/respawn/object_respawner.h"

namespace bay {
namespace {

TEST(PlayHudMarks, TheBrawlsMarksStayOnTheInnerEdgeWhenTheViewTurnsAway) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  GameEventManager& events = GameEventManager::Instance();
  Qwest* brawl = events.FindQwest(missions::kYardBrawl);
  ASSERT_NE(brawl, nullptr);
  SceneObject& hero = PlayerInteractionsManager::Instance()->Owner();
  hero.transform.SetPosition(missions::YardBrawlStart() + Vec3(4, 0, 0));
  // The yard's sector wakes a moment after he is put there, and its posts put their men out: the brawl marks those
  // about him when it starts, as it does for one who walked there.
  SceneObject* post = SceneObject::Find("GuardPost1", true);
  ASSERT_TRUE(post && post->Get<ObjectRespawner>());
  ASSERT_TRUE(driver.WaitUntil([post] { return post->Get<ObjectRespawner>()->ControlledObject() != nullptr; }, 5))
      << "the yard's guards are out";
  ASSERT_TRUE(WalkTo(driver, hero, [] { return missions::YardBrawlStart(); },
                     [&] { return std::ranges::find(events.ActiveQwests, brawl) != events.ActiveQwests.end(); }, 15))
      << "walking into the light starts the brawl";
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    driver.Tap("DialogPanel");
    driver.Step();
  }
  UIMarkManager* marks = UIMarkManager::Instance();
  ASSERT_NE(marks, nullptr);
  auto marked = [&] {
    int n = 0;
    for (const auto& m : marks->DynamicMarks()) n += m && m->target.Get() && m->mark.Get();
    return n;
  };
  ASSERT_TRUE(driver.WaitUntil([&] { return marked() > 0; }, 4)) << "the nearest people are marked";

  // Look straight away from the first one.
  SceneObject* first = nullptr;
  for (const auto& m : marks->DynamicMarks())
    if (m && m->target.Get()) first = m->target.Get();
  ASSERT_NE(first, nullptr);
  Vec3 away = hero.transform.Position() - first->transform.Position();
  away.y = 0;
  play::TurnViewTowards(driver, away);
  driver.Step(3);
  play::ShotIfAsked(driver, "brawl_marks");

  Vec2 screen(Ui::Current()->ScreenSize());
  const ScreenRect inner = marks->m_RectView;
  // The start-up road that lays the ad spaces is skipped here: lay them, and show the banner where play has it.
  services_content::BuildServicesOverlay();
  SceneObject* banner = SceneObject::Find("BannerPlaceholder", true);
  ASSERT_NE(banner, nullptr);
  banner->SetActive(true);
  Ui::Current()->UpdateLayout();
  Rect bannerRect = banner->Get<RectTransform>()->ScreenRect();
  int onEdge = 0, checked = 0;
  for (const auto& m : marks->DynamicMarks()) {
    if (!m || m->target.Get() != first || !m->mark.Get()) continue;
    Vec3 at = m->mark->Owner().transform.Position();
    float x = at.x / screen.x, y = at.y / screen.y;
    ++checked;
    EXPECT_GE(x, inner.xMin() - 0.01f);
    EXPECT_LE(x, inner.xMax() + 0.01f);
    EXPECT_GE(y, inner.yMin() - 0.01f);
    EXPECT_LE(y, inner.yMax() + 0.01f);
    bool edge = std::fabs(x - inner.xMin()) < 0.01f || std::fabs(x - inner.xMax()) < 0.01f ||
                std::fabs(y - inner.yMin()) < 0.01f || std::fabs(y - inner.yMax()) < 0.01f;
    onEdge += edge;
    // Wherever the edge puts it, the mark is never under the banner, where a player could not see it.
    Rect r = m->mark->Owner().Get<RectTransform>()->ScreenRect();
    EXPECT_FALSE(r.x < bannerRect.x + bannerRect.width && bannerRect.x < r.x + r.width &&
                 r.y < bannerRect.y + bannerRect.height && bannerRect.y < r.y + r.height)
        << "mark at " << r.x << "," << r.y << " under the banner at " << bannerRect.x << "," << bannerRect.y;
  }
  ASSERT_EQ(checked, 1);
  EXPECT_EQ(onEdge, 1) << "a target behind the view is marked on the inner edge";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// In a race the screen's distance mark points at the next checkpoint in whole metres ("42 M"), and gives the map's
// waypoint its place back when the race is over.
TEST(PlayHudMarks, ARaceMarksItsNextCheckpointWithItsDistance) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  ASSERT_TRUE(driver.WaitUntil([] { return SceneObject::Find("Hero") && GameEventManager::TryInstance(); }, 5));
  SceneObject& hero = *SceneObject::Find("Hero");
  Vec3 entry = races::CentreRaceEntry();
  hero.transform.SetPosition(entry + Vec3(-6, 0, 0));
  driver.Wait(1);
  auto asked = [] {
    UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    return panel && panel->IsOpen();
  };
  ASSERT_TRUE(WalkTo(driver, hero, [entry] { return entry; }, asked, 10)) << "walking in asks for the race";
  driver.Step(2);
  std::string why;
  ASSERT_TRUE(driver.Tap("Yes", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([] { return RaceManager::Instance().currentRaceState == RaceState::Race; }, 20));
  driver.Step(3);

  UIMarkManager* marks = UIMarkManager::Instance();
  ASSERT_NE(marks, nullptr);
  SceneObject* checkpoint = marks->TargetStaticMark();
  ASSERT_NE(checkpoint, nullptr);
  EXPECT_NE(checkpoint->name, "Waypoint");
  SceneObject* mark = SceneObject::Find("WaypointScreenMark");
  ASSERT_TRUE(mark && mark->ActiveInHierarchy()) << "the checkpoint is marked on screen";
  const std::string label = mark->FindDeep("Distance")->Get<Text>()->text;
  ASSERT_TRUE(label.ends_with(" M")) << label;
  Vec3 from = PlayerInteractionsManager::Instance()->GetPlayerPosition();
  float metres = Length(checkpoint->transform.Position() - from);
  EXPECT_NEAR(std::stoi(label), metres, 6) << label << " for " << metres << " m";
  play::ShotIfAsked(driver, "race_checkpoint_mark");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Wherever a target lies round the view, its mark and distance stay off the HUD's readouts and controls: the
// minimap in the top right corner and a race's place and lap counters on the left are the ones the inner edge
// crosses.
/// Moves a target round the screen's centre, far off it in 48 directions, and checks after each move that the
/// waypoint's screen mark and its distance cover none of the HUD's counters and buttons, nor, with `touchControls`,
/// what shows of the touch controls (a stick's ring and its knob where it stands now). Returns the directions that
/// landed clear.
int MarkLandingsClearOfTheHud(GameDriver& driver, bool touchControls) {
  UIMarkManager* marks = UIMarkManager::Instance();
  if (!marks) return 0;
  SceneObject& probe = SceneObject::Create("Probe");
  marks->SetTargetStaticMark(&probe);
  marks->ActivateStaticMark(true);
  SceneObject* mark = SceneObject::Find("WaypointScreenMark");
  EXPECT_NE(mark, nullptr);
  Ui& ui = *Ui::Current();
  Camera* camera = Camera::Main();
  EXPECT_NE(camera, nullptr);
  if (!mark || !camera) return 0;
  auto overlap = [](const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  int landed = 0;
  constexpr int kDirections = 48;
  for (int i = 0; i < kDirections; ++i) {
    // Far off the screen in one direction round its centre, in front of the view.
    const Transform& view = camera->Owner().transform;
    float a = 2 * 3.14159265f * static_cast<float>(i) / kDirections;
    probe.transform.SetPosition(view.Position() + view.Forward() * 10.0f + view.Right() * (60 * std::cos(a)) +
                                view.Up() * (40 * std::sin(a)));
    driver.Step(2);
    ui.UpdateLayout();
    EXPECT_TRUE(mark->ActiveInHierarchy());
    Rect box = mark->Get<RectTransform>()->ScreenRect();
    // The label's words: its box, far wider than its few figures, draws nothing.
    Rect label = mark->FindDeep("Distance")->Get<Text>()->WordsScreenRect();
    std::vector<std::pair<std::string, Rect>> hud;
    auto add = [&](SceneObject* o) {
      if (o && ui.IsVisible(*o) && o->Get<RectTransform>()) hud.push_back({o->Name(), o->Get<RectTransform>()->ScreenRect()});
    };
    for (const char* name : {"MiniMapFrame", "RacePosition", "RaceLap", "LevelBadge", "TopBar"})
      add(SceneObject::Find(name));
    // The message feed's column: a mark on the edge never stands among its lines.
    SceneObject* feed = SceneObject::Find("InGameLogPanel");
    EXPECT_NE(feed, nullptr);
    if (feed) hud.push_back({feed->Name(), feed->Get<RectTransform>()->ScreenRect()});
    for (Selectable* s : SceneObject::FindAllOfType<Selectable>()) add(&s->Owner());
    if (touchControls) {
      for (VirtualButton* b : SceneObject::FindAllOfType<VirtualButton>()) add(&b->Owner());
      for (Joystick* stick : SceneObject::FindAllOfType<Joystick>()) {
        add(stick->Base.Get());
        add(stick->Thumb.Get());
      }
    }
    EXPECT_GE(hud.size(), 5u);
    bool clear = true;
    for (const auto& [name, at] : hud) {
      EXPECT_FALSE(overlap(box, at)) << "direction " << i << ": the mark covers " << name;
      EXPECT_FALSE(overlap(label, at)) << "direction " << i << ": the distance covers " << name;
      clear = clear && !overlap(box, at) && !overlap(label, at);
    }
    // Pinned to the left edge, it keeps to the strip beside the feed's column rather than stepping round it far
    // into the picture.
    const Vec3 pinned = marks->MarkViewportPoint(probe.transform.Position(), marks->m_StaticMark.offset);
    if (feed && pinned.x <= marks->m_RectView.xMin() + 1e-4f) {
      const float column = feed->Get<RectTransform>()->ScreenRect().x;
      EXPECT_LE(std::max(box.Max().x, label.Max().x), column) << "direction " << i << ": the mark leaves the left edge";
      clear = clear && std::max(box.Max().x, label.Max().x) <= column;
    }
    if (!clear) break;
    ++landed;
  }
  return landed;
}

TEST(PlayHudMarks, AMarkRoundTheEdgeNeverCoversTheHud) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  // The counters as a race shows them.
  for (const char* name : {"RacePosition", "RaceLap"}) {
    SceneObject* o = SceneObject::Find(name, true);
    ASSERT_NE(o, nullptr) << name;
    o->SetActive(true);
  }
  EXPECT_EQ(MarkLandingsClearOfTheHud(driver, false), 48);
  play::ShotIfAsked(driver, "marks_round_the_edge");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Walking by keys pushes the move stick's knob to the top of its ring, into the room over it where a mark pinned to
// the left edge stands: the mark steps clear of the knob as of the ring.
TEST(PlayHudMarks, AMarkOnTheLeftEdgeStepsClearOfTheMoveSticksKnob) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  driver.SetKey(Key::W, true);
  driver.Step(10);
  EXPECT_EQ(MarkLandingsClearOfTheHud(driver, true), 48);
  driver.SetKey(Key::W, false);
  play::ShotIfAsked(driver, "marks_by_the_stick");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

class PlayHudMarksOnScreen : public ::testing::TestWithParam<play::ScreenSize> {};

// On every screen shape a mark on the edge, whether it stands in its place or steps off the pushed move stick's
// knob, keeps out of the message feed's column as of every other part of the HUD.
TEST_P(PlayHudMarksOnScreen, AMarkOnTheEdgeKeepsOutOfTheFeedsColumn) {
  const play::ScreenSize s = GetParam();
  GameDriver driver(play::At("Game", s));
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  for (bool walking : {false, true}) {
    SCOPED_TRACE(fmt::format("{}x{}{}", s.w, s.h, walking ? ", walking" : ""));
    driver.SetKey(Key::W, walking);
    driver.Step(10);
    EXPECT_EQ(MarkLandingsClearOfTheHud(driver, true), 48);
  }
  driver.SetKey(Key::W, false);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayHudMarksOnScreen, play::kHudScreens, play::ScreenName);

// The windows that show over play with the HUD still under them: while one is open the marks under its veil are
// gone, each where it was, and they come back when it closes.
TEST(PlayHudMarks, MarksHideWhileADialogWindowShowsOverPlay) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  UIMarkManager* marks = UIMarkManager::Instance();
  GameManager* hub = GameManager::Instance();
  UniversalYesNoPanel* question = UniversalYesNoPanel::Instance();
  Camera* camera = Camera::Main();
  ASSERT_TRUE(marks && hub && question && camera);
  const Transform& view = camera->Owner().transform;
  SceneObject& probe = SceneObject::Create("Probe");
  // Left of the middle, where no card covers it.
  probe.transform.SetPosition(view.Position() + view.Forward() * 20.0f - view.Right() * 9.0f);
  marks->SetTargetStaticMark(&probe);
  marks->ActivateStaticMark(true);
  auto dynamic = marks->AddDinamicMark(&probe, "Kill");
  UIMarkViewBase* waypoint = marks->m_StaticMark.mark.Get();
  ASSERT_TRUE(waypoint && dynamic->mark);
  std::vector<UIMarkViewBase*> views{waypoint, dynamic->mark.Get()};
  driver.Step(2);
  for (UIMarkViewBase* v : views) ASSERT_FALSE(v->Hidden()) << v->Owner().Name() << " shows over open play";

  struct Window {
    const char* what;
    std::function<void()> open, close;
  };
  const Window windows[] = {
      {"the revive card", [] { GameManager::OpenReviveOffer(Vec3(0), false); },
       [] {
         GameManager::playerDeathRewardedPanel = false;
         Time::SetScale(1);
       }},
      {"the yes/no question", [question] { question->DisplayOffer("Go?", [] {}); },
       [question] { question->Answer(false); }},
      {"the health video card", [hub] { hub->WatchVideoHealthPOpup(); }, [hub] { hub->WatchVideoHealthPOpupClose(); }},
  };
  play::ShotIfAsked(driver, "marks_before_a_dialog_window");
  for (const Window& w : windows) {
    // The revive card comes up in the hub's late step, which may follow the marks' in its first frame.
    w.open();
    driver.Step();
    std::vector<Vec3> at;
    for (UIMarkViewBase* v : views) at.push_back(v->Owner().transform.Position());
    driver.Step(3);
    if (&w == &windows[0]) play::ShotIfAsked(driver, "marks_under_revive_card");
    for (size_t i = 0; i < views.size(); ++i) {
      EXPECT_TRUE(views[i]->Hidden()) << views[i]->Owner().Name() << " under " << w.what;
      EXPECT_EQ(views[i]->Owner().transform.Position(), at[i]) << views[i]->Owner().Name() << " under " << w.what;
    }
    w.close();
    driver.Step(2);
    for (UIMarkViewBase* v : views) EXPECT_FALSE(v->Hidden()) << v->Owner().Name() << " after " << w.what;
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
