// The camera demo's stand-ins walk under the controls, so that each view can be tried on a moving body.

#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "camera_input/rig/camera_manager.h"
#include "camera_input/rig/view_lens.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "play/play_support.h"

namespace bay {
namespace {

using PlayPlayerStandIn = play::CameraDemoScene;

// With the third-person view on the first stand-in, W walks it along the view and D to the right while the other
// stands; chosen instead, the second one walks and the first stays put. The role-playing view, with no point
// clicked yet, walks the chosen one back to where it first stood, facing its way.
TEST_F(PlayPlayerStandIn, TheChosenStandInWalksWithTheViewAndTheOtherStands) {
  ASSERT_EQ(rig->GetCurrentCameraMode()->Type(), Modes::Type::ThirdPerson);

  auto walk = [&](Key key, float seconds) {
    driver.SetKey(key, true);
    driver.Wait(seconds);
    driver.SetKey(key, false);
    driver.Wait(0.3f);
  };
  auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
  Vec3 viewForward = Normalize(flat(rig->Camera().transform.Forward()));
  Vec3 start = hero->transform.Position(), otherStart = other->transform.Position();
  const Vec3 otherFirst = otherStart;
  walk(Key::W, 1);
  Vec3 moved = flat(hero->transform.Position() - start);
  EXPECT_GT(Length(moved), 1.5f) << "walked";
  EXPECT_GT(Dot(Normalize(moved), viewForward), 0.9f) << "along the view";
  EXPECT_GT(Dot(hero->transform.Forward(), Normalize(moved)), 0.9f) << "facing the way it walks";
  EXPECT_LT(Distance(other->transform.Position(), otherStart), 0.01f) << "the other stands";

  Vec3 before = hero->transform.Position();
  Vec3 viewRight = Normalize(flat(rig->Camera().transform.Right()));
  walk(Key::D, 0.6f);
  EXPECT_GT(Dot(flat(hero->transform.Position() - before), viewRight), 0.6f) << "D walks to the right";

  std::string why;
  ASSERT_TRUE(driver.Tap("SelectPlayer1", &why)) << why;
  driver.Wait(1.2f);
  before = hero->transform.Position();
  otherStart = other->transform.Position();
  walk(Key::W, 1);
  EXPECT_GT(Distance(other->transform.Position(), otherStart), 1.5f) << "the chosen one walks";
  EXPECT_LT(Distance(hero->transform.Position(), before), 0.01f) << "the first stands";

  ASSERT_TRUE(driver.Tap("ModeRPG", &why)) << why;
  driver.Wait(0.6f);
  ASSERT_EQ(rig->GetCurrentCameraMode()->Type(), Modes::Type::RPG);
  before = other->transform.Position();
  driver.Wait(0.2f);
  EXPECT_GT(Dot(other->transform.Forward(), Normalize(flat(otherFirst - before))), 0.9f) << "turns back";
  ASSERT_TRUE(driver.WaitUntil([&] { return Distance(other->transform.Position(), otherFirst) <= 1; }, 5))
      << "walks back to where it first stood";
  before = other->transform.Position();
  driver.Wait(0.5f);
  EXPECT_LT(Distance(other->transform.Position(), before), 0.01f) << "and stops there";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// In the strategy view a right-button click on the ground walks the chosen stand-in to the clicked point, facing
// it, where it stops; a second click elsewhere sends it on again. Its companion never moves.
TEST_F(PlayPlayerStandIn, ARightClickOnTheGroundInTheStrategyViewWalksTheChosenOneThere) {
  std::string why;
  ASSERT_TRUE(driver.Tap("ModeRTS", &why)) << why;
  driver.Wait(1.5f);
  ASSERT_EQ(rig->GetCurrentCameraMode()->Type(), Modes::Type::RTS);
  Input* input = driver.App().GetInput();
  ASSERT_NE(input, nullptr);
  auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
  const Vec3 otherStart = other->transform.Position();

  // Clicks a point on the ground beside him, found where it shows on the screen, as a player would aim the mouse.
  auto clickBeside = [&](Vec3 offset) {
    const Vec3 goal = hero->transform.Position() + offset;
    const Vec3 screen = ViewLens::Of(rig->Camera()).WorldToScreenPoint(goal);
    EXPECT_GT(screen.z, 0) << "the point is in front of the view";
    const Vec2 at(screen.x, screen.y);
    input->InjectMouse(InputEvent::Kind::MouseMove, at);
    driver.Step();
    input->InjectMouse(InputEvent::Kind::MouseDown, at, MouseButton::Right);
    driver.Step(2);
    input->InjectMouse(InputEvent::Kind::MouseUp, at, MouseButton::Right);
    driver.Step();
    return goal;
  };
  for (Vec3 offset : {Vec3(4, 0, 3), Vec3(-5, 0, 1)}) {
    const Vec3 start = hero->transform.Position();
    const Vec3 goal = clickBeside(offset);
    driver.Wait(0.3f);
    const Vec3 way = Normalize(flat(goal - start));
    EXPECT_GT(Dot(flat(hero->transform.Position() - start), way), 0.3f) << "sets off towards the click";
    EXPECT_GT(Dot(hero->transform.Forward(), way), 0.9f) << "facing it";
    // Still over a fifth of a second (a single frame may have no physics step).
    bool stopped = false;
    for (int k = 0; k < 40 && !stopped; ++k) {
      const Vec3 before = hero->transform.Position();
      driver.Wait(0.2f);
      stopped = Distance(hero->transform.Position(), before) < 1e-4f;
    }
    ASSERT_TRUE(stopped) << "comes to a stop";
    // Within 1 m of the point the click's ray struck, which lies a little off the aimed one.
    EXPECT_LT(Distance(flat(hero->transform.Position()), flat(goal)), 1.2f) << "at the clicked point";
    const Vec3 there = hero->transform.Position();
    driver.Wait(0.5f);
    EXPECT_LT(Distance(hero->transform.Position(), there), 0.01f) << "and stays there";
  }
  EXPECT_LT(Distance(other->transform.Position(), otherStart), 0.01f) << "the other stands";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
