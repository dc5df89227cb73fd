#include <gtest/gtest.h>

#include "platform/animation/clip_sampler.h"

namespace bay {
namespace {

TEST(ClipSampler, TimesWrapOrClampAndKeysInterpolate) {
  ClipData loop{.name = "l", .length = 2, .loop = true};
  ClipData once{.name = "o", .length = 2, .loop = false};
  struct Case {
    const ClipData* clip;
    float time, expected;
  };
  const Case cases[] = {{&loop, 4.5f, 0.5f}, {&loop, -0.5f, 1.5f}, {&once, 4.5f, 2},
                        {&once, -1, 0},      {&loop, NAN, 0},      {&once, 1.25f, 1.25f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ClipLocalTime(*c.clip, c.time), c.expected) << c.time;

  std::vector<TrackKey<Vec3>> p{{0, {0, 0, 0}}, {1, {2, 0, 0}}, {3, {2, 4, 0}}};
  EXPECT_EQ(SampleKeys(p, 0.5f, Vec3(9)), Vec3(1, 0, 0));
  EXPECT_EQ(SampleKeys(p, 2, Vec3(9)), Vec3(2, 2, 0));
  EXPECT_EQ(SampleKeys(p, -1, Vec3(9)), Vec3(0, 0, 0));  // before the first key: the first value
  EXPECT_EQ(SampleKeys(p, 7, Vec3(9)), Vec3(2, 4, 0));
  EXPECT_EQ(SampleKeys(std::span<const TrackKey<Vec3>>(), 1, Vec3(9)), Vec3(9));  // no keys: the fallback

  std::vector<TrackKey<Quat>> r{{0, kQuatIdentity}, {1, AngleAxis(90, kVec3Up)}};
  EXPECT_NEAR(Angle(SampleKeys(r, 0.5f, kQuatIdentity), AngleAxis(45, kVec3Up)), 0, 0.01f);  // constant speed
  EXPECT_NEAR(Angle(SampleKeys(r, 0.25f, kQuatIdentity), AngleAxis(22.5f, kVec3Up)), 0, 0.01f);
}

TEST(ClipSampler, RootDeltaCountsWholeLoopsAndTurnsIntoTheHeading) {
  ClipData walk{.name = "w", .length = 1, .loop = true, .rootMotion = true};
  walk.bones.push_back({"Hips", {{0, {0, 1, 0}}, {1, {0, 1, 2}}}, {}, {}});
  RootDelta d = ClipRootDelta(walk, 0.5f, 3.25f);  // 0.5 + 2 loops + 0.25
  EXPECT_NEAR(d.position.z, 2 * 2.75f, 1e-4f);
  EXPECT_NEAR(d.position.y, 0, 1e-6f);  // height is pose, not motion

  ClipData arc{.name = "a", .length = 1, .loop = true, .rootMotion = true};
  // A quarter turn to the right while the hips sweep a quarter circle of radius 1.
  BoneTrack hips{"Hips", {}, {}, {}};
  for (int i = 0; i <= 64; ++i) {
    float t = i / 64.0f, a = t * kPi / 2;
    hips.position.push_back({t, {1 - std::cos(a), 0, std::sin(a)}});
    hips.rotation.push_back({t, AngleAxis(t * 90, kVec3Up)});
  }
  arc.bones.push_back(hips);
  RootDelta second = ClipRootDelta(arc, 1, 2);  // the next loop starts out heading right
  EXPECT_NEAR(second.yaw, 90, 0.01f);
  EXPECT_NEAR(second.position.x, 1, 1e-3f);  // in the heading at its start: the same quarter circle
  EXPECT_NEAR(second.position.z, 1, 1e-3f);
  RootDelta two = ClipRootDelta(arc, 0, 2);  // a half circle: two across, none forward
  EXPECT_NEAR(two.yaw, 180, 0.01f);
  EXPECT_NEAR(two.position.x, 2, 1e-3f);
  EXPECT_NEAR(two.position.z, 0, 1e-3f);

  // With the yaw left in the pose, the same sweep is travel in the clip's own frame and no turn at all.
  ClipData twist = arc;
  twist.rootMotionYaw = false;
  RootDelta flat = ClipRootDelta(twist, 1, 2);
  EXPECT_EQ(flat.yaw, 0);
  EXPECT_NEAR(flat.position.x, 1, 1e-3f);
  EXPECT_NEAR(flat.position.z, 1, 1e-3f);
  EXPECT_NEAR(ClipRootDelta(twist, 0, 2).position.x, 2, 1e-3f);  // two sweeps side by side, not a half circle
  EXPECT_NEAR(ClipRootDelta(twist, 0, 2).position.z, 2, 1e-3f);
  Vec3 position(0);
  Quat kept = AngleAxis(45, kVec3Up), stripped = kept;
  StripRootMotion(hips, position, kept, false, false);
  StripRootMotion(hips, position, stripped);
  EXPECT_LT(Angle(kept, AngleAxis(45, kVec3Up)), 0.01f);  // the pose keeps its twist
  EXPECT_LT(Angle(stripped, kQuatIdentity), 0.01f);       // or hands it to root motion

  ClipData once = walk;
  once.loop = false;
  EXPECT_NEAR(ClipRootDelta(once, 0.5f, 3).position.z, 1, 1e-4f);  // stops at the end
  once.rootMotion = false;
  EXPECT_EQ(ClipRootDelta(once, 0, 1).position, Vec3(0));
}

}  // namespace
}  // namespace bay
