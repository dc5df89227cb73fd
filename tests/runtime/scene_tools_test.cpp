/*
 * Checks small scene helpers one by one: laying out children, a timed switch-off, copying
 * transforms between hierarchies, the underwater look, a poster of test messages, screen ratios
 * and a counter of calls within a frame. Each test builds what it needs in the empty scene and
 * moves time with Steps, one physics step per frame. Fifty steps make a second, so the step counts
 * can be read as times.
 */
#include <gtest/gtest.h>

#include "hud/log/in_game_log_manager.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/system/system_info.h"
#include "player/managers/player_debug.h"
#include "runtime/scene_tools/debug_aids.h"
#include "runtime/scene_tools/scene_effects.h"
#include "runtime/scene_tools/scene_tools.h"
#include "runtime_fixture.h"
#include "test_preferences.h"

namespace bay {
namespace {

class SceneTools : public StoredRuntimeFixture {};

TEST_F(SceneTools, ArrangerSpacesChildrenAlongTheChosenAxis) {
  SceneObject& row = SceneObject::Create("Row");
  // The children start off the line on all three axes, so the zeroes expected on X and Z show that
  // the arranger resets those as well. With a spacing of 2 they end at Y 0, 2 and 4.
  for (int i = 0; i < 3; ++i) SceneObject::Create("Child", &row).transform.SetLocalPosition({5, 5, 5});
  ChildArranger& a = row.Add<ChildArranger>();
  a.spacing = 2;
  a.alignmentAxis = ChildArranger::Axis::Y;
  a.ArrangeChildren();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(row.transform.Child(i)->LocalPosition(), Vec3(0, 2.0f * i, 0));
}

TEST_F(SceneTools, TurnOffRestartsItsCountdownWhenEnabledAgain) {
  SceneObject& o = SceneObject::Create("Banner");
  o.Add<TurnOffIn10sec>();
  // Each 150 steps are 3 s. After the second enabling, 3 s leave the banner on although 6 s have
  // passed in all; 125 steps more make 5.5 s, past the countdown of 5 s.
  Steps(150);
  o.SetActive(false);
  o.SetActive(true);
  Steps(150);
  EXPECT_TRUE(o.ActiveSelf()) << "a new 5 s from the second enable";
  Steps(125);
  EXPECT_FALSE(o.ActiveSelf());
}

TEST_F(SceneTools, TweakerWithDepthZeroCopiesTheRootAndItsDirectChildren) {
  SceneObject& from = SceneObject::Create("From");
  SceneObject& a = SceneObject::Create("A", &from);
  // B lies one level below what a depth of 0 reaches; its Z of 9 would show up in its namesake if
  // the copy went too deep.
  SceneObject::Create("B", &a).transform.SetLocalPosition({0, 0, 9});
  SceneObject& to = SceneObject::Create("To");
  SceneObject& a2 = SceneObject::Create("A", &to);
  SceneObject& b2 = SceneObject::Create("B", &a2);
  SceneObject& other = SceneObject::Create("Other", &to);
  from.transform.SetLocalPosition({1, 0, 0});
  a.transform.SetLocalPosition({0, 2, 0});
  TransformTweaker& t = to.Add<TransformTweaker>();
  t.TargetTransform = from;
  t.ChangeableTransform = to;
  t.recursive = t.copyLocalValue = t.copyPosition = true;
  t.howDeep = 0;
  t.Tweak();
  EXPECT_EQ(to.transform.LocalPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(a2.transform.LocalPosition(), Vec3(0, 2, 0));
  EXPECT_EQ(b2.transform.LocalPosition(), Vec3(0)) << "the depth cap stops below the direct children";
  EXPECT_EQ(other.transform.LocalPosition(), Vec3(0)) << "no namesake, skipped";
}

TEST_F(SceneTools, UnderwaterLookStartsATenthBelowTheSurfaceAndSurfacingGivesTheScenesHazeBack) {
  // The scene's own haze is set before the dive, so that the values coming back can be told from
  // the water's.
  RenderSettings::Active().fog = true;
  RenderSettings::Active().fogStart = 150;
  RenderSettings::Active().fogEnd = 700;
  SceneObject& cameraObject = SceneObject::Create("Camera");
  Camera& camera = cameraObject.Add<Camera>();
  UnderwaterEffect& water = SceneObject::Create("Effects").Add<UnderwaterEffect>();
  water.gameCamera = camera;
  cameraObject.transform.SetPosition({0, -0.1f, 0});
  water.SetDepth(0);
  Steps(1);
  EXPECT_TRUE(water.effectEnabled);
  EXPECT_EQ(camera.clear, CameraClear::SolidColor);
  EXPECT_FLOAT_EQ(RenderSettings::Active().fogStart, water.FogStartDistance * 0.25f);
  cameraObject.transform.SetPosition({0, -0.05f, 0});
  water.SetDepth(0);
  Steps(1);
  EXPECT_FALSE(water.effectEnabled) << "closer to the surface is not under water";
  EXPECT_EQ(camera.clear, CameraClear::Sky);
  EXPECT_TRUE(RenderSettings::Active().fog) << "after a dive the scene's haze is back";
  EXPECT_EQ(RenderSettings::Active().fogEnd, 700) << "the scene's own distances come back, not the water's";
  EXPECT_EQ(RenderSettings::Active().fogStart, 150);
  EXPECT_EQ(water.depth, UnderwaterEffect::kNoWater);

  // A scene shown without fog (the top quality level) has none after a dive either.
  RenderSettings::Active().fog = false;
  cameraObject.transform.SetPosition({0, -1, 0});
  // The depth is given anew because surfacing has put it back to kNoWater.
  water.SetDepth(0);
  Steps(1);
  EXPECT_TRUE(RenderSettings::Active().fog) << "under water";
  cameraObject.transform.SetPosition({0, 1, 0});
  // No SetDepth this time: the camera's rise above the surface is enough to end the dive, and the
  // fog returns to what it was before.
  Steps(1);
  EXPECT_FALSE(RenderSettings::Active().fog);
}

TEST_F(SceneTools, HudTestPostsAGemsMessageAtOnceThenOneASecondWhileOn) {
  InGameLogManager& feed = SceneObject::Create("Feed").Add<InGameLogManager>();
  TestUI& test = SceneObject::Create("DebugTools").Add<TestUI>();
  Steps(10);
  EXPECT_TRUE(feed.Messages().empty()) << "off until switched on";
  test.Work();
  Steps(1);
  ASSERT_EQ(feed.Messages().size(), 1u);
  EXPECT_EQ(feed.Messages()[0].type, MessageType::Gems);
  EXPECT_EQ(feed.Messages()[0].text, "geeeeems");
  // The messages fall at 0, 1 and 2 s, so 2.5 s after the first there are three and the fourth is
  // not yet due.
  Steps(125);  // 2.5 s more
  EXPECT_EQ(feed.Messages().size(), 3u);
  // Work is a switch: the second call turns the posting off. The 2 s that follow would otherwise
  // bring more messages.
  test.Work();
  Steps(100);
  EXPECT_EQ(feed.Messages().size(), 3u) << "switched off, it posts no more";
}

TEST_F(SceneTools, ScreenRatiosAndPhysicsStepsPerFrame) {
  SystemInfo::SetScreen(1920, 1080, 320);
  EXPECT_FLOAT_EQ(ScreenUtils::ScaleRatio(), 1);
  EXPECT_FLOAT_EQ(ScreenUtils::DpxRatio(), 2);
  // The screen values are global, so they are put back before anything else runs; a failed EXPECT
  // does not stop the test from getting here.
  SystemInfo::Reset();

  OneFrameFixedUpdate counter;
  // The first call in a frame answers false and starts the count at 1, each further one answers
  // true and adds to it. A new frame therefore gives 1 again and not 4.
  EXPECT_FALSE(counter.IsSameFrameCountFrame());
  EXPECT_TRUE(counter.IsSameFrameCountFrame());
  EXPECT_TRUE(counter.IsSameFrameCountFrame());
  EXPECT_EQ(counter.FixedCounts(), 3);
  Steps(1);
  EXPECT_FALSE(counter.IsSameFrameCountFrame());
  EXPECT_EQ(counter.FixedCounts(), 1);
}

}  // namespace
}  // namespace bay
