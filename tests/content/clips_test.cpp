#include <gtest/gtest.h>

#include "content/art/clips.h"
#include "content/art/humanoid.h"
#include "content/art/pose.h"
#include "platform/animation/clip_sampler.h"

namespace bay {
namespace {

using namespace humanoid;

/// World pose at any time of a looping clip: past the end it wraps and adds one loop's root travel.
std::vector<BoneWorld> PoseAt(const ClipData& clip, float t) {
  const SkeletonDef& sk = Skeleton();
  int loops = static_cast<int>(std::floor(t / clip.length));
  float local = t - loops * clip.length;
  LocalPose pose = SampleClip(sk, clip, local);
  Vec3 travel = SampleClip(sk, clip, clip.length).positions[kHips] - SampleClip(sk, clip, 0).positions[kHips];
  travel.y = 0;
  pose.positions[kHips] += travel * static_cast<float>(loops);
  return WorldPose(sk, pose);
}

TEST(HumanoidClips, WalkAndRunRootsTravelAtTheirSpeed) {
  for (const GaitSpec& g : HumanoidGaits()) {
    const ClipData* clip = FindHumanoidClip(g.name);
    ASSERT_NE(clip, nullptr) << g.name;
    EXPECT_TRUE(clip->loop && clip->rootMotion) << g.name;
    EXPECT_FLOAT_EQ(clip->length, g.cycle);
    Vec3 a = SampleClip(Skeleton(), *clip, 0).positions[kHips],
         b = SampleClip(Skeleton(), *clip, clip->length).positions[kHips];
    Vec3 travel(b.x - a.x, 0, b.z - a.z);
    EXPECT_NEAR(Length(travel), g.speed * g.cycle, 0.01f * g.speed * g.cycle) << g.name;
    EXPECT_NEAR(Dot(Normalize(travel), Normalize(Vec3(g.direction.x, 0, g.direction.y))), 1.0f, 1e-4f) << g.name;
  }
  EXPECT_NEAR(HumanoidGaits()[0].speed, 1.5f, 1e-6f);
  EXPECT_EQ(HumanoidGaits()[0].name, "Walk");
  EXPECT_NEAR(HumanoidGaits()[1].speed, 4.5f, 1e-6f);
}

/// The point that carries the weight must not move while it does: ankle when flat, heel on landing, ball on push-off.
TEST(HumanoidClips, PlantedFeetDoNotSlide) {
  constexpr float kStep = 1.0f / 240.0f;
  constexpr float kTolerance = 0.03f;
  const Vec3 heel(0, -0.06f, -0.05f);
  for (const GaitSpec& g : HumanoidGaits()) {
    const ClipData& clip = *FindHumanoidClip(g.name);
    for (int foot = 0; foot < 2; ++foot) {
      int footBone = foot == 0 ? kFootL : kFootR;
      for (FootContact phase : {FootContact::Heel, FootContact::Flat, FootContact::Ball}) {
        Vec3 lo(1e9f), hi(-1e9f);
        int samples = 0;
        float start = foot == 0 ? 0.0f : 0.5f * g.cycle;  // One full stance of this foot, from its landing.
        for (float t = start; t < start + g.cycle; t += kStep) {
          if (GaitContact(g, foot, t) != phase) continue;
          auto w = PoseAt(clip, t);
          Vec3 p = phase == FootContact::Ball   ? w[size_t(footBone + 1)].position
                   : phase == FootContact::Heel ? w[size_t(footBone)].position + w[size_t(footBone)].rotation * heel
                                                : w[size_t(footBone)].position;
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
          ++samples;
        }
        if (phase == FootContact::Flat) {
          ASSERT_GT(samples, 10) << g.name;
        }
        if (samples == 0) continue;
        EXPECT_LT(Length(hi - lo), kTolerance) << g.name << " foot " << foot << " contact " << int(phase);
      }
    }
  }
}

TEST(HumanoidClips, StandingClipsKeepFeetPlanted) {
  for (const char* name : {"Idle", "CrouchIdle", "AimPistol", "AimRifle"}) {
    const ClipData& clip = *FindHumanoidClip(name);
    for (int foot : {kFootL, kFootR}) {
      Vec3 lo(1e9f), hi(-1e9f);
      for (float t = 0; t <= clip.length; t += 1.0f / 60.0f) {
        Vec3 p = WorldPose(Skeleton(), SampleClip(Skeleton(), clip, t))[size_t(foot)].position;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      EXPECT_LT(Length(hi - lo), 0.03f) << name << " " << foot;
      EXPECT_NEAR(lo.y, kAnkleHeight, 0.04f) << name << " " << foot;
    }
  }
}

TEST(HumanoidClips, FeetStayAboveTheGround) {
  for (const GaitSpec& g : HumanoidGaits()) {
    const ClipData& clip = *FindHumanoidClip(g.name);
    for (float t = 0; t < g.cycle; t += 1.0f / 120.0f) {
      auto w = PoseAt(clip, t);
      for (int bone : {kFootL, kFootR}) EXPECT_GT(w[size_t(bone)].position.y, kAnkleHeight - 0.012f) << g.name;
      for (int bone : {kToeL, kToeR}) EXPECT_GT(w[size_t(bone)].position.y, 0.005f) << g.name;
    }
  }
}

TEST(HumanoidClips, LibraryHasEveryClipWithValidTracks) {
  const char* names[] = {"Idle",          "Walk",           "Run",      "Sprint", "CrouchIdle", "CrouchWalk",
                         "StrafeLeft",    "StrafeRight",    "Jump",     "Fall",   "Land",       "Punch",
                         "Kick",          "AimPistol",      "AimRifle", "Swim",   "Climb",      "Sit",
                         "GetUpFromBack", "GetUpFromChest", "Fly",      "Glide",  "Rope",       "ShootPistol",
                         "ShootRifle",    "Vault",          "Drive",    "GetIn",  "GetOut"};
  for (const char* n : names) {
    const ClipData* clip = FindHumanoidClip(n);
    ASSERT_NE(clip, nullptr) << n;
    EXPECT_GT(clip->length, 0.1f);
    for (const BoneTrack& t : clip->bones) {
      EXPECT_GE(Skeleton().Find(t.bone), 0) << n << " " << t.bone;
      for (size_t k = 1; k < t.rotation.size(); ++k) EXPECT_GT(t.rotation[k].time, t.rotation[k - 1].time);
      if (!t.rotation.empty()) {
        EXPECT_NEAR(t.rotation.back().time, clip->length, 1e-4f);
      }
      for (const auto& k : t.rotation) EXPECT_TRUE(IsFinite(k.value));
    }
  }
}

TEST(HumanoidClips, EventsTheRulesCallAreInPlace) {
  auto calls = [](const char* clip, const char* function) {
    const ClipData* c = FindHumanoidClip(clip);
    if (!c) return -1.0f;
    for (const ClipEvent& e : c->events)
      if (e.function == function) return e.time;
    return -1.0f;
  };
  float start = calls("Vault", "ClimbStart"), end = calls("Vault", "ClimbEnd");
  EXPECT_GE(start, 0.0f);
  EXPECT_GT(end, start);
  EXPECT_GE(calls("GetIn", "StartTweak"), 0.0f);
  const ClipData* shoot = FindHumanoidClip("ShootPistol");
  ASSERT_NE(shoot, nullptr);
  EXPECT_FLOAT_EQ(shoot->length, 1.0f);
  EXPECT_TRUE(shoot->loop);
}

TEST(HumanoidClips, LoopingPoseClipsJoinSeamlessly) {
  for (const ClipData& clip : HumanoidClips()) {
    if (!clip.loop) continue;
    LocalPose a = SampleClip(Skeleton(), clip, 0), b = SampleClip(Skeleton(), clip, clip.length);
    for (size_t i = 0; i < a.rotations.size(); ++i) EXPECT_LT(Angle(a.rotations[i], b.rotations[i]), 0.5f) << clip.name;
  }
}

// Played as root motion step by step, a looping clip that ends each loop on its starting heading must hold that
// heading all through the loop. A swing that is really a hip twist would turn the body each stride, and the motor
// steering back to the stick would bend every step to the same side.
TEST(HumanoidClips, LoopingRootMotionHoldsItsHeadingThroughEachStride) {
  constexpr float kStep = 1.0f / 50;
  int checked = 0;
  for (const ClipData& clip : HumanoidClips()) {
    if (!clip.loop || !clip.rootMotion) continue;
    if (std::fabs(ClipRootDelta(clip, 0, clip.length).yaw) > 0.5f) continue;  // a turning loop turns
    ++checked;
    float heading = 0, widest = 0;
    for (float t = 0; t < 3 * clip.length; t += kStep) {
      heading += ClipRootDelta(clip, t, t + kStep).yaw;
      widest = std::max(widest, std::fabs(heading));
    }
    EXPECT_LT(widest, 1.0f) << clip.name << " swings its heading";
  }
  EXPECT_GT(checked, 4);
}

TEST(PoseClip, SplinePassesThroughItsKeysAndAddsTravel) {
  PoseKey k0{0, {{kThighL, {-30, 0, 0}}}, {}};
  PoseKey k1{0.5f, {{kThighL, {10, 0, 0}}}, {0, 0.1f, 0}};
  std::vector<PoseKey> keys{k0, k1};
  ClipData clip = PoseClip({.name = "t", .length = 1, .loop = true, .velocity = {0, 0, 2}}, keys);
  EXPECT_TRUE(clip.rootMotion);
  LocalPose at0 = SampleClip(Skeleton(), clip, 0), atHalf = SampleClip(Skeleton(), clip, 0.5f);
  EXPECT_LT(Angle(at0.rotations[kThighL], QuatFromEuler({-30, 0, 0})), 0.01f);
  EXPECT_LT(Angle(atHalf.rotations[kThighL], QuatFromEuler({10, 0, 0})), 0.01f);
  EXPECT_NEAR(atHalf.positions[kHips].y, kHipHeight + 0.1f, 1e-4f);
  EXPECT_NEAR(SampleClip(Skeleton(), clip, 1).positions[kHips].z, 2.0f, 1e-4f);
}

// Getting into and out of a car plays beside it on the road: a leg kept straight while the body ducks must not
// push its foot through the ground. Heel and ball are taken from where they lie under the bind pose's ankles.
TEST(HumanoidClips, CarDoorClipsKeepTheSolesOnTheGround) {
  const SkeletonDef& sk = Skeleton();
  const std::vector<BoneWorld> bind = WorldPose(sk, BindPose(sk));
  for (const char* name : {"GetIn", "GetOut"}) {
    const ClipData& clip = *FindHumanoidClip(name);
    float lowest = 1e9f;
    for (float t = 0; t <= clip.length; t += 1.0f / 120.0f) {
      const std::vector<BoneWorld> w = WorldPose(sk, SampleClip(sk, clip, t));
      for (int foot : {kFootL, kFootR}) {
        const Quat turn = w[size_t(foot)].rotation * glm::inverse(bind[size_t(foot)].rotation);
        for (float along : {-0.05f, 0.13f})
          lowest = std::min(lowest, (w[size_t(foot)].position + turn * Vec3(0, -kAnkleHeight, along)).y);
      }
    }
    EXPECT_GT(lowest, -0.01f) << name;
    // And no higher than that: a foot still bears on the ground.
    EXPECT_LT(lowest, 0.03f) << name;
  }
}

}  // namespace
}  // namespace bay
