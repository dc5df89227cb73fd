#include "../platform/ui/ui_fixture.h"
#include "hud/minimap/touch_pad_for_user_mark.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/image.h"

namespace bay {
namespace {

class MapTouch : public testing::UiWorld {
 protected:
  /// Holds a still finger on the map pad for `seconds` at `fps` frames a second; true when the press has run its
  /// course (the waypoint's moment came) by then.
  bool LongPressDone(float seconds, float fps) {
    SceneObject& o = Element("FullMapImage", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
    o.Add<Image>().color = {1, 1, 1, 0.2f};
    auto& pad = o.Add<TouchPadForUserMark>();
    input.InjectFinger(1, InputEvent::Kind::FingerDown, {960, 540});
    engine.Frame(1 / fps);
    EXPECT_TRUE(pad.Touching());
    for (float t = 1 / fps; t < seconds - 1e-4f; t += 1 / fps) engine.Frame(1 / fps);
    const bool done = !pad.Touching();
    input.InjectFinger(1, InputEvent::Kind::FingerUp, {960, 540});
    Frame();
    SceneObject::Destroy(o);
    Frame();
    return done;
  }
};

// A still press places the waypoint after a second of holding whatever the frame rate: a slow device does not keep
// the finger waiting for a hundred frames, nor a fast one cut the press short.
TEST_F(MapTouch, TheLongPressLastsASecondAtAnyFrameRate) {
  struct Case {
    float seconds, fps;
    bool done;
  } cases[] = {{0.8f, 10, false}, {1.2f, 10, true}, {0.9f, 120, false}, {1.1f, 120, true}, {1.1f, 60, true}};
  for (const Case& c : cases)
    EXPECT_EQ(LongPressDone(c.seconds, c.fps), c.done) << c.seconds << " s at " << c.fps << " frames a second";
}

// A held finger sees the press count: a ring under it fills towards the waypoint, and goes once the waypoint drops
// or the finger lifts early. A quick tap shows nothing.
TEST_F(MapTouch, AHeldPressShowsARingThatFillsUnderTheFinger) {
  SceneObject& o = Element("FullMapImage", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
  o.Add<Image>().color = {1, 1, 1, 0.2f};
  auto& pad = o.Add<TouchPadForUserMark>();
  pad.MainRect = o.Get<RectTransform>();
  SceneObject& ring = Element("HoldRing", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  pad.HoldRing = ring.Add<Image>();
  ring.SetActive(false);
  const Vec2 at{1010, 500};
  auto ringAt = [&] { return ring.Get<RectTransform>()->ScreenRect().Center(); };

  input.InjectFinger(1, InputEvent::Kind::FingerDown, at);
  engine.Frame(0.05f);
  EXPECT_FALSE(ring.ActiveSelf()) << "a tap's first moments show nothing";
  for (int i = 0; i < 9; ++i) engine.Frame(0.05f);
  ASSERT_TRUE(ring.ActiveSelf());
  float half = pad.HoldRing->FillAmount();
  EXPECT_NEAR(half, 0.5f, 0.06f);
  EXPECT_NEAR(ringAt().x, at.x, 1);
  EXPECT_NEAR(ringAt().y, at.y, 1);
  for (int i = 0; i < 6; ++i) engine.Frame(0.05f);
  EXPECT_GT(pad.HoldRing->FillAmount(), half) << "it fills while held";
  for (int i = 0; i < 6; ++i) engine.Frame(0.05f);
  EXPECT_FALSE(pad.Touching()) << "the waypoint's moment came";
  EXPECT_FALSE(ring.ActiveSelf()) << "and the ring went with it";
  input.InjectFinger(1, InputEvent::Kind::FingerUp, at);
  Frame();

  // Lifted before its moment, the press leaves no ring behind.
  input.InjectFinger(1, InputEvent::Kind::FingerDown, at);
  for (int i = 0; i < 6; ++i) engine.Frame(0.05f);
  ASSERT_TRUE(ring.ActiveSelf());
  input.InjectFinger(1, InputEvent::Kind::FingerUp, at);
  Frame();
  EXPECT_FALSE(ring.ActiveSelf());
}

// Two fingers spreading on the full map write a negative pinch (zoom in), closing a positive one; one finger alone
// writes nothing, however it moves.
TEST_F(MapTouch, ThePinchIsTheChangeInTheFingersSpanAndOneFingerGivesNone) {
  SceneObject& o = Element("FullMapImage", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 800});
  o.Add<Image>().color = {1, 1, 1, 0.2f};
  auto& pinch = o.Add<ZoomPinch>();
  input.InjectFinger(1, InputEvent::Kind::FingerDown, {900, 540});
  Frame();
  input.InjectFinger(1, InputEvent::Kind::FingerMove, {860, 540});
  Frame();
  EXPECT_FLOAT_EQ(pinch.Value(), 0) << "one finger";
  input.InjectFinger(2, InputEvent::Kind::FingerDown, {1000, 540});
  Frame();
  input.InjectFinger(1, InputEvent::Kind::FingerMove, {840, 540});
  input.InjectFinger(2, InputEvent::Kind::FingerMove, {1030, 540});
  Frame();
  EXPECT_FLOAT_EQ(pinch.Value(), -50) << "spread by 50 px";
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("MapZoom"), -50);
  input.InjectFinger(2, InputEvent::Kind::FingerMove, {1000, 540});
  Frame();
  EXPECT_FLOAT_EQ(pinch.Value(), 30) << "closed by 30 px";
  Frame();
  EXPECT_FLOAT_EQ(pinch.Value(), 0) << "still fingers";
  input.InjectFinger(1, InputEvent::Kind::FingerUp, {840, 540});
  input.InjectFinger(2, InputEvent::Kind::FingerUp, {1000, 540});
  Frame(2);
}

}  // namespace
}  // namespace bay
