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
