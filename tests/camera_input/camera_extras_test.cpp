/*
 * Steps a real engine by fixed frames of 0.01 s and checks where the swipe orbit, the projectile
 * shake and the speed effect leave their objects' transforms. Touches are injected as finger
 * events before a frame and their result is read after it, so each check depends on the number of
 * frames run since. The shake's amount and duration are static, so the fixture sets them before
 * and after every test.
 */
#include <gtest/gtest.h>

#include "camera_input/effects/camera_extras.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace bay {
namespace {

class CameraExtras : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    input.SetPumpEvents(false);
    engine.AddModule(&input);
    // Clears whatever shake an earlier test in the process left, or a holder would start
    // displaced.
    CameraShake::Start(0, 0);
  }
  void TearDown() override {
    engine.Shutdown();
    CameraShake::Start(0, 0.7f);
  }
  void Frame(int n = 1, float dt = 0.01f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  Engine engine;
  Input input;
};

TEST_F(CameraExtras, SwipeOrbitFollowsItsTargetAndStopsAtThePitchLimits) {
  SceneObject& target = SceneObject::Create("Target");
  SceneObject& cam = SceneObject::Create("Orbit");
  cam.transform.SetEulerAngles({30, 0, 0});
  auto& swipe = cam.Add<CameraSwipeFollow>();
  swipe.target = Ref<SceneObject>(target);
  Frame();
  EXPECT_NEAR(swipe.y, 30, 1e-3f);
  EXPECT_FLOAT_EQ(swipe.x, 290);
  // No finger: the angles hold while the target moves, and the camera stays `distance` away from it.
  target.transform.SetPosition({5, 0, 3});
  Frame();
  EXPECT_NEAR(Distance(cam.transform.Position(), target.transform.Position()), 10, 1e-3f);
  EXPECT_NEAR(Dot(cam.transform.Forward(), Normalize(target.transform.Position() - cam.transform.Position())), 1,
              1e-4f);
  EXPECT_NEAR(swipe.y, 30, 1e-3f);
  // A finger that does not move turns nothing; dragging down 100 px pitches up past 80 and stops there.
  input.InjectFinger(1, InputEvent::Kind::FingerDown, {500, 500});
  Frame(3);
  EXPECT_NEAR(swipe.y, 30, 1e-3f);
  // From (500, 500) this is 40 px right and 100 px down. Pitch starts at 30, so any rate above 0.5
  // degrees a pixel passes 80; yaw has no such stop and gains 40 * 1.2 = 48, ending at 338.
  input.InjectFinger(1, InputEvent::Kind::FingerMove, {540, 400});
  Frame();
  EXPECT_FLOAT_EQ(swipe.y, 80);
  EXPECT_NEAR(swipe.x, 290 + 40 * 1.2f, 1e-3f);
  input.InjectFinger(1, InputEvent::Kind::FingerMove, {540, 600});
  Frame();
  EXPECT_FLOAT_EQ(swipe.y, -20);
  input.InjectFinger(1, InputEvent::Kind::FingerUp, {540, 600});
  Frame();
}

// With limits -20 and 80, 400 becomes 40 rather than 80, and -370 becomes -10 rather than -20; 90
// and -30 are within one turn and are only clamped.
TEST_F(CameraExtras, ClampAngleTakesOneTurnOffBeforeClamping) {
  struct Case {
    float in, out;
  } cases[] = {{-370, -10}, {370, 10}, {400, 40}, {90, 80}, {-30, -20}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CameraSwipeFollow::ClampAngle(c.in, -20, 80), c.out) << c.in;
}

TEST_F(CameraExtras, ProjectileShakeShakesForItsDurationHoldsUntilTheAmountRunsOutThenRests) {
  SceneObject& holder = SceneObject::Create("Holder");
  holder.transform.SetLocalPosition({1, 2, 3});
  holder.Add<CameraShake>();
  Frame();
  EXPECT_EQ(holder.transform.LocalPosition(), Vec3(1, 2, 3));
  SceneObject::Create("Rocket").Add<CameraShakeCaller>();
  // The caller starts before the frame's updates, so the shake runs from this frame: 0.01 s a frame.
  Vec3 last{1, 2, 3};
  for (int i = 0; i < 7; ++i) {
    Frame();
    Vec3 p = holder.transform.LocalPosition();
    EXPECT_LE(Distance(p, Vec3(1, 2, 3)), 0.1f + 1e-4f);
    EXPECT_NE(p, last) << "a new offset every frame while the duration lasts, frame " << i;
    last = p;
  }
  // Nine frames have now run, 0.09 s, so the offset read next must already be the frozen one.
  Frame(2);
  last = holder.transform.LocalPosition();
  Frame();  // 0.1 s: the duration is out, the amount not yet
  EXPECT_EQ(holder.transform.LocalPosition(), last) << "past the duration the last offset holds";
  EXPECT_NE(last, Vec3(1, 2, 3));
  Frame(3);  // the amount (0.1) has run out by 0.1 s
  EXPECT_EQ(holder.transform.LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(CameraShake::shakeDuration, 0);
  EXPECT_EQ(CameraShake::shakeAmount, 0);
}

// Depth runs linearly from -8 at speed 5 to -4 at speed 20: 12.5 is half-way, hence -6, and speeds
// outside the range take the nearer end.
TEST_F(CameraExtras, SpeedEffectComesForwardWithSpeedAndRestsWithoutAPlayer) {
  SceneObject& effectObj = SceneObject::Create("SpeedEffect");
  auto& effect = effectObj.Add<SpeedEffect>();
  struct Case {
    float speed, z;
  } cases[] = {{0, -8}, {5, -8}, {12.5f, -6}, {20, -4}, {80, -4}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(effect.ZFor(c.speed), c.z) << c.speed;
  effect.velocityForMaxEffect = effect.velocityForEnableEffect;
  EXPECT_FLOAT_EQ(effect.ZFor(6), -4) << "a range of no width is the full effect, not a NaN";
  SceneObject& line = SceneObject::Create("Line", &effectObj);
  line.transform.SetLocalPosition({1, 2, 7});
  effect.lines.emplace_back(line);
  // Starts z away from the resting -8, so the frame has to move it while x and y stay as set.
  effectObj.transform.SetLocalPosition({3, 4, -5});
  Frame();
  EXPECT_EQ(effectObj.transform.LocalPosition(), Vec3(3, 4, -8));
  EXPECT_EQ(line.transform.LocalPosition(), Vec3(1, 2, 7)) << "at rest the lines stay where they were";
}

}  // namespace
}  // namespace bay
