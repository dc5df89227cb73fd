#include <cmath>

#include "../platform/ui/ui_fixture.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/touch/touch_widgets.h"
#include "hud/menus/menu_panel_manager.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/button.h"

namespace bay {
namespace {

class TouchInput : public testing::UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    VirtualInput::Clear();
  }
  void TearDown() override {
    VirtualInput::Clear();
    UiWorld::TearDown();
  }
  /// A widget filling a corner region of the screen (px), with an image so pointers hit it.
  SceneObject& Pad(const char* name, Vec2 center, Vec2 size = {800, 800}) {
    SceneObject& o = Element(name, nullptr, {0, 0}, {0, 0}, center, size);
    o.Add<Image>().color = {1, 1, 1, 0.1f};
    return o;
  }
  static float Axis(const char* n) { return VirtualInput::GetAxis(n); }
};

TEST_F(TouchInput, LookPadGivesFrameMovementOverTheLongerSide) {
  auto& pad = Pad("Look", {1400, 500}).Add<TouchPad>();
  pad.HorizontalAxisName = "Horizontal_R";
  pad.VerticalAxisName = "Vertical_R";
  pad.SetEnabled(false);
  pad.SetEnabled(true);  // registers under the new names
  Finger(1, InputEvent::Kind::FingerDown, {1400, 500});
  Frame();
  Finger(1, InputEvent::Kind::FingerMove, {1410, 500});
  Frame();
  EXPECT_NEAR(Axis("Horizontal_R"), 10.0f / 1920, 1e-6f);
  Frame();
  EXPECT_FLOAT_EQ(Axis("Horizontal_R"), 0);
  float total = 0;
  for (int i = 1; i <= 24; ++i) {
    Finger(1, InputEvent::Kind::FingerMove, {1410.0f + 10 * i, 500});
    Frame();
    total += Axis("Horizontal_R");
  }
  EXPECT_NEAR(total, 240.0f / 1920, 1e-5f);  // times "RotationSpeedX" 8: one radian of yaw
  // Switched off mid-drag, it forgets the finger.
  pad.SetEnabled(false);
  pad.SetEnabled(true);
  EXPECT_FALSE(pad.Dragging());
  Finger(1, InputEvent::Kind::FingerUp, {1650, 500});
  Frame();
}

TEST_F(TouchInput, LookAndAimPadsTakeAFingerCreepingShortOfADrag) {
  // A finger moved a pixel a frame, less in all than the toolkit's drag threshold, turns the view each frame by its
  // own movement, and a finger held still then writes 0.
  auto& look = Pad("Look", {1400, 500}).Add<TouchPad>();
  auto& aim = Pad("Aim", {400, 500}).Add<JoyPad>();
  aim.PadControlStyle = ControlStyle::Look;
  aim.UseJoy = false;
  struct Case {
    const char* pad;
    Component* widget;
    Vec2 from;
  } cases[] = {{"look pad", &look, {1400, 500}}, {"aim pad in Look style", &aim, {400, 500}}};
  look.SetEnabled(false);
  aim.SetEnabled(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pad);
    c.widget->SetEnabled(true);
    Finger(1, InputEvent::Kind::FingerDown, c.from);
    Frame();
    Vec2 total(0);
    for (int i = 1; i <= 6; ++i) {
      Finger(1, InputEvent::Kind::FingerMove, c.from + Vec2(i, -0.5f * i));
      Frame();
      EXPECT_NEAR(Axis("Horizontal"), 1.0f / 1920, 1e-6f) << i;
      total += Vec2(Axis("Horizontal"), Axis("Vertical"));
    }
    EXPECT_NEAR(total.x, 6.0f / 1920, 1e-6f);
    EXPECT_NEAR(total.y, -3.0f / 1920, 1e-6f);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 0) << "a still finger";
    Finger(1, InputEvent::Kind::FingerUp, c.from + Vec2(6, -3));
    Frame();
    c.widget->SetEnabled(false);
  }
}

TEST_F(TouchInput, JoyPadDeadZoneTable) {
  auto& joy = Pad("Aim", {1400, 500}).Add<JoyPad>();
  joy.JoySensitivityLimit = 0.2f;
  struct Case {
    float offset, value;
  } cases[] = {{20, 0}, {60, 0.5f}, {100, 1}, {150, 1}, {-60, -0.5f}, {0, 0}};
  for (const Case& c : cases) EXPECT_NEAR(joy.GetJoyValue({c.offset, 0}).x, c.value, 1e-5f) << c.offset;
  joy.JoySensitivityLimit = 1;
  EXPECT_EQ(joy.GetJoyValue({60, 60}), Vec2(0));
}

TEST_F(TouchInput, JoyPadSwipeGivesUnitDirectionThenStickValue) {
  auto& joy = Pad("Aim", {1400, 500}).Add<JoyPad>();
  Finger(2, InputEvent::Kind::FingerDown, {1400, 500});
  Frame();
  Finger(2, InputEvent::Kind::FingerMove, {1430, 540});
  Frame();
  EXPECT_NEAR(std::hypot(Axis("Horizontal"), Axis("Vertical")), 1, 1e-5f);
  Frame();  // still finger: the stick value of the thumb offset (50 px of 100)
  EXPECT_NEAR(Axis("Horizontal"), 0.3f, 1e-5f);
  EXPECT_NEAR(Axis("Vertical"), 0.4f, 1e-5f);
  Finger(2, InputEvent::Kind::FingerUp, {1430, 540});
  Frame();
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0);
  EXPECT_FALSE(joy.Dragging());
}

TEST_F(TouchInput, JoystickClampsToRingAndKeysActOnlyWhileItShows) {
  SceneObject& o = Pad("Move", {300, 300});
  auto& stick = o.Add<Joystick>();
  Finger(3, InputEvent::Kind::FingerDown, {300, 300});
  Frame();
  Finger(3, InputEvent::Kind::FingerMove, {450, 300});
  Frame();
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 1);
  Finger(3, InputEvent::Kind::FingerUp, {450, 300});
  Frame();
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0);

  input.InjectKey(Key::W, true);
  input.InjectKey(Key::D, true);
  Frame();
  EXPECT_NEAR(Axis("Vertical"), std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(Axis("Horizontal"), std::sqrt(0.5f), 1e-5f);
  o.SetActive(false);  // hidden: its axis is gone and the keys do nothing
  Frame();
  EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
  input.InjectKey(Key::W, false);
  input.InjectKey(Key::D, false);
  Frame();
  o.SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(Axis("Vertical"), 0);
  (void)stick;
}

// The car's steering lever under the keys: a held key winds it out over its ramp time, only as far as its reach;
// let go, or the other key pressed, it comes back through the middle at its quicker return rate. A finger is
// neither slowed nor limited.
TEST_F(TouchInput, HeldKeysWindTheStickOutToTheirReachAndLetGoItComesBackQuicker) {
  SceneObject& o = Pad("Steering", {300, 300});
  auto& stick = o.Add<Joystick>();
  stick.axesToUse = AxisOption::OnlyHorizontal;
  stick.KeyRampTime = 0.25f;   // 4 ranges a second out
  stick.KeyReturnTime = 0.125f;  // 8 back
  stick.KeyReach = 0.5f;
  input.InjectKey(Key::A, true);
  Frame(3);
  EXPECT_NEAR(Axis("Horizontal"), -0.2f, 0.02f) << "a tap turns the wheel a little";
  Frame(30);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), -0.5f) << "held, it stops at its reach";
  stick.KeyReach = 1;
  Frame(30);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), -1) << "a wider reach lets it out further";
  input.InjectKey(Key::A, false);
  input.InjectKey(Key::D, true);
  Frame(3);
  EXPECT_NEAR(Axis("Horizontal"), -0.6f, 0.02f) << "the other key brings it back at the return rate first";
  Frame(9);
  EXPECT_GT(Axis("Horizontal"), 0.1f) << "then winds out the other way";
  EXPECT_LT(Axis("Horizontal"), 0.3f);
  stick.KeyReach = 0.2f;
  Frame(3);
  EXPECT_NEAR(Axis("Horizontal"), 0.2f, 1e-5f) << "a reach cut below where it stands pulls it in";
  input.InjectKey(Key::D, false);
  Frame(2);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0) << "let go, it is straight within a moment";
  Finger(4, InputEvent::Kind::FingerDown, {300, 300});
  Frame();
  Finger(4, InputEvent::Kind::FingerMove, {450, 300});
  Frame();
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 1) << "a finger is not ramped or limited";
  Finger(4, InputEvent::Kind::FingerUp, {450, 300});
  Frame();
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0);
}

// The knob shows the lever's push whatever gives it: a key's, part-way along its ramp and at its reach, as a
// finger's; let go, it is back in the middle.
TEST_F(TouchInput, TheKnobShowsHowFarTheKeysHavePushedTheLever) {
  SceneObject& o = Pad("Steering", {300, 300}, {400, 200});
  SceneObject& track = Element("Track", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60});
  SceneObject& knob = Element("Knob", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
  o.SetActive(false);  // wired before it wakes, as a panel built off screen is
  auto& stick = o.Add<Joystick>();
  stick.StaticPosition = true;
  stick.Base = track;
  stick.Thumb = knob;
  stick.axesToUse = AxisOption::OnlyHorizontal;
  stick.KeyRampTime = 0.5f;
  stick.KeyReach = 0.8f;
  o.SetActive(true);
  Frame();
  const Vec3 middle = knob.transform.Position();
  auto knobOffset = [&] { return knob.transform.Position() - middle; };

  input.InjectKey(Key::D, true);
  Frame(6);  // a tenth of a second: a fifth of the range
  EXPECT_NEAR(Axis("Horizontal"), 0.2f, 0.02f);
  EXPECT_NEAR(knobOffset().x, Axis("Horizontal") * 100, 0.5f) << "part-way out, the knob is where the lever is";
  EXPECT_NEAR(knobOffset().y, 0, 1e-3f);
  Frame(60);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.8f);
  EXPECT_NEAR(knobOffset().x, 80, 0.5f) << "at the keys' reach";
  input.InjectKey(Key::D, false);
  input.InjectKey(Key::A, true);
  Frame(60);
  EXPECT_NEAR(knobOffset().x, -80, 0.5f) << "the other way";
  input.InjectKey(Key::A, false);
  Frame();
  EXPECT_NEAR(Length(knobOffset()), 0, 1e-3f) << "let go, back in the middle";

  Finger(5, InputEvent::Kind::FingerDown, {300, 300});
  Frame();
  Finger(5, InputEvent::Kind::FingerMove, {360, 300});
  Frame();
  EXPECT_NEAR(knobOffset().x, 60, 0.5f) << "a finger moves it as before";
  Finger(5, InputEvent::Kind::FingerUp, {360, 300});
  Frame();
  EXPECT_NEAR(Length(knobOffset()), 0, 1e-3f);
}

// The mouse pressed on the look pad while a panel had the cursor, and still held as the panel goes and the cursor
// is taken for looking: from then on every motion turns the view by the mouse's own scale, with no jump to the
// screen's middle, as a press made while the cursor was held does.
TEST_F(TouchInput, AMouseHeldOnTheLookPadAsTheCursorIsTakenLooksRoundAtOnce) {
  auto& pad = Pad("Look", {960, 540}, {1920, 1080}).Add<TouchPad>();
  pad.HorizontalAxisName = "Horizontal_R";
  pad.VerticalAxisName = "Vertical_R";
  pad.SetEnabled(false);
  pad.SetEnabled(true);
  input.AddCursorNeed();  // a panel that needs the cursor shows
  Frame();
  ASSERT_FALSE(input.CursorCaptured());
  input.InjectMouse(InputEvent::Kind::MouseMove, {1400, 300});
  input.InjectMouse(InputEvent::Kind::MouseDown, {1400, 300});
  Frame();
  input.RemoveCursorNeed();  // and goes while the button is still down
  Frame();
  ASSERT_TRUE(input.CursorCaptured());
  EXPECT_FLOAT_EQ(Axis("Horizontal_R"), 0) << "the cursor's move to the middle turns nothing";
  for (int i = 0; i < 5; ++i) {
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    move.position = input.MousePosition();
    move.delta = {20, 0};
    input.Inject(move);
    Frame();
    EXPECT_NEAR(Axis("Horizontal_R"), 20 * TouchPad::kMouseSensitivity, 1e-7f) << "frame " << i;
  }
  input.InjectMouse(InputEvent::Kind::MouseUp, input.MousePosition());
  Frame();
}

// The car's panel as a desktop sees it: a look pad that wants the mouse for looking, beside the pedal lever. While
// the mouse looks round it holds the cursor and cannot press the lever; with mouse-look off the mouse is a finger,
// and a drag up the lever opens the throttle and a drag down brakes.
TEST_F(TouchInput, WithMouseLookOffTheMouseDragsALeverAsAFingerDoes) {
  SceneObject& look = Pad("LookPad", {1400, 700}, {1000, 700});
  auto& pad = look.Add<TouchPad>();
  pad.HorizontalAxisName = "Horizontal_R";
  pad.VerticalAxisName = "Vertical_R";
  pad.SetEnabled(false);
  pad.SetEnabled(true);  // registers under the look names
  SceneObject& pedals = Pad("Pedals", {1750, 300}, {120, 400});
  SceneObject& track = Element("Track", &pedals, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 300});
  pedals.SetActive(false);  // wired before it wakes, as the vehicle panels are
  auto& lever = pedals.Add<Joystick>();
  lever.StaticPosition = true;
  lever.Base = track;
  lever.axesToUse = AxisOption::OnlyVertical;
  pedals.SetActive(true);
  auto drag = [&](Vec2 from, Vec2 to) {
    input.InjectMouse(InputEvent::Kind::MouseMove, from);
    input.InjectMouse(InputEvent::Kind::MouseDown, from);
    Frame();
    for (int i = 1; i <= 4; ++i) {
      input.InjectMouse(InputEvent::Kind::MouseMove, from + (to - from) * (i / 4.0f));
      Frame();
    }
    return Axis("Vertical");
  };
  auto release = [&](Vec2 at) {
    input.InjectMouse(InputEvent::Kind::MouseUp, at);
    Frame(2);
  };
  Frame();
  ASSERT_TRUE(input.CursorCaptured()) << "the look pad holds the cursor for mouse-look";
  EXPECT_FLOAT_EQ(drag({1750, 300}, {1750, 420}), 0) << "a held cursor stays in the middle of the screen";
  release({1750, 420});

  input.SetMouseLook(false);
  Frame();
  EXPECT_FALSE(input.CursorCaptured());
  EXPECT_FLOAT_EQ(drag({1750, 300}, {1750, 420}), 1) << "up the lever: full throttle";
  release({1750, 420});
  EXPECT_FLOAT_EQ(Axis("Vertical"), 0) << "let go, the lever is back in the middle";
  EXPECT_NEAR(drag({1750, 300}, {1750, 250}), -0.5f, 1e-5f) << "half way down: half the brake";
  EXPECT_FLOAT_EQ(Axis("Vertical_R"), 0) << "the lever's drag does not look round";
  release({1750, 250});
}

TEST_F(TouchInput, SecondRegistrationIsRefusedAndTheLoserKeepsTheWinnersAxis) {
  std::vector<std::string> errors;
  int h = Log::AddListener([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Warning) errors.emplace_back(m);
  });
  Log::SetEcho(false);
  auto& first = Pad("A", {300, 300}, {200, 200}).Add<ControlButtonManager>();
  auto& second = Pad("B", {900, 300}, {200, 200}).Add<ControlButtonManager>();
  Log::SetEcho(true);
  Log::RemoveListener(h);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "There is already a virtual axis named Vertical registered.");
  first.SetAxis(0.7f);
  second.SetAxis(-1);
  EXPECT_FLOAT_EQ(Axis("Vertical"), 0.7f);
  second.SetEnabled(false);
  EXPECT_TRUE(VirtualInput::AxisExists("Vertical"));
  EXPECT_FLOAT_EQ(Axis("Vertical"), 0.7f);
}

TEST_F(TouchInput, WheelSteersLeftWhenTurnedCounterClockwiseAndSurvivesItsCentre) {
  SceneObject& o = Pad("Wheel", {300, 300}, {300, 300});
  SceneObject& img = Element("Img", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  auto& wheel = o.Add<Wheel>();
  wheel.WheelImage = Ref<SceneObject>(img);
  wheel.WheelMoveSmoothness = 10;
  wheel.SetEnabled(false);
  wheel.SetEnabled(true);
  Finger(4, InputEvent::Kind::FingerDown, {300, 300});  // the exact centre
  Frame();
  EXPECT_TRUE(std::isfinite(Axis("Horizontal")));
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0);
  Finger(4, InputEvent::Kind::FingerUp, {300, 300});
  Frame();
  // Grab the right rim and sweep upward: counter-clockwise on screen.
  Finger(4, InputEvent::Kind::FingerDown, {400, 300});
  Frame();
  for (int i = 1; i <= 6; ++i) {
    float a = i * 10 * kDeg2Rad;
    Finger(4, InputEvent::Kind::FingerMove, {300 + 100 * std::cos(a), 300 + 100 * std::sin(a)});
    Frame();
  }
  EXPECT_GT(wheel.Angle(), 0);
  EXPECT_LT(Axis("Horizontal"), 0);
  Finger(4, InputEvent::Kind::FingerUp, {350, 387});
  Frame(60);
  EXPECT_NEAR(Axis("Horizontal"), 0, 0.01f);
}

// A finger that lands inside the wheel, off its rim, takes the rim where it landed: the wheel slides so the finger
// holds it, turns about its new centre, and slides back when let go.
TEST_F(TouchInput, WheelSlidesUnderAFingerThatMissesTheRimAndBackOnRelease) {
  SceneObject& o = Pad("Wheel", {300, 300}, {300, 300});
  SceneObject& img = Element("Img", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  auto& wheel = o.Add<Wheel>();
  wheel.WheelImage = Ref<SceneObject>(img);
  Frame();
  EXPECT_FLOAT_EQ(wheel.Radius(), 100) << "half the image's height on screen";
  auto centre = [&] { return Vec2(img.transform.Position()); };
  Finger(6, InputEvent::Kind::FingerDown, {320, 300});  // 20 px right of the middle
  Frame();
  EXPECT_NEAR(glm::length(centre() - Vec2(220, 300)), 0, 1e-3f) << "the rim is under the finger";
  for (int i = 1; i <= 6; ++i) {
    float a = i * 10 * kDeg2Rad;
    Finger(6, InputEvent::Kind::FingerMove, {220 + 100 * std::cos(a), 300 + 100 * std::sin(a)});
    Frame();
  }
  EXPECT_NEAR(wheel.Angle(), 60, 1e-2f) << "turned about the centre it slid to";
  EXPECT_NEAR(Axis("Horizontal"), -60.0f / 540, 1e-4f);
  Finger(6, InputEvent::Kind::FingerUp, {270, 387});
  Frame();
  EXPECT_NEAR(glm::length(centre() - Vec2(300, 300)), 0, 1e-3f) << "let go, it is back where it was laid out";
}

// The car's wheel under the keys: they push a stick of no axis of its own, and the wheel carries the push to the
// steering axis and turns its picture as far; a finger on the rim takes it from them, and winds it up to its lock.
TEST_F(TouchInput, KeysTurnTheWheelThroughTheirStickAndAFingerTakesItUpToItsLock) {
  SceneObject& o = Pad("SteeringWheel", {300, 300}, {300, 300});
  SceneObject& img = Element("Img", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  auto& wheel = o.Add<Wheel>();
  wheel.WheelImage = Ref<SceneObject>(img);
  SceneObject& keysObject = Element("Keys", nullptr, {0, 0}, {0, 0}, {300, 300}, {0, 0});
  keysObject.SetActive(false);
  auto& keys = keysObject.Add<Joystick>();
  keys.KeysTurn = wheel;
  keys.axesToUse = AxisOption::OnlyHorizontal;
  keys.KeyRampTime = 0.5f;
  keys.KeyReach = 0.8f;
  keysObject.SetActive(true);
  Frame();
  // The picture's turn on screen, in degrees counter-clockwise.
  auto turned = [&] {
    const Vec3 right = img.transform.Rotation() * Vec3(1, 0, 0);
    return std::atan2(right.y, right.x) * kRad2Deg;
  };

  input.InjectKey(Key::D, true);
  Frame(6);  // a tenth of a second: a fifth of the way
  EXPECT_NEAR(Axis("Horizontal"), 0.2f, 0.02f) << "the keys ramp the wheel as they ramp a lever";
  EXPECT_NEAR(turned(), -Axis("Horizontal") * 540, 0.5f) << "part-way, the picture is turned as far, clockwise";
  Frame(60);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.8f) << "held, up to the keys' reach";
  EXPECT_NEAR(wheel.Angle(), -0.8f * 540, 0.01f);
  input.InjectKey(Key::D, false);
  Frame();
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0) << "let go, the keys bring it straight as they bring a lever";
  EXPECT_NEAR(turned(), 0, 1e-3f);

  // A finger on the top of the rim, swept clockwise round it in strokes, winds it up to its lock and holds it
  // there against a key.
  auto stroke = [&](int finger) {
    for (int i = 0; i <= 10; ++i) {
      const float a = (80 - i * 15) * kDeg2Rad;
      Finger(finger, i == 0 ? InputEvent::Kind::FingerDown : InputEvent::Kind::FingerMove,
             {300 + 100 * std::cos(a), 300 + 100 * std::sin(a)});
      Frame();
    }
  };
  stroke(7);
  EXPECT_NEAR(Axis("Horizontal"), 150.0f / 540, 1e-3f) << "a stroke of 150 degrees round the rim";
  input.InjectKey(Key::A, true);
  Frame(30);
  EXPECT_NEAR(Axis("Horizontal"), 150.0f / 540, 1e-3f) << "the finger holds it against the key";
  input.InjectKey(Key::A, false);
  for (int grab = 0; grab < 3; ++grab) {
    Finger(7, InputEvent::Kind::FingerUp, {300, 200});
    Frame();
    stroke(7);
  }
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 1) << "four strokes pass its lock of 540 degrees: it stops there";
  EXPECT_NEAR(wheel.Angle(), -540, 1e-3f);
  Finger(7, InputEvent::Kind::FingerUp, {300, 200});
  Frame(60);
  EXPECT_GT(Axis("Horizontal"), 0.2f) << "let go, it comes back over a while";
  EXPECT_LT(Axis("Horizontal"), 0.5f);
  EXPECT_NEAR(turned(), std::remainder(wheel.Angle(), 360.0f), 1e-2f) << "the picture comes back with it";
  const float returning = Axis("Horizontal");
  input.InjectKey(Key::D, true);
  Frame();
  EXPECT_GT(Axis("Horizontal"), returning) << "a key takes the wheel on from where it stands";
  input.InjectKey(Key::D, false);
  Frame();
}

TEST_F(TouchInput, AimPadTakesOverFromTheLookPadWhileHeld) {
  SceneObject& panel = Element("Panel", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& lookObj = Element("Look", &panel, {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
  lookObj.Add<Image>().color = {1, 1, 1, 0.1f};
  auto& look = lookObj.Add<TouchPad>();
  SceneObject& aimObj = Element("AimBtn", &panel, {0, 0}, {0, 0}, {1700, 300}, {200, 200});
  aimObj.Add<Image>().color = {1, 1, 1, 0.5f};
  auto& aim = aimObj.Add<JoyPad>();
  aim.PadControlStyle = ControlStyle::Look;
  aim.HorizontalAxisName = "Horizontal_R";
  aim.VerticalAxisName = "Vertical_R";
  aim.SetEnabled(false);
  auto& sw = aimObj.Add<LookControlsSwitcher>();
  Frame();
  EXPECT_EQ(sw.touchPad.Get(), &look);
  Finger(5, InputEvent::Kind::FingerDown, {1700, 300});
  Frame();
  EXPECT_TRUE(VirtualInput::GetButton("Aim"));
  EXPECT_TRUE(VirtualInput::GetButton("Fire"));
  EXPECT_FALSE(look.Enabled());
  EXPECT_TRUE(aim.Enabled());
  Finger(5, InputEvent::Kind::FingerUp, {1700, 300});
  Frame();
  EXPECT_FALSE(VirtualInput::GetButton("Aim"));
  EXPECT_TRUE(look.Enabled());
  EXPECT_FALSE(aim.Enabled());
}

class Panels : public TouchInput {
 protected:
  void Build() {
    root = &Element("Controls", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& menus = root->Add<MenuPanelManager>();
    character = &Element("Character", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    heli = &Element("Copter", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    heli->SetActive(false);
    SceneObject& move = Pad("Move", {300, 300}, {400, 400});
    move.SetParent(character);
    stick = &move.Add<Joystick>();
    auto& cp = character->Add<CharacterControlPanel>();
    cp.controlsType = ControlsType::Character;
    cp.MoveJoystick = Ref<Joystick>(stick);
    auto& hp = heli->Add<HelicopterControlPanel>();
    hp.controlsType = ControlsType::Copter;
    getOut = &Element("GetOut", heli, {0, 0}, {0, 0}, {100, 100}, {50, 50});
    hp.GetOutButton = Ref<SceneObject>(getOut);
    menus.FirstOpen = Ref<SceneObject>(character);
    manager = &root->Add<ControlsPanelManager>();
  }
  SceneObject *root = nullptr, *character = nullptr, *heli = nullptr, *getOut = nullptr;
  Joystick* stick = nullptr;
  ControlsPanelManager* manager = nullptr;
};

TEST_F(Panels, ReselectingTheActivePanelKeepsItsHeldStick) {
  Build();
  Finger(6, InputEvent::Kind::FingerDown, {300, 300});
  Frame();
  Finger(6, InputEvent::Kind::FingerMove, {300, 400});
  Frame();
  ASSERT_FLOAT_EQ(Axis("Vertical"), 1);
  Controls::SetControlsSubPanel(ControlsType::Character, 0);
  Controls::SetControlsByVehicle(VehicleType::Boat);
  Frame();
  EXPECT_FLOAT_EQ(Axis("Vertical"), 1);
  EXPECT_EQ(manager->ActivePanel(), character->Get<ControlPanel>());
  Finger(6, InputEvent::Kind::FingerUp, {300, 400});
  Frame();
}

TEST_F(Panels, HelicopterPanelShowsGetOutAfterFiveSeconds) {
  Build();
  Controls::SetControlsByVehicle(VehicleType::Copter);
  EXPECT_FALSE(character->ActiveSelf());
  EXPECT_TRUE(heli->ActiveSelf());
  EXPECT_FALSE(stick->IsActiveAndEnabled());
  Frame(60 * 4);
  EXPECT_FALSE(getOut->ActiveSelf());
  Frame(70);
  EXPECT_TRUE(getOut->ActiveSelf());
  Controls::SetControlsByType(ControlsType::Character);
  EXPECT_FALSE(getOut->ActiveSelf());
  EXPECT_TRUE(stick->IsActiveAndEnabled());
}

/// The character panel as the game builds it: on foot (0) and in flight (1), each sub-panel with its own stick on the
/// same axis names, beside a helicopter panel whose stick takes those names too.
class SubPanels : public TouchInput {
 protected:
  void Build() {
    root = &Element("Controls", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& menus = root->Add<MenuPanelManager>();
    character = &Element("Character", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    SceneObject& onFoot = Element("OnFoot", character, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    SceneObject& inFlight = Element("InFlight", character, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    footStick = &Stick("FootStick", onFoot);
    flyStick = &Stick("FlyStick", inFlight);
    onFoot.Add<SubCharacterPanel>().MoveJoystick = Ref<Joystick>(footStick);
    inFlight.Add<CharacterFlyControlPanel>().MoveJoystick = Ref<Joystick>(flyStick);
    inFlight.SetActive(false);
    auto& sub = character->Add<SubPanelsController>();
    sub.controlsType = ControlsType::Character;
    sub.ControlPanels = {Ref<SceneObject>(onFoot), Ref<SceneObject>(inFlight)};
    heli = &Element("Copter", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& hp = heli->Add<HelicopterControlPanel>();
    hp.controlsType = ControlsType::Copter;
    hp.MoveJoystick = Ref<Joystick>(Stick("HeliStick", *heli));
    heli->SetActive(false);
    menus.FirstOpen = Ref<SceneObject>(character);
    manager = &root->Add<ControlsPanelManager>();
  }
  Joystick& Stick(const char* name, SceneObject& parent) {
    SceneObject& o = Pad(name, {300, 300}, {400, 400});
    o.SetParent(&parent);
    return o.Add<Joystick>();
  }
  /// Which stick a finger pushing up on the stick's spot moves "Vertical" through.
  float PushUp() {
    Finger(6, InputEvent::Kind::FingerDown, {300, 300});
    Frame();
    Finger(6, InputEvent::Kind::FingerMove, {300, 400});
    Frame();
    float v = Axis("Vertical");
    Finger(6, InputEvent::Kind::FingerUp, {300, 400});
    Frame();
    return v;
  }
  SceneObject *root = nullptr, *character = nullptr, *heli = nullptr;
  Joystick *footStick = nullptr, *flyStick = nullptr;
  ControlsPanelManager* manager = nullptr;
};

TEST_F(SubPanels, FlightAndFootSwapTheirSticksAndAPanelShownEarlyStillTakesItsNames) {
  Build();
  EXPECT_TRUE(footStick->IsActiveAndEnabled()) << "sub-panel 0 is built open";
  EXPECT_FLOAT_EQ(PushUp(), 1);

  Controls::SetControlsSubPanel(ControlsType::Character, 1);
  EXPECT_FALSE(footStick->IsActiveAndEnabled());
  EXPECT_TRUE(flyStick->IsActiveAndEnabled());
  EXPECT_FLOAT_EQ(PushUp(), 1) << "the flight stick holds the names now";
  Controls::SetControlsSubPanel(ControlsType::Character, 5);  // no such sub-panel
  EXPECT_TRUE(flyStick->IsActiveAndEnabled());
  Controls::SetControlsSubPanel(ControlsType::Character, 0);
  EXPECT_TRUE(footStick->IsActiveAndEnabled());
  EXPECT_FALSE(flyStick->IsActiveAndEnabled());

  // In the helicopter; something shows the character panel again before the switch back (as a ride's end does).
  Controls::SetControlsByVehicle(VehicleType::Copter);
  EXPECT_FALSE(character->ActiveSelf());
  EXPECT_FLOAT_EQ(PushUp(), 1);
  character->SetActive(true);  // its stick is refused the names the helicopter's still holds
  Controls::SetControlsByType(ControlsType::Character);
  EXPECT_FALSE(heli->ActiveSelf());
  EXPECT_FLOAT_EQ(PushUp(), 1) << "the on-foot stick has its names back";
}

class Slots : public TouchInput {};

TEST_F(Slots, PresetFillsSlotsAndGroupsMuteThem) {
  SceneObject& o = SceneObject::Create("Input");
  o.Add<ThirdPersonInput>();
  auto& m = o.Add<InputManager>();
  EXPECT_FALSE(m.GetInput<bool>(InputType::Jump, false));  // nothing ran yet: the caller's default
  EXPECT_TRUE(m.GetInput<bool>(InputType::Jump, true));
  VirtualInput::PressButton("Jump");
  VirtualInput::PressButton("Fire");
  m.GameUpdate();
  EXPECT_TRUE(m.GetInput<bool>(InputType::Jump, false));
  EXPECT_TRUE(m.GetInput(InputType::Rotate).Valid);
  EXPECT_EQ(m.GetInput<Vec2>(InputType::Rotate, Vec2(9)), Vec2(0));
  m.EnableInputGroup(InputGroup::Character, false);
  m.GameUpdate();
  EXPECT_FALSE(m.GetInput(InputType::Fire).Valid);
  EXPECT_TRUE(m.GetInput(InputType::Rotate).Valid);
  m.EnableInputGroup(InputGroup::Character, true);
  m.GameUpdate();
  EXPECT_TRUE(m.GetInput<bool>(InputType::Fire, false));
  EXPECT_EQ(&InputManager::Instance(), &m);
}

TEST(InputFilterMaths, WeightsTheNewestNineSamples) {
  InputFilter f(10, 0.6f);
  f.Reset(Vec2(0));
  f.AddSample({1, 0});
  float weights = 0;
  for (int i = 0; i < 9; ++i) weights += std::pow(0.6f, static_cast<float>(i));
  EXPECT_NEAR(f.GetValue().x, 1 / weights, 1e-6f);
  for (int i = 0; i < 9; ++i) f.AddSample({1, 0});
  EXPECT_NEAR(f.GetValue().x, 1, 1e-6f);
}

// A UI button answering to a named virtual button clicks once per press of the widget that holds that name,
// however long the finger stays; another name does nothing.
TEST_F(TouchInput, InputButtonClicksItsButtonOncePerPressOfTheNamedButton) {
  SceneObject& target = Pad("GetOut", {1700, 200}, {100, 100});
  Button& button = target.Add<Button>();
  int clicks = 0;
  button.onClick.Add(nullptr, 0, [&] { ++clicks; });
  target.Add<InputButton>().InputButtonName = "Action";
  Pad("ActionButton", {200, 200}, {150, 150}).Add<VirtualButton>("Action");
  Pad("HornButton", {200, 600}, {150, 150}).Add<VirtualButton>("Horn");
  Frame();
  Finger(1, InputEvent::Kind::FingerDown, {200, 200});
  Frame(5);
  EXPECT_EQ(clicks, 1) << "held, it clicked once";
  Finger(1, InputEvent::Kind::FingerUp, {200, 200});
  Frame(2);
  Finger(2, InputEvent::Kind::FingerDown, {200, 600});
  Frame();
  Finger(2, InputEvent::Kind::FingerUp, {200, 600});
  Frame();
  EXPECT_EQ(clicks, 1) << "another name does nothing";
  Finger(1, InputEvent::Kind::FingerDown, {200, 200});
  Frame();
  Finger(1, InputEvent::Kind::FingerUp, {200, 200});
  Frame(2);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace bay
