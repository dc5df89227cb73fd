/*
 * Plays fingers, mouse and keys into a UiWorld and checks which widgets react, covering what lies
 * on top, press and drag state, and key shortcuts. Injected input takes effect in the next Frame,
 * so a test injects, steps, and then reads what ClickCounter or DragPad recorded. Some tests also
 * ask FindWidget, whose answer must agree with what a tap at the same place does. Positions are
 * screen pixels on a 1920 by 1080 screen.
 */
#include "platform/ui/draw_list.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace bay::testing {
namespace {

using PointerTest = UiWorld;
using K = InputEvent::Kind;

/// Counts clicks of a button.
struct ClickCounter {
  int clicks = 0;
  void Attach(Button& b) {
    // The callback holds this counter's address, so the counter must stay in place and outlive the
    // button's last click.
    b.onClick.Add(nullptr, 1, [this] { ++clicks; });
  }
};

/// A drag pad as game controls make them: records what each finger did.
struct DragPad : Component, PointerHandler {
  std::vector<std::string> log;
  Vec2 dragged{0};
  uint32_t PointerEvents() const override { return kPointerDown | kPointerUp | kPointerDrag | kPointerBeginDrag; }
  // Logs the id the UI hands out and not the injected finger number: fingers 101 and 202 arrive as
  // 0 and 1.
  void OnPointerDown(PointerEvent& e) override { log.push_back("down " + std::to_string(e.pointerId)); }
  void OnPointerUp(PointerEvent& e) override { log.push_back("up " + std::to_string(e.pointerId)); }
  void OnBeginDrag(PointerEvent& e) override { log.push_back("begin " + std::to_string(e.pointerId)); }
  // Drags are summed and not logged, so the log reads the same however many frames a drag takes,
  // while the sum shows whether a delta was lost.
  void OnDrag(PointerEvent& e) override { dragged += e.delta; }
};

// The buttons lie apart so that each missing click has one cause. The cover spans 400 by 200 about
// the centre and hides the 200 by 80 button there, while Open at x -500, Hidden at x 500 and Dull
// at y -300 lie clear of it.
TEST_F(PointerTest, TapClicksAVisibleButtonOnceAndNeverACoveredOrHiddenOne) {
  ClickCounter open, covered, hidden, dull;
  Button& openButton = MakeButton("Open", {-500, 0}, {200, 80}, nullptr, "Open it");
  Button& coveredButton = MakeButton("Covered", {0, 0});
  Button& hiddenButton = MakeButton("Hidden", {500, 0});
  Button& dullButton = MakeButton("Dull", {0, -300});
  open.Attach(openButton);
  covered.Attach(coveredButton);
  hidden.Attach(hiddenButton);
  dull.Attach(dullButton);
  dullButton.interactable = false;
  SceneObject& cover = Element("Cover", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  cover.Add<Image>().color = {0, 0, 0, 0.5f};
  hiddenButton.Owner().SetActive(false);
  Frame();

  Tap(CenterOf(openButton.Owner()));
  Tap(CenterOf(coveredButton.Owner()));
  Tap(CenterOf(hiddenButton.Owner()));
  Tap(CenterOf(dullButton.Owner()));
  EXPECT_EQ(open.clicks, 1);
  EXPECT_EQ(covered.clicks, 0);
  EXPECT_EQ(hidden.clicks, 0);
  EXPECT_EQ(dull.clicks, 0);

  // What the test driver sees before it taps.
  auto byText = ui.FindWidget("Open it");
  ASSERT_TRUE(byText);
  EXPECT_EQ(byText->object, &openButton.Owner());
  EXPECT_TRUE(byText->reachable && byText->interactable);
  auto coveredInfo = ui.FindWidget("Covered");
  ASSERT_TRUE(coveredInfo);
  // The blocked buttons report differently: a covered one is found but not reachable, a hidden one
  // is not found, and a dull one is found but not interactable.
  EXPECT_FALSE(coveredInfo->reachable);
  EXPECT_FALSE(ui.FindWidget("Hidden"));
  EXPECT_FALSE(ui.FindWidget("Dull")->interactable);

  // A cover that lets pointers through no longer blocks; nor does a press that slides off before lifting click.
  cover.Add<CanvasGroup>().blocksRaycasts = false;
  Frame();
  Tap(CenterOf(coveredButton.Owner()));
  EXPECT_EQ(covered.clicks, 1);
  Finger(3, K::FingerDown, CenterOf(openButton.Owner()));
  // Ten frames are a sixth of a second, by which the tint must have reached 0.78. The tint is
  // apart from the image's own colour, whose red is 0.2.
  Frame(10);
  EXPECT_EQ(openButton.State(), SelectionState::Pressed);
  EXPECT_NEAR(openButton.Owner().Get<Image>()->Tint().x, 0.78f, 1e-3f) << "a held button shows its pressed tint";
  Finger(3, K::FingerMove, {100, 100});
  Frame();
  Finger(3, K::FingerUp, {100, 100});
  Frame();
  EXPECT_EQ(open.clicks, 1);
  // Code can click a button.
  openButton.Click();
  EXPECT_EQ(open.clicks, 2);

  // A canvas sorted above covers, whatever the creation order.
  SceneObject& overlay = SceneObject::Create("Overlay");
  overlay.Add<RectTransform>();
  overlay.Add<Canvas>().sortOrder = 5;
  canvas->sortOrder = 1;
  // Anchors from 0 to 1 with a size of zero take the parent's whole rectangle, so the sheet lies
  // over the button, and order 5 beats the main canvas's 1.
  Element("Sheet", &overlay, {0, 0}, {1, 1}, {0, 0}, {0, 0}).Add<Image>();
  Frame();
  Tap(CenterOf(openButton.Owner()));
  EXPECT_EQ(open.clicks, 2);
  overlay.Get<Canvas>()->sortOrder = 0;
  Frame();
  Tap(CenterOf(openButton.Owner()));
  EXPECT_EQ(open.clicks, 3);
  // A popup nested in the low canvas, sorting on its own, covers the button drawn above its parent.
  SceneObject& popup = Element("Popup", &overlay, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  popup.Add<Canvas>();
  // Sorting on its own, the popup counts as 3 against the main canvas's 1 although its parent
  // stays at 0.
  popup.Get<Canvas>()->overrideSorting = true;
  popup.Get<Canvas>()->sortOrder = 3;
  popup.Add<Image>();
  overlay.FindChild("Sheet")->SetActive(false);
  Frame();
  Tap(CenterOf(openButton.Owner()));
  EXPECT_EQ(open.clicks, 3);
  // Without the override the popup sinks to its parent's 0, and its own 3 no longer matters.
  popup.Get<Canvas>()->overrideSorting = false;
  Frame();
  Tap(CenterOf(openButton.Owner()));
  EXPECT_EQ(open.clicks, 4);
}

TEST_F(PointerTest, TwoFingersDriveTwoWidgetsIndependently) {
  SceneObject& left = Element("LeftPad", nullptr, {0, 0}, {0, 0}, {300, 300}, {400, 400});
  SceneObject& right = Element("RightPad", nullptr, {1, 0}, {1, 0}, {-300, 300}, {400, 400});
  left.Add<Image>();
  right.Add<Image>();
  DragPad& a = left.Add<DragPad>();
  DragPad& b = right.Add<DragPad>();
  Frame();
  Vec2 pa = CenterOf(left), pb = CenterOf(right);
  Finger(101, K::FingerDown, pa);
  Finger(202, K::FingerDown, pb);
  Frame();
  for (int i = 1; i <= 5; ++i) {
    Finger(101, K::FingerMove, pa + Vec2{10.0f * i, 0});
    Finger(202, K::FingerMove, pb + Vec2{0, -20.0f * i});
    Frame();
  }
  // The first finger lifts; the second keeps dragging its own pad, even when it wanders over the other one.
  Finger(101, K::FingerUp, pa + Vec2{50, 0});
  Finger(202, K::FingerMove, pa);
  Frame();
  // Five frames of dragging leave one begin. The second log has no "up 1" because that finger is
  // still down.
  EXPECT_EQ(a.log, (std::vector<std::string>{"down 0", "begin 0", "up 0"}));
  EXPECT_EQ(b.log, (std::vector<std::string>{"down 1", "begin 1"}));
  EXPECT_NEAR(a.dragged.x, 50, 1e-3f);
  EXPECT_NEAR(a.dragged.y, 0, 1e-3f);
  // Deltas add up to end minus start whatever the path: from (1620, 300) to (300, 300) gives
  // (-1320, 0).
  EXPECT_NEAR(b.dragged.x, pa.x - pb.x, 1e-3f);
  EXPECT_NEAR(b.dragged.y, pa.y - pb.y, 1e-3f);
}

TEST_F(PointerTest, ATouchAreaDrawsNothingYetShowsAndTakesFingers) {
  SceneObject& pad = Element("Pad", nullptr, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
  Image& area = pad.Add<Image>();
  area.color = {1, 1, 1, 0};
  area.touchArea = true;
  DragPad& drag = pad.Add<DragPad>();
  // A clear image that is no touch area stays hidden, as before.
  Element("Clear", nullptr, {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}).Add<Image>().color = {1, 1, 1, 0};
  Frame();

  UiDrawList list;
  ui.BuildDrawList(list);
  EXPECT_TRUE(list.Vertices().empty());
  auto info = ui.FindWidget("Pad");
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->reachable);
  EXPECT_FALSE(ui.FindWidget("Clear"));
  Finger(5, K::FingerDown, info->center);
  Frame();
  Finger(5, K::FingerMove, info->center + Vec2{40, 0});
  Frame();
  Finger(5, K::FingerUp, info->center + Vec2{40, 0});
  Frame();
  EXPECT_EQ(drag.log, (std::vector<std::string>{"down 0", "begin 0", "up 0"}));
  EXPECT_NEAR(drag.dragged.x, 40, 1e-3f);

  // A group faded out still hides it.
  pad.Add<CanvasGroup>().alpha = 0;
  Frame();
  EXPECT_FALSE(ui.FindWidget("Pad"));
}

TEST_F(PointerTest, HidingAHeldControlReleasesItAndAKeyActsOnlyWhileItShows) {
  SceneObject& pad = Element("Jump", nullptr, {1, 0}, {1, 0}, {-200, 200}, {150, 150});
  pad.Add<Image>();
  DragPad& jump = pad.Add<DragPad>();
  pad.Add<KeyShortcut>(Key::Space);
  Frame();
  Finger(1, K::FingerDown, CenterOf(pad));
  Frame();
  // Hiding the pad must itself bring the up, or the control would stay pressed. The finger's real
  // lift later must not add a second one.
  pad.SetActive(false);
  Frame();
  EXPECT_EQ(jump.log, (std::vector<std::string>{"down 0", "up 0"}));
  Finger(1, K::FingerUp, CenterOf(pad));
  Frame();
  EXPECT_EQ(jump.log.size(), 2u);

  jump.log.clear();
  input.InjectKey(Key::Space, true);
  Frame();
  EXPECT_TRUE(jump.log.empty()) << "a hidden control ignores its key";
  input.InjectKey(Key::Space, false);
  Frame();
  pad.SetActive(true);
  Frame();
  input.InjectKey(Key::Space, true);
  Frame(3);
  ASSERT_EQ(jump.log.size(), 1u);
  pad.SetActive(false);  // Hidden while the key is held: released at once.
  Frame();
  EXPECT_EQ(jump.log.size(), 2u);
  EXPECT_EQ(jump.log.back().substr(0, 2), "up");
}

TEST_F(PointerTest, ADialogHoldsGameKeysButItsOwnShortcutsAct) {
  SceneObject& jump = Element("Jump", nullptr, {1, 0}, {1, 0}, {-200, 200}, {150, 150});
  jump.Add<Image>();
  DragPad& jumpPad = jump.Add<DragPad>();
  jump.Add<KeyShortcut>(Key::Space);
  SceneObject& dialog = Element("Dialog", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
  dialog.Add<Image>();
  // The dialog spans x 660 to 1260 and the pad starts at 1645, so the pad is not covered: it is
  // the held keys that silence Space.
  dialog.Add<HoldsGameKeys>();
  dialog.Add<FreesCursor>();
  Button& ok = MakeButton("Ok", {0, -100}, {200, 80}, &dialog);
  ok.Owner().Add<KeyShortcut>(Key::Enter);
  int clicks = 0;
  ok.onClick.Add(nullptr, 1, [&] { ++clicks; });
  input.SetCursorCaptureWanted(true);
  Frame();
  EXPECT_FALSE(input.CursorCaptured()) << "the dialog frees the cursor";
  input.InjectKey(Key::Space, true);
  input.InjectKey(Key::Enter, true);
  Frame();
  EXPECT_FALSE(input.GetKey(Key::Space)) << "the game does not see keys under the dialog";
  EXPECT_TRUE(input.RawKey(Key::Space));
  EXPECT_TRUE(jumpPad.log.empty());
  input.InjectKey(Key::Enter, false);
  Frame();
  EXPECT_EQ(clicks, 1);
  dialog.SetActive(false);
  Frame();
  // Space went down under the dialog and was not released since, so the game sees it as held once
  // the dialog is gone.
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_TRUE(input.CursorCaptured());
}

// A panel that comes up unasked over a press the player began before he could see it: with the panel keeping such
// presses, the control is clicked once no panel holds the keys, never under the panel; a later press is lost.
TEST_F(PointerTest, APanelThatKeepsCaughtPressesClicksTheirControlOnceTheKeysAreFree) {
  struct Case {
    const char* name;
    bool keeps;
    int downFrame;  ///< Frames after the panel comes up (negative: before).
    // Running totals: 1 and 1 means that no second click follows.
    int clicksUnder, clicksAfter;
  };
  const Case cases[] = {
      {"down before, up under the panel", true, -3, 0, 1},
      {"down within the keep time", true, 6, 0, 1},
      {"down after the keep time", true, 30, 0, 0},
      {"a panel that does not keep: down before, up under it", false, -3, 1, 1},
      {"a panel that does not keep: down under it", false, 6, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Button& shop = MakeButton("Shop", {-600, 300});
    shop.Owner().Add<KeyShortcut>(Key::B);
    int clicks = 0;
    shop.onClick.Add(nullptr, 1, [&] { ++clicks; });
    SceneObject& cover = Element("Cover", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
    cover.Add<Image>();
    HoldsGameKeys& hold = cover.Add<HoldsGameKeys>();
    hold.keepsCaughtPresses = c.keeps;
    // 0.2 s are 12 frames, so a press at frame 6 (0.1 s) is kept and one at frame 30 (0.5 s) is
    // not.
    hold.keepNewFor = 0.2f;
    cover.SetActive(false);
    Frame();
    // Starting at -5 leaves room for the press at -3, whose release four frames later, at 1, falls
    // under the panel. The latest release, at 30 + 4 = 34, still comes while the panel shows.
    for (int frame = -5; frame < 40; ++frame) {
      if (frame == 0) cover.SetActive(true);
      if (frame == c.downFrame) input.InjectKey(Key::B, true);
      if (frame == c.downFrame + 4) input.InjectKey(Key::B, false);
      Frame();
    }
    EXPECT_EQ(clicks, c.clicksUnder) << "while the panel shows";
    cover.SetActive(false);
    Frame(3);
    EXPECT_EQ(clicks, c.clicksAfter) << "once it is gone";
    // The button's listener refers to this round's clicks and its shortcut listens for B, so it
    // must go before the next round presses B.
    SceneObject::DestroyImmediate(shop.Owner());
    SceneObject::DestroyImmediate(cover);
    Frame();
  }
}

TEST_F(PointerTest, MouseActsAsAFingerAndHovers) {
  ClickCounter c;
  Button& b = MakeButton("Play", {0, 0});
  c.Attach(b);
  Frame();
  input.InjectMouse(K::MouseMove, CenterOf(b.Owner()));
  Frame();
  EXPECT_TRUE(b.IsHovered());
  input.InjectMouse(K::MouseDown, CenterOf(b.Owner()));
  input.InjectMouse(K::MouseUp, CenterOf(b.Owner()));  // Down and up within one frame still clicks.
  Frame(2);
  EXPECT_EQ(c.clicks, 1);
  input.InjectMouse(K::MouseMove, {5, 5});
  Frame();
  EXPECT_FALSE(b.IsHovered());
}

TEST_F(PointerTest, SliderDraggedByFingerFollowsIt) {
  SceneObject& o = Element("Volume", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
  o.Add<Image>();
  Slider& s = o.Add<Slider>();
  s.SetRange(0, 10);
  s.SetWholeNumbers(true);
  int events = 0;
  s.onValueChanged.Add(nullptr, 1, [&](float) { ++events; });
  Frame();
  Rect r = o.Get<RectTransform>()->ScreenRect();
  // 0.31 of the range 0 to 10 is 3.1, which rounds to 3.
  Finger(5, K::FingerDown, {r.x + r.width * 0.31f, r.Center().y});
  Frame();
  EXPECT_EQ(s.Value(), 3);
  // 100 above the centre is outside the 40-high bar: a drag once begun stays with the slider, and
  // only x sets the value.
  Finger(5, K::FingerMove, {r.x + r.width * 0.9f, r.Center().y + 100});
  Frame();
  Finger(5, K::FingerUp, {r.x + r.width * 0.9f, r.Center().y + 100});
  Frame();
  EXPECT_EQ(s.Value(), 9);
  EXPECT_EQ(events, 2);
}

}  // namespace
}  // namespace bay::testing
