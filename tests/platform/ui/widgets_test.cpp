/*
 * Checks the widgets' own behaviour: values and change events, text entry, scrolling, fades, the
 * geometry that images put in the draw list, and copying from templates. Tests that need input or
 * time queue events and step frames, while those about geometry call UpdateLayout and then
 * BuildDrawList, in that order, and measure the vertices. Expected numbers follow from sizes given
 * in the test, with one layout unit to a pixel at the fixture's screen size.
 */
#include "platform/ui/draw_list.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

namespace bay::testing {
namespace {

using WidgetsTest = UiWorld;
using K = InputEvent::Kind;

TEST_F(WidgetsTest, SliderAndToggleRaiseChangeEventsOnlyOnRealChanges) {
  Slider& s = Element("Stars", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 30}).Add<Slider>();
  std::vector<float> seen;
  s.onValueChanged.Add(nullptr, 1, [&](float v) { seen.push_back(v); });
  s.SetRange(0, 5);
  s.SetWholeNumbers(true);
  s.SetValue(0);     // Already 0.
  s.SetValue(9);     // Clamped to 5: a change.
  s.SetValue(7);     // Clamped to 5 again: none.
  s.SetValue(4.6f);  // Rounded to 5: none.
  s.SetValue(2.2f);  // 2.
  // The value becomes 3 without an event, which is why 3 is missing from the list below; the next
  // line then clamps it to 1 and does report that.
  s.SetValueWithoutNotify(3);
  s.SetRange(1, 1);  // An empty range holds its one value, with notice.
  EXPECT_EQ(seen, (std::vector<float>{5, 2, 1}));
  EXPECT_EQ(s.Value(), 1);
  // An empty range has no width to divide by, and the answer is 0.
  EXPECT_EQ(s.NormalizedValue(), 0);

  SceneObject& groupObject = Element("Tabs", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {600, 80});
  ToggleGroup& group = groupObject.Add<ToggleGroup>();
  std::vector<std::string> log;
  Toggle* toggles[2];
  for (int i = 0; i < 2; ++i) {
    SceneObject& o = Element(i == 0 ? "TabA" : "TabB", &groupObject, {0.5f, 0.5f}, {0.5f, 0.5f},
                             {-150.0f + 300.0f * i, 0}, {280, 80});
    o.Add<Image>();
    toggles[i] = &o.Add<Toggle>();
    // The first tab is on before it joins the group and before its listener is added, so the log
    // starts empty.
    toggles[i]->SetIsOnWithoutNotify(i == 0);
    toggles[i]->SetGroup(&group);
    // The index is captured by value, since the loop variable is gone by the time the listener
    // runs.
    toggles[i]->onValueChanged.Add(nullptr, 1,
                                   [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
  }
  toggles[0]->SetIsOn(true);  // No change.
  toggles[1]->SetIsOnWithoutNotify(false);
  EXPECT_TRUE(log.empty());
  Frame();
  Tap(CenterOf(toggles[1]->Owner()));
  // The order counts: the tab that was on reports off before the tapped one reports on.
  EXPECT_EQ(log, (std::vector<std::string>{"0-", "1+"}));
  Tap(CenterOf(toggles[1]->Owner()));  // The group keeps one on.
  EXPECT_TRUE(toggles[1]->IsOn());
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(WidgetsTest, AToggleMarkDrawnInLayersShowsAndGoesWhole) {
  SceneObject& row = Element("Tips", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80});
  SceneObject& fill = Element("On", &row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
  Image& fillImage = fill.Add<Image>();
  Image& tick = Element("Tick", &fill, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40}).Add<Image>();
  Toggle& toggle = row.Add<Toggle>();
  // The toggle knows just the fill. The tick is the fill's child, so its alpha must follow through
  // the hierarchy, and it does so at once, without a frame.
  toggle.graphic = Ref<Graphic>(&fillImage);
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_EQ(fillImage.Alpha(), 0);
  EXPECT_EQ(tick.Alpha(), 0) << "an off switch shows no tick on its empty box";
  toggle.SetIsOn(true);
  EXPECT_EQ(fillImage.Alpha(), 1);
  EXPECT_EQ(tick.Alpha(), 1);
}

TEST_F(WidgetsTest, TextFieldTakesTheKeyboardFiltersAndEndsOnEnter) {
  SceneObject& o = Element("Amount", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60});
  o.Add<Image>();
  InputField& f = o.Add<InputField>();
  SceneObject& textObject = Element("Text", &o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  f.textComponent = &textObject.Add<Text>();
  f.contentType = ContentType::IntegerNumber;
  f.characterLimit = 4;
  std::string ended;
  f.onEndEdit.Add(nullptr, 1, [&](std::string t) { ended = t; });
  Frame();
  Tap(CenterOf(o));
  EXPECT_TRUE(f.IsFocused());
  // The integer filter drops the letter and leaves "123". Of the later "456" just the 4 fits under
  // the limit of four characters, which gives "1234".
  input.InjectText("12a3");
  input.InjectKey(Key::W, true);
  Frame();
  EXPECT_FALSE(input.GetKey(Key::W)) << "keys must not reach the game while a field is edited";
  input.InjectText("456");
  input.InjectKey(Key::W, false);
  Frame();
  EXPECT_EQ(f.GetText(), "1234");
  input.InjectKey(Key::Backspace, true);
  Frame();
  input.InjectKey(Key::Backspace, false);
  // Backspace is let go and Enter pressed in one frame. Enter ends the edit with the text as it
  // then stands, "123".
  input.InjectKey(Key::Enter, true);
  Frame();
  EXPECT_FALSE(f.IsFocused());
  EXPECT_EQ(ended, "123");
  EXPECT_FALSE(input.TextFocus());
}

TEST_F(WidgetsTest, TextFieldHintStaysUntilTheFirstKeyEvenWhileTheFieldTakesTheKeyboard) {
  SceneObject& o = Element("Name", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60});
  o.Add<Image>();
  InputField& f = o.Add<InputField>();
  f.textComponent = &Element("Text", &o, {0, 0}, {1, 1}, {0, 0}, {0, 0}).Add<Text>();
  Text& hint = Element("Placeholder", &o, {0, 0}, {1, 1}, {0, 0}, {0, 0}).Add<Text>();
  hint.text = "user name";
  f.placeholder = hint;
  Frame();
  f.ActivateInputField();
  Frame();
  EXPECT_TRUE(hint.Owner().ActiveSelf()) << "a field focused as it opens still shows its hint";
  input.InjectText("M");
  Frame();
  EXPECT_FALSE(hint.Owner().ActiveSelf()) << "typing replaces the hint";
  input.InjectKey(Key::Backspace, true);
  Frame();
  input.InjectKey(Key::Backspace, false);
  // No frame has run since the release was queued, so this is the state left by the frame in which
  // Backspace went down.
  EXPECT_TRUE(hint.Owner().ActiveSelf()) << "an emptied field shows it again";
}

TEST_F(WidgetsTest, ScrollViewDragsClampsAndCoasts) {
  SceneObject& view = Element("List", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
  view.Add<Image>();
  view.Add<RectMask>();
  ScrollRect& scroll = view.Add<ScrollRect>();
  scroll.movementType = MovementType::Clamped;
  // The content is 1000 high in a view of 300, so it can scroll by 700: 0 is the top and 700 the
  // bottom.
  SceneObject& content = Element("Content", &view, {0, 1}, {1, 1}, {0, 0}, {0, 1000}, {0.5f, 1});
  scroll.content = content.Get<RectTransform>();
  Button& inside = MakeButton("Row", {0, 0}, {380, 80}, &content);
  inside.Owner().Get<RectTransform>()->Place({0.5f, 1}, {0.5f, 1}, {0, -50}, {380, 80});
  int clicks = 0;
  inside.onClick.Add(nullptr, 1, [&] { ++clicks; });
  Frame();
  Vec2 start = CenterOf(view);
  // Dragging down past the top is clamped.
  Finger(1, K::FingerDown, start);
  Frame();
  Finger(1, K::FingerMove, start + Vec2{0, -100});
  Frame();
  EXPECT_NEAR(content.Get<RectTransform>()->AnchoredPosition().y, 0, 0.01f);
  // Dragging up scrolls from where the drag began; the press on the row turns into a drag and does not click.
  for (int i = 1; i <= 6; ++i) {
    Finger(1, K::FingerMove, start + Vec2{0, 40.0f * i});
    Frame();
  }
  float released = content.Get<RectTransform>()->AnchoredPosition().y;
  // The drag began with the finger 100 below its start and ends 240 above it, which makes 340. The
  // clamped part of the pull is not lost from the count.
  EXPECT_NEAR(released, 340, 0.01f);
  Finger(1, K::FingerUp, start + Vec2{0, 240});
  Frame(10);
  float coasted = content.Get<RectTransform>()->AnchoredPosition().y;
  EXPECT_GT(coasted, released + 10) << "inertia carries the list on";
  // Ten seconds, long enough for the list to coast to its end and stop at 1000 - 300 = 700.
  Frame(600);
  EXPECT_NEAR(content.Get<RectTransform>()->AnchoredPosition().y, 700, 0.01f) << "clamped at the bottom";
  EXPECT_EQ(clicks, 0);
  // Normalized y runs the other way from the content's position: 0 is the bottom and 1 the top.
  EXPECT_NEAR(scroll.NormalizedPosition().y, 0, 1e-3f);
  scroll.SetNormalizedPosition({0, 1});
  EXPECT_NEAR(content.Get<RectTransform>()->AnchoredPosition().y, 0, 0.01f);

  // An elastic list gives way less than the finger past its top, and springs back when let go.
  scroll.movementType = MovementType::Elastic;
  Finger(2, K::FingerDown, start);
  Frame();
  // This first move starts the drag, so the pull is measured from here: the next move goes 200
  // further, and the list must follow by more than 20 but less than 200.
  Finger(2, K::FingerMove, start + Vec2{0, -20});
  Frame();
  Finger(2, K::FingerMove, start + Vec2{0, -220});
  Frame();
  float pulled = content.Get<RectTransform>()->AnchoredPosition().y;
  EXPECT_LT(pulled, -20);
  EXPECT_GT(pulled, -200);
  Finger(2, K::FingerUp, start + Vec2{0, -220});
  Frame(60);
  EXPECT_NEAR(content.Get<RectTransform>()->AnchoredPosition().y, 0, 0.5f);
}

TEST_F(WidgetsTest, AWheelNotchMovesAListAQuarterOfItsViewWhateverItsLength) {
  // Views of two heights over a content three times as long: a notch moves a quarter of what shows, so either is
  // crossed from top to bottom in eight notches and stops there.
  for (float height : {300.0f, 600.0f}) {
    SceneObject& view = Element("List", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, height});
    view.Add<Image>();
    view.Add<RectMask>();
    ScrollRect& scroll = view.Add<ScrollRect>();
    scroll.movementType = MovementType::Clamped;
    SceneObject& content = Element("Content", &view, {0, 1}, {1, 1}, {0, 0}, {0, height * 3}, {0.5f, 1});
    scroll.content = content.Get<RectTransform>();
    Frame();
    // The wheel events below carry no position set by the test, so this move puts the mouse over
    // the view first.
    input.InjectMouse(K::MouseMove, CenterOf(view));
    // Sends one wheel event and returns the content's position after a single frame, so the whole
    // step must be done by then.
    auto notches = [&](float steps) {
      InputEvent e;
      e.kind = K::Wheel;
      e.delta = {0, steps};
      input.Inject(e);
      Frame();
      return content.Get<RectTransform>()->AnchoredPosition().y;
    };
    // With a view of 300 a notch is 75 and the travel 600. One notch gives 75, six more 525, three
    // more would give 750 but stop at 600, and two back give 450.
    EXPECT_NEAR(notches(-1), height / 4, 0.01f) << "one notch towards the user, view " << height;
    EXPECT_NEAR(notches(-6), height * 7 / 4, 0.01f);
    EXPECT_NEAR(notches(-3), height * 2, 0.01f) << "the list stops at its end";
    EXPECT_NEAR(notches(2), height * 3 / 2, 0.01f) << "and comes back up";
    // The frame after Destroy lets the view go before the next one is made in the same place.
    SceneObject::Destroy(view);
    Frame();
  }
}

/// Raises the foot of its rectangle in its late frame, as a panel that makes room for something below it.
class FootRaiser : public Component {
 public:
  float foot = 0;
  void OnLateFrame() {
    RectTransform* r = Owner().Get<RectTransform>();
    // Writes only when the foot differs, so the rectangle is left alone once it is in place.
    // Without a RectTransform nothing happens.
    if (r && r->OffsetMin().y != foot) r->SetOffsetMin({r->OffsetMin().x, foot});
  }
};

TEST_F(WidgetsTest, AListThatComesUpOrWhoseViewShrinksFromBelowStaysAtItsTopThroughLongFrames) {
  // A panel with a list at its top comes up in a long frame (a screen opening); later its foot rises in a late
  // frame, as a panel makes room for an ad below it.
  SceneObject& panel = Element("Panel", nullptr, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 1});
  // The offsets count from the anchors on the screen's left edge: x from 20 to 620 and y from 20
  // to 1080 - 200 = 880.
  panel.Get<RectTransform>()->SetOffsetMin({20, 20});
  panel.Get<RectTransform>()->SetOffsetMax({620, -200});
  // The raiser's foot starts at 0, so the first frame already moves the panel's lower edge from 20
  // to 0 after the list has come up.
  FootRaiser& raiser = panel.Add<FootRaiser>();
  SceneObject& view = Element("View", &panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  view.Add<RectMask>();
  ScrollRect& scroll = view.Add<ScrollRect>();
  SceneObject& content = Element("Content", &view, {0, 1}, {1, 1}, {0, 0}, {0, 2000}, {0.5f, 1});
  scroll.content = content.Get<RectTransform>();
  engine.Frame(0.5f);  // the list comes up in a long frame
  Frame(5);
  EXPECT_NEAR(content.Get<RectTransform>()->AnchoredPosition().y, 0, 0.01f) << "a list that has just come up";
  // The view shrinks from 880 to 480 high while its top stays put. The content is 2000 high and
  // hangs from the top, so its position must not change.
  raiser.foot = 400;
  engine.Frame(0.5f);
  Frame(30);
  EXPECT_NEAR(content.Get<RectTransform>()->AnchoredPosition().y, 0, 0.5f) << "the list keeps its first row in view";
}

TEST_F(WidgetsTest, FadesAreLinearLandExactlyAndGroupsCoverChildren) {
  SceneObject& hint = Element("Hint", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  Image& image = hint.Add<Image>();
  image.color = {1, 1, 1, 0.8f};
  Time::SetScale(0);  // Real-time fades run in a paused game.
  image.CrossFadeAlpha(0, 0.5f, true);
  // 15 frames are 0.25 s, half of the fade, so alpha is 0.5. The 16 frames after that pass the end
  // at 0.5 s, and the value must then be exactly 0.
  Frame(15);
  EXPECT_NEAR(image.Alpha(), 0.5f, 1e-3f);
  EXPECT_EQ(image.color.w, 0.8f) << "the rendered alpha is apart from the colour";
  Frame(16);
  EXPECT_EQ(image.Alpha(), 0.0f);
  image.CrossFadeAlpha(1, 0.5f, false);  // Game-time fades wait for the game.
  // The scale is still 0, so this fade has not moved. Once the scale is 1, 40 frames (0.67 s) are
  // more than its 0.5 s.
  Frame(10);
  EXPECT_EQ(image.Alpha(), 0.0f);
  Time::SetScale(1);
  Frame(40);
  EXPECT_EQ(image.Alpha(), 1.0f);

  // A group's alpha multiplies what its children draw.
  hint.Add<CanvasGroup>().alpha = 0.5f;
  UiDrawList list;
  ui.UpdateLayout();
  ui.BuildDrawList(list);
  ASSERT_FALSE(list.Vertices().empty());
  // Alpha sits in the top byte: the colour's 0.8 times the group's 0.5 is 0.4, stored as 102.
  EXPECT_EQ(list.Vertices()[0].color >> 24, static_cast<uint32_t>(0.4f * 255 + 0.5f));
}

// Sums the areas of a triangle list, three vertices to a triangle, as half the cross product of
// two sides. The absolute value makes winding irrelevant, but overlapping triangles count twice.
// Vertices left over at the end that do not make a triangle are ignored.
float Area(const std::vector<UiVertex>& v, uint32_t first, uint32_t count) {
  float a = 0;
  for (uint32_t i = first; i + 2 < first + count; i += 3) {
    Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

TEST_F(WidgetsTest, ImagesSliceFillAndClip) {
  auto picture = std::make_shared<ImageData>();
  picture->width = picture->height = 32;
  picture->pixels.assign(32 * 32 * 4, 255);
  auto rounded = Sprite::FromImage(picture, {8, 8, 8, 8});
  SceneObject& panel = Element("Panel", nullptr, {0, 0}, {0, 0}, {200, 200}, {300, 100});
  Image& sliced = panel.Add<Image>();
  sliced.sprite = rounded;
  sliced.type = ImageType::Sliced;
  SceneObject& dial = Element("Dial", nullptr, {0, 0}, {0, 0}, {800, 200}, {200, 100});
  Image& radial = dial.Add<Image>();
  radial.type = ImageType::Filled;
  radial.fillMethod = FillMethod::Radial360;
  // 0.375 of a turn is 135 degrees, three eighths of the circle. In a square each eighth between
  // side and diagonal holds an eighth of the area, and stretching to 200 by 100 keeps that share:
  // 7500 of 20000.
  radial.SetFillAmount(0.375f);
  // A child that sticks out of a clipping parent is clipped to it.
  SceneObject& clipper = Element("Clip", nullptr, {0, 0}, {0, 0}, {1400, 200}, {100, 100});
  clipper.Add<RectMask>();
  Element("Wide", &clipper, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 50}).Add<Image>();
  ui.UpdateLayout();
  UiDrawList list;
  ui.BuildDrawList(list);
  ASSERT_EQ(list.Commands().size(), 3u);
  const auto& v = list.Vertices();
  const UiDrawCommand& slicedCmd = list.Commands()[0];
  EXPECT_EQ(slicedCmd.texture, picture.get());
  // Slicing cuts the image into 3 by 3 patches, each of two triangles with six vertices, 54 in
  // all.
  EXPECT_EQ(slicedCmd.count, 9u * 6u);
  EXPECT_NEAR(Area(v, slicedCmd.first, slicedCmd.count), 300 * 100, 0.5f);
  // Corner patches keep the border's size whatever the panel's size.
  EXPECT_NEAR(v[slicedCmd.first + 2].position.x - v[slicedCmd.first].position.x, 8, 1e-3f);
  const UiDrawCommand& plain = list.Commands()[1];
  EXPECT_EQ(plain.texture, nullptr);
  EXPECT_FALSE(plain.clip);
  // Radial fill and the clipped child share the white texture; the fill covers 3/8 of its rectangle.
  float dialArea = 0;
  for (uint32_t i = plain.first; i < plain.first + plain.count; i += 3)
    if (v[i].position.x > 600 && v[i].position.x < 1000) dialArea += Area(v, i, 3);
  EXPECT_NEAR(dialArea, 0.375f * 200 * 100, 0.5f);
  // The clip rectangle makes this a command of its own though the texture is the same. The parent
  // is centred on (1400, 200) and 100 wide and high, hence a corner at (1350, 150).
  const UiDrawCommand& clipped = list.Commands()[2];
  EXPECT_TRUE(clipped.clip);
  EXPECT_EQ(clipped.clipRect, (Rect{1350, 150, 100, 100}));
}

}  // namespace
}  // namespace bay::testing

namespace bay::testing {
namespace {

// A gauge's fill sits inset in its track, so at nought its rectangle is squeezed past zero width: it draws nothing
// there, plain or filled, and from a little above nought it draws what is left of its width.
TEST_F(WidgetsTest, AGaugeFillSqueezedPastZeroWidthDrawsNothing) {
  for (ImageType type : {ImageType::Simple, ImageType::Filled}) {
    SceneObject& track = Element("Track", nullptr, {0, 0}, {0, 0}, {300, 300}, {200, 20});
    SceneObject& fillObject = Element("Fill", &track, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Inset by 4 on each side, the fill is 200 * value - 8 wide and 12 high: -8 wide at 0, and 92
    // at 0.5, an area of 1104.
    fillObject.Get<RectTransform>()->Stretch(4);
    Image& fill = fillObject.Add<Image>();
    fill.type = type;
    Slider& gauge = track.Add<Slider>();
    gauge.fillRect = fillObject.Get<RectTransform>();
    gauge.SetValueWithoutNotify(0);
    ui.UpdateLayout();
    UiDrawList list;
    ui.BuildDrawList(list);
    EXPECT_TRUE(list.Vertices().empty()) << "an empty gauge shows no stub of its fill";
    gauge.SetValueWithoutNotify(0.5f);
    ui.UpdateLayout();
    // Emptied before it is used again, so that the counts below belong to this build.
    list.Clear();
    ui.BuildDrawList(list);
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_NEAR(Area(list.Vertices(), 0, list.Commands()[0].count), (0.5f * 200 - 8) * 12, 0.5f);
    // Removed at once, since the next round expects an empty draw list and this track would still
    // be drawn.
    SceneObject::DestroyImmediate(track);
  }
}

TEST_F(WidgetsTest, TemplatesCopyWidgetsWithTheirOwnParts) {
  SceneObject& row = SceneObject::CreateTemplate("Row");
  row.Add<RectTransform>().Place({0, 1}, {0, 1}, {30, -40}, {200, 60}, {0, 1});
  row.Add<Image>();
  Toggle& toggle = row.Add<Toggle>();
  SceneObject& check = SceneObject::CreateTemplate("Check", &row);
  check.Add<RectTransform>().Stretch(8);
  // Points at the template's own child. A copy must point at its own child instead, or both rows
  // would switch one mark.
  toggle.graphic = &check.Add<Image>();
  toggle.SetIsOnWithoutNotify(false);

  SceneObject& a = Instantiate(row, canvasObject);
  SceneObject& b = Instantiate(row, canvasObject);
  ui.UpdateLayout();
  for (SceneObject* copy : {&a, &b}) {
    Toggle* t = copy->Get<Toggle>();
    EXPECT_EQ(t->graphic.Get(), copy->FindChild("Check")->Get<Image>()) << "the copy's check mark is its own";
    Rect r = copy->Get<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, 30, 0.01f);
    // Screen y grows upwards, so 40 below the top of a 1080-high screen is 1040.
    EXPECT_NEAR(r.y + r.height, 1080 - 40, 0.01f);
  }
  // Both copies came up in the same place. Moved 100 down, the second clears the first, which is
  // 60 high, so the tap can reach the first alone.
  b.Get<RectTransform>()->SetAnchoredPosition({30, -140});
  Frame();
  Tap(CenterOf(a));
  EXPECT_TRUE(a.Get<Toggle>()->IsOn());
  EXPECT_FALSE(b.Get<Toggle>()->IsOn());
  EXPECT_EQ(a.FindChild("Check")->Get<Image>()->Alpha(), 1.0f);
  EXPECT_EQ(b.FindChild("Check")->Get<Image>()->Alpha(), 0.0f);
}

}  // namespace
}  // namespace bay::testing
