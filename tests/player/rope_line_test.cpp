// The rope's line: the shrinking helix a shot spirals out along, and a shot's phases from the spiral to the
// straight line that stays on its target, the pull back after a pull and the miss that vanishes.

#include <cmath>

#include "platform/render/line_renderer.h"
#include "player/player_fixture.h"
#include "player/rope/rope.h"

namespace bay {
namespace {

using RopeNamespace::State;

class RopeLineTest : public PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    SceneObject& hook = SceneObject::Create("Hook");
    SceneObject& o = SceneObject::Create("Rope");
    o.Add<LineRenderer>().useWorldSpace = false;
    rope = &o.Add<RopeNamespace::Rope>();
    rope->HookPlaceholder = &hook;
  }
  LineRenderer& Line() const { return *rope->Line(); }
  /// The line's last point in the world.
  Vec3 End() const { return rope->Owner().transform.TransformPoint(Line().positions.back()); }
  static float Radius(const Vec3& p) { return std::hypot(p.x, p.y); }
  RopeNamespace::Rope* rope = nullptr;
};

// 30 m off: the start, 200 points of 20 turns over the first 20 m with the radius shrinking from 0.1 to 0, and a
// last point on the target. A target within a metre of the hand shows no line at all.
TEST_F(RopeLineTest, AShotSpiralsOutOverTwentyMetresAndEndsOnItsTarget) {
  rope->ShootTarget(Vec3(0, 0, 30), 0.2f, 0.2f, false);
  const std::vector<Vec3>& p = Line().positions;
  ASSERT_EQ(p.size(), 202u);
  EXPECT_EQ(p.front(), Vec3(0));
  EXPECT_NEAR(Radius(p[1]), 0.1f, 0.001f);
  EXPECT_NEAR(p[200].z, 20, 0.01f);
  EXPECT_NEAR(Radius(p[200]), 0, 1e-4f);
  EXPECT_NEAR(Distance(End(), Vec3(0, 0, 30)), 0, 1e-3f);
  EXPECT_EQ(rope->state, State::increasing);
  EXPECT_TRUE(rope->RopeEnabled());

  rope->Disable();
  rope->ShootTarget(Vec3(0, 0, 0.8f), 0.2f, 0.2f, false);
  EXPECT_EQ(rope->state, State::disabled);
  EXPECT_FALSE(rope->RopeEnabled());
}

// A hit spirals out and straightens, then stays a straight line on the thing it holds as it moves, with no frame
// between in which the line is a stub at the hand; a pull draws it back over a tenth of a second. A miss spirals out
// along the aim, straightens and is gone at once.
TEST_F(RopeLineTest, AHitHoldsItsTargetUntilPulledBackAndAMissVanishesOnceStraight) {
  SceneObject& prop = SceneObject::Create("Prop");
  prop.transform.SetPosition(Vec3(0, 0, 10));
  rope->ShootMovingTarget(prop, Vec3(0, 1, 0), 0.2f, 0.2f, false);
  Run(0.3f);
  EXPECT_EQ(rope->state, State::straightening);
  ASSERT_TRUE(RunUntil(0.2f, [&] { return rope->state != State::straightening; }));
  ASSERT_EQ(rope->state, State::decreasing);
  ASSERT_EQ(Line().positions.size(), 2u);
  EXPECT_NEAR(Distance(End(), Vec3(0, 1, 10)), 0, 1e-3f) << "straight on it from the frame it straightens in";
  prop.transform.SetPosition(Vec3(3, 0, 10));
  Run(0.04f);
  ASSERT_EQ(Line().positions.size(), 2u);
  EXPECT_NEAR(Distance(End(), Vec3(3, 1, 10)), 0, 1e-3f) << "follows what it holds";
  rope->Decrease();
  Run(0.06f);
  EXPECT_TRUE(rope->RopeEnabled()) << "pulling back";
  Run(0.08f);
  EXPECT_FALSE(rope->RopeEnabled());

  rope->ShootFail(Vec3(0, 0, 1), 100, 0.2f, 0.2f, false);
  EXPECT_TRUE(rope->failShoot);
  EXPECT_NEAR(Distance(End(), Vec3(0, 0, 100)), 0, 1e-2f) << "along the aim, its full reach";
  Run(0.38f);
  EXPECT_TRUE(rope->RopeEnabled());
  Run(0.06f);
  EXPECT_FALSE(rope->RopeEnabled());
}

}  // namespace
}  // namespace bay
