/*
 * Feeds made-up events to Input through a running Engine and checks what game code reads back.
 * Most steps follow one pattern: inject, run a frame, then read, because keys, touches and the
 * quit request are checked as per-frame state. Down, up, Began and Ended are edges that last a
 * single frame, so the number of frames between two checks is part of what is tested. The fixture
 * shares one engine and one input within a test, while the control scheme test builds its own pair
 * for each run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace bay {
namespace {

using K = InputEvent::Kind;

// The engine is handed the address of input, so Shutdown runs in TearDown while both members are
// still alive. Since input is declared after engine, it is destroyed first.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    input.SetPumpEvents(false);
    engine.AddModule(&input);
  }
  void TearDown() override { engine.Shutdown(); }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  Engine engine;
  Input input;
};

TEST_F(InputTest, InjectedKeysHoldAndRelease) {
  input.InjectKey(Key::P, true);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::P));
  EXPECT_TRUE(input.GetKey(Key::P));
  Frame();
  // Two frames pass with no new event: the down edge must be gone while the hold stays, as nothing
  // has released the key.
  Frame();
  EXPECT_FALSE(input.GetKeyDown(Key::P));
  EXPECT_TRUE(input.GetKey(Key::P)) << "held across frames";
  input.InjectKey(Key::P, false);
  Frame();
  EXPECT_TRUE(input.GetKeyUp(Key::P));
  EXPECT_FALSE(input.GetKey(Key::P));
  Frame();
  EXPECT_FALSE(input.GetKeyUp(Key::P));
  // A press and release within one frame are both seen, and nothing stays held.
  input.InjectKey(Key::Keypad0, true);
  input.InjectKey(Key::Keypad0, false);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::Keypad0));
  EXPECT_TRUE(input.GetKeyUp(Key::Keypad0));
  EXPECT_FALSE(input.GetKey(Key::Keypad0));
  // Back and Escape are one value, so the name lookup below can't tell them apart.
  EXPECT_EQ(Key::Back, Key::Escape);
  // Scripts name keys as the log does.
  for (Key k : {Key::P, Key::Keypad0, Key::KeypadPeriod, Key::Escape, Key::F12})
    EXPECT_EQ(Input::KeyFromName(Input::KeyName(k)), k);
  // The lookup accepts this name in lower case, and a name that is no key gives Key::None.
  EXPECT_EQ(Input::KeyFromName("keypadperiod"), Key::KeypadPeriod);
  EXPECT_EQ(Input::KeyFromName("Jump"), Key::None);
}

TEST_F(InputTest, FingersKeepSmallIdsAndPhases) {
  // The raw ids 9001 and 42 become 0 and 1, in the order the fingers landed.
  input.InjectFinger(9001, K::FingerDown, {100, 100});
  input.InjectFinger(42, K::FingerDown, {500, 100});
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.Touches()[0].fingerId, 0);
  EXPECT_EQ(input.Touches()[1].fingerId, 1);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
  // Only the second finger gets an event. Its delta is (520 - 500, 90 - 100) = (20, -10), and the
  // untouched first finger turns from Began to Stationary.
  input.InjectFinger(42, K::FingerMove, {520, 90});
  Frame();
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Moved);
  EXPECT_EQ(input.Touches()[1].deltaPosition, Vec2(20, -10));
  input.InjectFinger(9001, K::FingerUp, {100, 100});
  Frame();
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
  // An ended touch stays listed for the frame that reports it, so it takes this further frame for
  // the count to drop to 1.
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  // The freed number goes to the next finger; a tap within one frame is seen down, then up.
  input.InjectFinger(7, K::FingerDown, {10, 10});
  input.InjectFinger(7, K::FingerUp, {10, 10});
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  // List index and fingerId part ways here: the finger that stayed now sits at index 0 with number
  // 1, and the new one at index 1 has number 0.
  EXPECT_EQ(input.Touches()[1].fingerId, 0);
  EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Began);
  // No event is injected for this frame: the lift from the frame before was held back so that
  // Began could be seen.
  Frame();
  EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Ended);
}

TEST_F(InputTest, MouseIsAFingerOnlyWithoutRealOnesAndQuitReachesTheEngine) {
  input.InjectMouse(K::MouseDown, {300, 200});
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_TRUE(input.Touches()[0].fromMouse);
  input.InjectMouse(K::MouseMove, {330, 200});
  Frame();
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(input.MouseDelta(), Vec2(30, 0));
  // The mouse button was never released, so the Ended checked below comes from the real finger
  // alone. The new finger is listed ahead of the ending mouse touch, which leaves one frame later.
  input.InjectFinger(1, K::FingerDown, {50, 50});
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Ended) << "a real finger ends the mouse finger";
  Frame();
  EXPECT_EQ(input.TouchCount(), 1);
  EXPECT_FALSE(input.Touches()[0].fromMouse);

  // A panel that needs the cursor frees a captured one.
  input.SetCursorCaptureWanted(true);
  // No frame runs between these calls, so the capture state answers at once. The wish to capture
  // outlasts the need, which is why it returns without being asked for again.
  EXPECT_TRUE(input.CursorCaptured());
  input.AddCursorNeed();
  EXPECT_FALSE(input.CursorCaptured());
  input.RemoveCursorNeed();
  EXPECT_TRUE(input.CursorCaptured());

  EXPECT_FALSE(engine.QuitRequested());
  input.Inject({K::Quit});
  Frame();
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(InputTest, AFingerThatMovesInTheFrameItLandsIsSeenDownWhereItLanded) {
  // A quick push lands and moves within one frame; a stick that sits down under the finger needs the landing point.
  for (bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "finger");
    if (mouse) {
      input.InjectMouse(K::MouseDown, {256, 500});
      input.InjectMouse(K::MouseMove, {256, 430});
    } else {
      input.InjectFinger(3, K::FingerDown, {256, 500});
      input.InjectFinger(3, K::FingerMove, {256, 470});
      // The two moves fold into one step for the reader: 430 - 500 = -70 in the second frame, with
      // no stop at 470.
      input.InjectFinger(3, K::FingerMove, {256, 430});
    }
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.Touches()[0].position, Vec2(256, 500));
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.Touches()[0].position, Vec2(256, 430));
    EXPECT_EQ(input.Touches()[0].deltaPosition, Vec2(0, -70));
    if (mouse)
      input.InjectMouse(K::MouseUp, {256, 430});
    else
      input.InjectFinger(3, K::FingerUp, {256, 430});
    Frame();
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    // The frame after Ended empties the list, so the mouse round starts without a leftover finger.
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
  }
}

// Keeps the pause messages in order, so that one comparison checks both their number and their
// values.
struct PauseListener : Component {
  std::vector<bool> heard;
  void OnPause(bool paused) { heard.push_back(paused); }
};

TEST_F(InputTest, GoingToTheBackgroundPausesTheGameOnceAndComingBackResumesIt) {
  SceneManager::Register("InputTest", [](Scene&) {});
  engine.LoadSceneNow("InputTest", false);
  PauseListener& listener = SceneObject::Create("Listener").Add<PauseListener>();
  input.Inject({K::Background});
  input.Inject({K::Background});  // minimised while already in the background
  Frame();
  input.Inject({K::Foreground});
  Frame();
  input.Inject({K::Foreground});  // a maximised window restored is no return
  Frame();
  // Four events give two messages, as only a real change of state is passed on.
  EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
}

// The control scheme follows the player's last press: keys and a looking mouse are the keys', fingers and a mouse that
// is a finger are touch's. Moving the mouse, a key the keyboard repeats and a lift change nothing; before any press it
// is the mouse's setting that tells.
TEST(InputScheme, TheControlSchemeFollowsTheLastPress) {
  using S = ControlScheme;
  // One event and the scheme expected after it. Steps build on each other: a row that expects no
  // change relies on the scheme left by the row before.
  struct Step {
    const char* what;
    InputEvent event;
    S then;
  };
  auto key = [](Key k, bool down, bool repeat = false) {
    InputEvent e{down ? K::KeyDown : K::KeyUp, k};
    e.repeat = repeat;
    return e;
  };
  auto finger = [](K kind) {
    InputEvent e{kind};
    e.finger = 7;
    e.position = {200, 200};
    return e;
  };
  auto mouse = [](K kind) {
    InputEvent e{kind};
    e.position = {300, 300};
    return e;
  };
  struct Run {
    bool mouseLook;
    // The scheme expected before any press, which follows from mouseLook alone: Keys when it is
    // on, Touch when it is off.
    S before;
    std::vector<Step> steps;
  };
  const Run runs[] = {
      {true,
       S::Keys,
       {{"a finger", finger(K::FingerDown), S::Touch},
        {"its lift", finger(K::FingerUp), S::Touch},
        {"the mouse moved", mouse(K::MouseMove), S::Touch},
        {"a key", key(Key::W, true), S::Keys},
        {"a finger again", finger(K::FingerDown), S::Touch},
        {"the key repeated", key(Key::W, true, true), S::Touch},
        {"the key let go", key(Key::W, false), S::Touch},
        {"a click of the looking mouse", mouse(K::MouseDown), S::Keys}}},
      {false,
       S::Touch,
       {{"the mouse moved", mouse(K::MouseMove), S::Touch},
        {"a key", key(Key::D, true), S::Keys},
        {"the mouse pressed as a finger", mouse(K::MouseDown), S::Touch}}},
  };
  // Each run gets a fresh Engine and Input, so the last press of one run can't decide the starting
  // scheme of the next.
  for (const Run& run : runs) {
    Time::Reset();
    Engine engine;
    Input in;
    in.SetPumpEvents(false);
    in.SetMouseLook(run.mouseLook);
    engine.AddModule(&in);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(in.Scheme(), run.before) << "mouse look " << run.mouseLook << ", before any press";
    for (const Step& step : run.steps) {
      in.Inject(step.event);
      engine.Frame(1.0f / 60.0f);
      // The second frame has no new event, so the scheme must also hold once the press is no
      // longer fresh.
      engine.Frame(1.0f / 60.0f);
      EXPECT_EQ(in.Scheme(), step.then) << "mouse look " << run.mouseLook << ", after " << step.what;
    }
    engine.Shutdown();
  }
}

}  // namespace
}  // namespace bay
