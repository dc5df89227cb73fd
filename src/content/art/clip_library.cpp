#include "content/art/clips.h"

#include <algorithm>
#include <cmath>

#include "content/art/humanoid.h"

namespace bay {
namespace {

using namespace humanoid;

/// Hips above their standing height in the water, where the swimmer's root floats 1.6 m under the surface: lying
/// in the crawl the body is just awash; treading water the shoulders are under and the head is out (m).
constexpr float kCrawlRise = 0.5f;
constexpr float kTreadRise = 0.15f;

JointAngles J(int bone, float x, float y = 0, float z = 0) { return {bone, {x, y, z}}; }

/// Arms relaxed at the sides, a touch out from the body.
std::vector<JointAngles> Relaxed(float breath = 0) {
  return {J(kUpperArmL, 2, 0, -7), J(kUpperArmR, 2, 0, 7), J(kForearmL, -10),  J(kForearmR, -10),
          J(kHandL, 0, 0, 4),      J(kHandR, 0, 0, -4),    J(kChest, -breath), J(kNeck, breath * 0.5f)};
}

std::vector<JointAngles> With(std::vector<JointAngles> base, std::initializer_list<JointAngles> more) {
  for (const JointAngles& m : more) {
    auto it = std::find_if(base.begin(), base.end(), [&](const JointAngles& j) { return j.bone == m.bone; });
    if (it != base.end()) {
      *it = m;
    } else {
      base.push_back(m);
    }
  }
  return base;
}

std::vector<JointAngles> Crouch(float depth) {
  return {J(kThighL, -depth, 0, -4), J(kThighR, -depth, 0, 4), J(kShinL, depth * 1.7f),  J(kShinR, depth * 1.7f),
          J(kFootL, -depth * 0.7f),  J(kFootR, -depth * 0.7f), J(kSpine, depth * 0.35f), J(kNeck, -depth * 0.3f)};
}

/// The hips drop (m) that keeps the feet on the ground for a symmetric crouch of `depth` degrees.
float CrouchDrop(float depth) {
  float thigh = depth * kDeg2Rad, shin = (depth * 1.7f - depth) * kDeg2Rad;
  float h = kThighLength * std::cos(thigh) + kShinLength * std::cos(shin);
  return (kThighLength + kShinLength) - h;
}

std::vector<JointAngles> Join(std::vector<JointAngles> a, const std::vector<JointAngles>& b) {
  for (const JointAngles& j : b) a = With(a, {j});
  return a;
}

/// The same gait stepping to the other side.
GaitSpec Mirrored(GaitSpec gait, std::string name) {
  gait.name = std::move(name);
  gait.direction.x = -gait.direction.x;
  return gait;
}

const GaitSpec kStrafeRight{.name = "StrafeRight",
                            .speed = 1.3f,
                            .cycle = 0.7f,
                            .stance = 0.6f,
                            .direction = {1, 0},
                            .hipDrop = 0.07f,
                            .bob = 0.012f,
                            .lift = 0.08f,
                            .lean = 2,
                            .armSwing = 4,
                            .elbow = 20,
                            .pelvisTwist = 2,
                            .heelStrike = 0,
                            .toeOff = 0,
                            .footBias = 0};

// Quick side steps with the fists up: a fighter keeps pace with a man he circles.
const GaitSpec kGuardStepRight{.name = "GuardStepRight",
                               .speed = 3.5f,
                               .cycle = 0.5f,
                               .stance = 0.35f,
                               .direction = {1, 0},
                               .hipDrop = 0.08f,
                               .bob = 0.02f,
                               .lift = 0.12f,
                               .lean = 4,
                               .armSwing = 4,
                               .elbow = 20,
                               .pelvisTwist = 3,
                               .heelStrike = 0,
                               .toeOff = 0,
                               .footBias = 0};

// Stance travel (speed x stance x cycle) is kept near what the legs can span: about 0.9 m walking with the heel and
// toe roll, about 0.75 m running, where contact is short.
const GaitSpec kGaits[] = {
    {.name = "Walk",
     .speed = 1.5f,
     .cycle = 1.0f,
     .stance = 0.58f,
     .hipDrop = 0.07f,
     .bob = 0.025f,
     .lift = 0.09f,
     .lean = 3,
     .armSwing = 20,
     .elbow = 14,
     .pelvisTwist = 6},
    {.name = "Run",
     .speed = 4.5f,
     .cycle = 0.68f,
     .stance = 0.245f,
     .hipDrop = 0.075f,
     .bob = 0.02f,
     .lift = 0.26f,
     .liftPeak = 0.35f,
     .lean = 10,
     .armSwing = 34,
     .elbow = 80,
     .pelvisTwist = 9,
     .heelStrike = 6,
     .toeOff = 34,
     .heelShare = 0.1f,
     .toeShare = 0.45f,
     .footBias = -0.03f},
    {.name = "Sprint",
     .speed = 7.0f,
     .cycle = 0.6f,
     .stance = 0.18f,
     .hipDrop = 0.08f,
     .bob = 0.02f,
     .lift = 0.34f,
     .liftPeak = 0.3f,
     .lean = 18,
     .armSwing = 50,
     .elbow = 85,
     .pelvisTwist = 11,
     .heelStrike = 0,
     .toeOff = 40,
     .heelShare = 0,
     .toeShare = 0.55f,
     .footBias = -0.02f},
    {.name = "CrouchWalk",
     .speed = 1.0f,
     .cycle = 1.1f,
     .stance = 0.65f,
     .hipDrop = 0.3f,
     .bob = 0.012f,
     .lift = 0.08f,
     .lean = 28,
     .armSwing = 10,
     .elbow = 45,
     .pelvisTwist = 4},
    kStrafeRight,
    {.name = "WalkBack",
     .speed = 1.2f,
     .cycle = 1.0f,
     .stance = 0.6f,
     .direction = {0, -1},
     .hipDrop = 0.06f,
     .bob = 0.015f,
     .lift = 0.08f,
     .lean = 2,
     .armSwing = 10,
     .elbow = 18,
     .pelvisTwist = 4,
     .heelStrike = 0,
     .toeOff = 0,
     .footBias = 0},
    Mirrored(kStrafeRight, "StrafeLeft"),
    kGuardStepRight,
    Mirrored(kGuardStepRight, "GuardStepLeft"),
};

std::vector<ClipData> MakeLibrary() {
  std::vector<ClipData> clips;
  for (const GaitSpec& g : kGaits) clips.push_back(GaitClip(g));
  auto add = [&](PoseClipSpec spec, std::initializer_list<PoseKey> keys) {
    clips.push_back(PoseClip(spec, std::vector<PoseKey>(keys)));
  };

  // Idle: weight drifts from foot to foot (the legs lean so the feet stay put), breathing, a glance aside.
  auto stand = [](float shift, float breath, float look) {
    float lean = std::atan2(shift, kHipJointHeight - kAnkleHeight) * kRad2Deg;
    // The pelvis rolls by 1.5 lean; the thighs take back all but one lean, so each leg slants under the hips.
    return With(Relaxed(breath),
                {J(kHips, 0, 0, -lean * 1.5f), J(kThighL, 0, 0, lean * 0.5f), J(kThighR, 0, 0, lean * 0.5f),
                 J(kFootL, 0, 0, lean), J(kFootR, 0, 0, lean), J(kSpine, 0, 0, lean * 2.0f), J(kHead, 2, look, 0)});
  };
  add({.name = "Idle", .length = 4.0f, .loop = true}, {{0.0f, stand(0.015f, 0, -4), {0.015f, 0, 0}},
                                                       {1.2f, stand(0.012f, 2.5f, 6), {0.012f, 0.003f, 0}},
                                                       {2.0f, stand(-0.015f, 0.5f, 2), {-0.015f, 0, 0}},
                                                       {3.2f, stand(-0.012f, 2.5f, -6), {-0.012f, 0.003f, 0}}});

  float cd = 50, drop = CrouchDrop(cd);
  add({.name = "CrouchIdle", .length = 2.4f, .loop = true},
      {{0.0f,
        Join(Crouch(cd), {J(kUpperArmL, -20, 0, -10), J(kUpperArmR, -20, 0, 10), J(kForearmL, -45), J(kForearmR, -45)}),
        {0, -drop, 0}},
       {1.2f,
        Join(Crouch(cd), {J(kUpperArmL, -22, 0, -10), J(kUpperArmR, -22, 0, 10), J(kForearmL, -48), J(kForearmR, -48),
                          J(kChest, 3)}),
        {0, -drop - 0.008f, 0}}});

  add({.name = "Jump", .length = 0.55f},
      {{0.0f, Relaxed(), {}},
       {0.14f,
        Join(Crouch(40), {J(kUpperArmL, 35, 0, -10), J(kUpperArmR, 35, 0, 10), J(kChest, 12)}),
        {0, -CrouchDrop(40), 0.02f}},
       {0.28f,
        {J(kThighL, 5), J(kThighR, -10), J(kShinR, 20), J(kFootL, 30), J(kFootR, 25), J(kUpperArmL, -150, 0, -15),
         J(kUpperArmR, -150, 0, 15), J(kForearmL, -10), J(kForearmR, -10), J(kNeck, -8)},
        {0, 0.05f, 0.05f}},
       {0.55f,
        {J(kThighL, -55), J(kThighR, -35), J(kShinL, 80), J(kShinR, 60), J(kFootL, 10), J(kFootR, 10),
         J(kUpperArmL, -60, 0, -30), J(kUpperArmR, -60, 0, 30), J(kForearmL, -40), J(kForearmR, -40)},
        {0, 0.02f, 0.05f}}});

  add({.name = "Fall", .length = 1.2f, .loop = true},
      {{0.0f,
        {J(kThighL, -30), J(kThighR, 5), J(kShinL, 40), J(kShinR, 30), J(kUpperArmL, -40, 0, -110),
         J(kUpperArmR, -20, 0, 100), J(kForearmL, -20), J(kForearmR, -30), J(kSpine, -6), J(kNeck, 10)}},
       {0.6f,
        {J(kThighL, 5), J(kThighR, -30), J(kShinL, 30), J(kShinR, 45), J(kUpperArmL, -20, 0, -100),
         J(kUpperArmR, -40, 0, 115), J(kForearmL, -30), J(kForearmR, -20), J(kSpine, -4), J(kNeck, 12)}}});

  add({.name = "Land", .length = 0.5f},
      {{0.0f, Join(Crouch(15), {J(kUpperArmL, -30, 0, -40), J(kUpperArmR, -30, 0, 40)}), {0, -CrouchDrop(15), 0}},
       {0.12f,
        Join(Crouch(55), {J(kUpperArmL, -25, 0, -25), J(kUpperArmR, -25, 0, 25), J(kForearmL, -40), J(kForearmR, -40),
                          J(kChest, 15)}),
        {0, -CrouchDrop(55), 0}},
       {0.5f, Relaxed(), {}}});

  std::vector<JointAngles> guard{J(kUpperArmL, -35, 0, -12),
                                 J(kUpperArmR, -25, 0, 12),
                                 J(kForearmL, -115),
                                 J(kForearmR, -120),
                                 J(kHandL, 0, 0, 10),
                                 J(kHandR, 0, 0, -10),
                                 J(kThighL, -14),
                                 J(kThighR, 8),
                                 J(kShinL, 18),
                                 J(kShinR, 14),
                                 J(kFootL, -4)};
  add({.name = "Punch", .length = 0.55f},
      {{0.0f, guard, {0, -0.03f, 0}},
       {0.1f, With(guard, {J(kChest, 4, -18), J(kSpine, 0, -8)}), {0, -0.035f, 0}},
       {0.2f,
        With(guard, {J(kUpperArmR, -88, 0, 4), J(kForearmR, -6), J(kChest, 6, 25), J(kSpine, 2, 10), J(kHead, 0, -20)}),
        {0, -0.04f, 0.04f}},
       {0.55f, guard, {0, -0.03f, 0}}});

  add({.name = "Kick", .length = 0.75f},
      {{0.0f, guard, {0, -0.03f, 0}},
       {0.18f,
        With(guard, {J(kThighR, -60), J(kShinR, 95), J(kFootR, 20), J(kSpine, -8), J(kThighL, -5), J(kShinL, 10)}),
        {0, -0.02f, 0}},
       {0.32f,
        With(guard, {J(kThighR, -95), J(kShinR, 8), J(kFootR, 40), J(kSpine, -16), J(kChest, -6), J(kThighL, 5),
                     J(kShinL, 8), J(kUpperArmL, -50, 0, -35), J(kUpperArmR, -20, 0, 30)}),
        {0, -0.01f, -0.02f}},
       {0.48f, With(guard, {J(kThighR, -55), J(kShinR, 90), J(kSpine, -6)}), {0, -0.02f, 0}},
       {0.75f, guard, {0, -0.03f, 0}}});

  std::vector<JointAngles> pistol{J(kUpperArmR, -84, -24, 6),
                                  J(kForearmR, -4),
                                  J(kUpperArmL, -78, 22, -4),
                                  J(kForearmL, -22, 0, 0),
                                  J(kHandL, 0, 0, 15),
                                  J(kChest, 2, 4),
                                  J(kThighL, -10),
                                  J(kThighR, 6),
                                  J(kShinL, 12),
                                  J(kShinR, 10),
                                  J(kHead, 2, -4)};
  add({.name = "AimPistol", .length = 2.0f, .loop = true},
      {{0.0f, pistol, {0, -0.02f, 0}}, {1.0f, With(pistol, {J(kChest, 3.5f, 4)}), {0, -0.024f, 0}}});

  std::vector<JointAngles> rifle{J(kUpperArmR, -45, -10, 30),
                                 J(kForearmR, -105, 0, 0),
                                 J(kHandR, 60, 0, -10),
                                 J(kUpperArmL, -72, 30, -8),
                                 J(kForearmL, -40),
                                 J(kChest, 4, 36),
                                 J(kSpine, 2, 16),
                                 J(kNeck, 0, -18),
                                 J(kHead, 6, -18),
                                 J(kThighL, -12),
                                 J(kThighR, 8),
                                 J(kShinL, 14),
                                 J(kShinR, 12),
                                 J(kHips, 0, 0, 0)};
  add({.name = "AimRifle", .length = 2.0f, .loop = true},
      {{0.0f, rifle, {0, -0.03f, 0}}, {1.0f, With(rifle, {J(kChest, 5.5f, 36)}), {0, -0.034f, 0}}});

  // Swimming: prone crawl, arms in turn pulling under the body and recovering out to the side. The swimmer's feet
  // float 1.6 m under the surface; the body is raised from them to lie along it, back awash and head out.
  auto stroke = [](float l, float lz, float r, float rz, float kick) {
    return std::vector<JointAngles>{
        J(kHips, 78),      J(kNeck, -35),     J(kHead, -20),    J(kUpperArmL, l, 0, lz), J(kUpperArmR, r, 0, rz),
        J(kForearmL, -15), J(kForearmR, -15), J(kThighL, kick), J(kThighR, -kick),       J(kShinL, 15),
        J(kShinR, 15),     J(kFootL, 50),     J(kFootR, 50)};
  };
  add({.name = "Swim", .length = 1.6f, .loop = true, .velocity = {0, 0, 1.6f}},
      {{0.0f, stroke(-170, -10, -10, 40, 12), {0, kCrawlRise, 0}},
       {0.4f, stroke(-90, -5, -90, 80, -12), {0, kCrawlRise - 0.01f, 0}},
       {0.8f, stroke(-10, -40, -170, 10, 12), {0, kCrawlRise, 0}},
       {1.2f, stroke(-90, -80, -90, 5, -12), {0, kCrawlRise - 0.01f, 0}}});

  auto climb = [](float lArm, float rArm, float lLeg, float rLeg) {
    return std::vector<JointAngles>{J(kUpperArmL, lArm, 0, -25),
                                    J(kUpperArmR, rArm, 0, 25),
                                    J(kForearmL, lArm > -140 ? -70 : -20),
                                    J(kForearmR, rArm > -140 ? -70 : -20),
                                    J(kThighL, lLeg, 0, -10),
                                    J(kThighR, rLeg, 0, 10),
                                    J(kShinL, -lLeg * 1.4f),
                                    J(kShinR, -rLeg * 1.4f),
                                    J(kFootL, 10),
                                    J(kFootR, 10),
                                    J(kNeck, -15),
                                    J(kSpine, 4)};
  };
  // Wall climbing: the hands and feet reach in turn; the travel is root motion, up, down and sideways.
  add({.name = "Climb", .length = 0.9f, .loop = true, .velocity = {0, 1.5f, 0}},
      {{0.0f, climb(-165, -110, -20, -75), {0, 0, -0.02f}}, {0.45f, climb(-110, -165, -75, -20), {0, 0, -0.02f}}});
  clips.back().rootMotionVertical = true;
  add({.name = "ClimbDown", .length = 1.2f, .loop = true, .velocity = {0, -1.1f, 0}},
      {{0.0f, climb(-110, -165, -75, -20), {0, 0, -0.02f}}, {0.6f, climb(-165, -110, -20, -75), {0, 0, -0.02f}}});
  clips.back().rootMotionVertical = true;
  auto sideways = [&](float lArm, float rArm, float lSpread, float rSpread) {
    return With(climb(lArm, rArm, -45, -45), {J(kUpperArmL, lArm, 0, -25 - lSpread), J(kUpperArmR, rArm, 0, 25 + rSpread),
                                              J(kThighL, -45, 0, -10 - lSpread), J(kThighR, -45, 0, 10 + rSpread)});
  };
  add({.name = "ClimbLeft", .length = 1.0f, .loop = true, .velocity = {-0.8f, 0, 0}},
      {{0.0f, sideways(-150, -150, 25, 0), {0, 0, -0.02f}}, {0.5f, sideways(-150, -150, 0, 20), {0, 0, -0.02f}}});
  add({.name = "ClimbRight", .length = 1.0f, .loop = true, .velocity = {0.8f, 0, 0}},
      {{0.0f, sideways(-150, -150, 0, 25), {0, 0, -0.02f}}, {0.5f, sideways(-150, -150, 20, 0), {0, 0, -0.02f}}});
  add({.name = "Hang", .length = 2.0f, .loop = true},
      {{0.0f, climb(-150, -140, -40, -55), {0, 0, -0.02f}},
       {1.0f, With(climb(-145, -150, -50, -40), {J(kNeck, -20)}), {0, -0.01f, -0.02f}}});
  // Over the top edge: hands on the ledge, the body heaves up and a knee comes over.
  add({.name = "ClimbOver", .length = 0.6f},
      {{0.0f, climb(-165, -165, -30, -30), {0, -0.3f, -0.05f}},
       {0.25f,
        {J(kUpperArmL, -60, 0, -20), J(kUpperArmR, -60, 0, 20), J(kForearmL, -40), J(kForearmR, -40), J(kSpine, 35),
         J(kThighL, -95), J(kShinL, 120), J(kThighR, -20), J(kShinR, 30)},
        {0, -0.1f, 0}},
       {0.6f, Join(Crouch(35), {J(kSpine, 15), J(kUpperArmL, -30, 0, -15), J(kUpperArmR, -30, 0, 15)}),
        {0, -CrouchDrop(35), 0}}});

  std::vector<JointAngles> seated{
      J(kThighL, -88, 0, -3),   J(kThighR, -88, 0, 3), J(kShinL, 88),     J(kShinR, 88), J(kUpperArmL, -30, 0, -8),
      J(kUpperArmR, -30, 0, 8), J(kForearmL, -40),     J(kForearmR, -40), J(kSpine, -4), J(kChest, 6)};
  add({.name = "Sit", .length = 3.0f, .loop = true},
      {{0.0f, seated, {0, -0.43f, -0.05f}}, {1.5f, With(seated, {J(kChest, 8), J(kHead, 3, 8)}), {0, -0.43f, -0.05f}}});

  float lie = kHipHeight - 0.12f;
  add({.name = "GetUpFromBack", .length = 2.2f},
      {{0.0f,
        {J(kHips, -88), J(kUpperArmL, 0, 0, -30), J(kUpperArmR, 0, 0, 30), J(kThighL, -5), J(kThighR, -5)},
        {0, -lie, 0}},
       {0.5f,
        {J(kHips, -60), J(kSpine, 30), J(kChest, 20), J(kUpperArmL, 30, 0, -20), J(kUpperArmR, 30, 0, 20),
         J(kThighL, -60), J(kThighR, -30), J(kShinL, 110), J(kShinR, 40)},
        {0, -lie + 0.05f, 0}},
       {1.1f,
        {J(kHips, -10), J(kSpine, 40), J(kChest, 20), J(kUpperArmL, -40, 0, -20), J(kUpperArmR, 20, 0, 30),
         J(kThighL, -115), J(kThighR, -90), J(kShinL, 140), J(kShinR, 120), J(kFootL, -30)},
        {0, -0.62f, 0.05f}},
       {1.6f,
        Join(Crouch(55), {J(kSpine, 30), J(kUpperArmL, -30, 0, -10), J(kUpperArmR, -30, 0, 10)}),
        {0, -CrouchDrop(55), 0.05f}},
       {2.2f, Relaxed(), {0, 0, 0.05f}}});

  add({.name = "GetUpFromChest", .length = 2.2f},
      {{0.0f, {J(kHips, 88), J(kUpperArmL, -150, 0, -20), J(kUpperArmR, -150, 0, 20), J(kNeck, -30)}, {0, -lie, 0}},
       {0.5f,
        {J(kHips, 70), J(kUpperArmL, -80, 0, -10), J(kUpperArmR, -80, 0, 10), J(kForearmL, -30), J(kForearmR, -30),
         J(kNeck, -40), J(kThighL, -20), J(kShinL, 60)},
        {0, -lie + 0.15f, 0}},
       {1.1f,
        {J(kHips, 35), J(kSpine, 20), J(kUpperArmL, -60, 0, -10), J(kUpperArmR, -60, 0, 10), J(kThighL, -120),
         J(kThighR, -40), J(kShinL, 140), J(kShinR, 100), J(kNeck, -30)},
        {0, -0.5f, -0.05f}},
       {1.6f,
        Join(Crouch(50), {J(kSpine, 35), J(kUpperArmL, -20, 0, -10), J(kUpperArmR, -20, 0, 10)}),
        {0, -CrouchDrop(50), 0}},
       {2.2f, Relaxed(), {}}});

  std::vector<JointAngles> fly{J(kHips, 80),      J(kNeck, -45),
                               J(kHead, -25),     J(kUpperArmR, -172, 0, 6),
                               J(kForearmR, -4),  J(kUpperArmL, 10, 0, -14),
                               J(kForearmL, -10), J(kThighL, 4),
                               J(kThighR, -2),    J(kShinL, 22),
                               J(kShinR, 8),      J(kFootL, 45),
                               J(kFootR, 45)};
  add({.name = "Fly", .length = 1.6f, .loop = true},
      {{0.0f, fly, {}},
       {0.8f, With(fly, {J(kThighL, -2), J(kShinL, 12), J(kShinR, 20), J(kChest, -3)}), {0, 0.02f, 0}}});

  // Hovering upright in flight: legs trail a little, arms loose and balancing.
  std::vector<JointAngles> hover{J(kHips, 8),           J(kThighL, -12, 0, -4), J(kThighR, 4, 0, 4),
                                 J(kShinL, 30),         J(kShinR, 18),          J(kFootL, 40),
                                 J(kFootR, 35),         J(kUpperArmL, -15, 0, -30), J(kUpperArmR, -15, 0, 30),
                                 J(kForearmL, -25),     J(kForearmR, -25),      J(kNeck, -6)};
  add({.name = "Hover", .length = 2.4f, .loop = true},
      {{0.0f, hover, {}},
       {1.2f, With(hover, {J(kThighL, -4, 0, -4), J(kThighR, -8, 0, 4), J(kShinL, 20), J(kShinR, 28),
                           J(kUpperArmL, -18, 0, -34), J(kUpperArmR, -12, 0, 26)}),
        {0, 0.04f, 0}}});
  // Cruising: leaning into the flight, one fist forward.
  std::vector<JointAngles> cruise{J(kHips, 40),          J(kNeck, -30),        J(kHead, -10),
                                  J(kUpperArmR, -150, 0, 8), J(kForearmR, -6), J(kUpperArmL, -10, 0, -20),
                                  J(kForearmL, -20),     J(kThighL, 6),        J(kThighR, -4),
                                  J(kShinL, 30),         J(kShinR, 14),        J(kFootL, 45),
                                  J(kFootR, 45)};
  add({.name = "FlyCruise", .length = 1.6f, .loop = true},
      {{0.0f, cruise, {}}, {0.8f, With(cruise, {J(kThighL, -2), J(kShinL, 18), J(kShinR, 24)}), {0, 0.02f, 0}}});
  // Swinging on the rope: the right hand holds the line above, the legs swing through.
  std::vector<JointAngles> swing{J(kUpperArmR, -10, 0, 170), J(kForearmR, -5), J(kUpperArmL, -20, 0, -150),
                                 J(kForearmL, -15),         J(kThighL, -40),  J(kThighR, -10),
                                 J(kShinL, 60),             J(kShinR, 30),    J(kFootL, 25),
                                 J(kFootR, 25),             J(kNeck, -15)};
  add({.name = "RopeSwing", .length = 1.2f, .loop = true},
      {{0.0f, swing, {}},
       {0.6f, With(swing, {J(kThighL, -10), J(kThighR, -45), J(kShinL, 30), J(kShinR, 60), J(kSpine, -6)}), {}}});

  std::vector<JointAngles> glide{
      J(kHips, 50),     J(kNeck, -30),    J(kHead, -15),         J(kUpperArmL, -10, 0, -82), J(kUpperArmR, -10, 0, 82),
      J(kForearmL, -5), J(kForearmR, -5), J(kThighL, 8, 0, -12), J(kThighR, 8, 0, 12),       J(kShinL, 20),
      J(kShinR, 20),    J(kFootL, 35),    J(kFootR, 35)};
  add({.name = "Glide", .length = 1.4f, .loop = true},
      {{0.0f, glide, {}}, {0.7f, With(glide, {J(kUpperArmL, -14, 0, -78), J(kUpperArmR, -6, 0, 86)}), {0, 0.01f, 0}}});

  std::vector<JointAngles> rope{J(kUpperArmR, -5, 0, 165),
                                J(kForearmR, -10),
                                J(kUpperArmL, -60, 0, -40),
                                J(kForearmL, -60),
                                J(kThighL, -25),
                                J(kThighR, -5),
                                J(kShinL, 45),
                                J(kShinR, 25),
                                J(kFootL, 30),
                                J(kFootR, 30),
                                J(kNeck, -10)};
  add({.name = "Rope", .length = 1.8f, .loop = true},
      {{0.0f, rope, {}},
       {0.9f,
        With(rope, {J(kThighL, -10), J(kThighR, -25), J(kShinL, 25), J(kShinR, 45), J(kSpine, -4)}),
        {0, 0, 0.02f}}});

  // Shooting loops last a second: the animator plays them at the weapon's "ShootSpeed".
  auto recoil = [](std::vector<JointAngles> aim, int upper, float kick) {
    std::vector<JointAngles> r = aim;
    for (JointAngles& j : r)
      if (j.bone == upper) j.degrees.x -= kick;
    return With(r, {J(kChest, -kick * 0.15f, 0)});
  };
  add({.name = "ShootPistol", .length = 1.0f, .loop = true},
      {{0.0f, recoil(pistol, kUpperArmR, 14), {0, -0.02f, -0.01f}},
       {0.12f, pistol, {0, -0.02f, 0}},
       {0.6f, pistol, {0, -0.02f, 0}}});
  add({.name = "ShootRifle", .length = 1.0f, .loop = true}, {{0.0f, recoil(rifle, kUpperArmL, 6), {0, -0.03f, -0.015f}},
                                                             {0.1f, rifle, {0, -0.03f, 0}},
                                                             {0.6f, rifle, {0, -0.03f, 0}}});

  // Vault: plant the hands, swing the legs through to one side, land running.
  add({.name = "Vault", .length = 0.8f, .velocity = {0, 0, 3.0f}},
      {{0.0f, Join(Crouch(25), {J(kUpperArmL, -60, 0, -10), J(kUpperArmR, -60, 0, 10)}), {0, -CrouchDrop(25), 0}},
       {0.2f,
        {J(kSpine, 30), J(kUpperArmL, -70, 0, -5), J(kUpperArmR, -70, 0, 5), J(kForearmL, -5), J(kForearmR, -5),
         J(kThighL, -80, 0, 30), J(kThighR, -70, 0, 30), J(kShinL, 100), J(kShinR, 90), J(kHips, 0, 0, -25)},
        {0.05f, 0.35f, 0}},
       {0.45f,
        {J(kSpine, 15), J(kUpperArmL, -40, 0, -30), J(kUpperArmR, -20, 0, 40), J(kThighL, -60, 0, 20),
         J(kThighR, -30, 0, 15), J(kShinL, 60), J(kShinR, 40), J(kHips, 0, 0, -15)},
        {0.05f, 0.25f, 0}},
       {0.8f, Join(Crouch(20), {J(kUpperArmL, -20, 0, -15), J(kUpperArmR, 10, 0, 15)}), {0, -CrouchDrop(20), 0}}});
  clips.back().events = {{0.05f, "ClimbStart", "", 0, 0}, {0.7f, "ClimbEnd", "", 0, 0}};

  // At the wheel the legs reach forward to the pedals under the dash, so the feet stay above the floor of a car
  // whose seat sits low under its roof.
  std::vector<JointAngles> driving =
      With(seated, {J(kUpperArmL, -55, 0, -8), J(kUpperArmR, -55, 0, 8), J(kForearmL, -40), J(kForearmR, -40),
                    J(kChest, 0), J(kThighL, -100, 0, -6), J(kThighR, -100, 0, 6), J(kShinL, 40), J(kShinR, 40),
                    J(kFootL, -20), J(kFootR, -20)});
  add({.name = "Drive", .length = 2.0f, .loop = true},
      {{0.0f, driving, {0, -0.43f, -0.05f}},
       {1.0f,
        With(driving, {J(kUpperArmL, -57, 0, -8), J(kUpperArmR, -53, 0, 8), J(kHead, 0, 5)}),
        {0, -0.43f, -0.05f}}});
  // Astride a motorbike or a bicycle: knees out round the tank, leaning on the bars.
  std::vector<JointAngles> riding{J(kThighL, -62, 0, -14), J(kThighR, -62, 0, 14), J(kShinL, 78),  J(kShinR, 78),
                                  J(kFootL, -10),          J(kFootR, -10),         J(kSpine, 22),  J(kChest, 8),
                                  J(kNeck, -18),           J(kUpperArmL, -62, 0, -12), J(kUpperArmR, -62, 0, 12),
                                  J(kForearmL, -25),       J(kForearmR, -25)};
  add({.name = "Ride", .length = 2.0f, .loop = true},
      {{0.0f, riding, {0, -0.3f, 0}}, {1.0f, With(riding, {J(kHead, 0, 4)}), {0, -0.3f, 0}}});
  // Getting in: a step sideways towards the door, duck and sit; the root stays put, the seat tweak moves it.
  add({.name = "GetIn", .length = 1.1f, .grounded = true}, {{0.0f, Relaxed(), {}},
                                          {0.35f,
                                           {J(kThighL, -40, 0, -15), J(kShinL, 60), J(kSpine, 25), J(kNeck, -15),
                                            J(kUpperArmL, -50, 0, -20), J(kUpperArmR, -30, 0, 15)},
                                           {-0.1f, -0.08f, 0}},
                                          {0.7f,
                                           {J(kThighL, -80), J(kThighR, -60), J(kShinL, 80), J(kShinR, 70),
                                            J(kSpine, 20), J(kNeck, -10), J(kUpperArmL, -40), J(kUpperArmR, -40)},
                                           {-0.25f, -0.3f, -0.03f}},
                                          {1.1f, driving, {0, -0.43f, -0.05f}}});
  clips.back().events = {{0.02f, "StartTweak", "", 0, 0}};
  add({.name = "GetOut", .length = 1.0f, .grounded = true},
      {{0.0f, driving, {0, -0.43f, -0.05f}},
       {0.35f,
        {J(kThighL, -80), J(kThighR, -60), J(kShinL, 80), J(kShinR, 70), J(kSpine, 20), J(kUpperArmL, -40),
         J(kUpperArmR, -40)},
        {-0.25f, -0.3f, -0.03f}},
       {0.7f,
        {J(kThighL, -30, 0, -10), J(kShinL, 40), J(kSpine, 15), J(kUpperArmL, -20, 0, -15), J(kUpperArmR, -20, 0, 15)},
        {-0.1f, -0.05f, 0}},
       {1.0f, Relaxed(), {}}});

  // A launcher rides the right shoulder, held level by the right hand on its grip (the hand bent up, as for a rifle)
  // with the trunk turned so the tube runs along the view; the left hand steadies it further forward.
  std::vector<JointAngles> heavy{J(kUpperArmR, -55, -10, 10),
                                 J(kForearmR, -105),
                                 J(kHandR, 75, 0, -10),
                                 J(kUpperArmL, -80, 35, -5),
                                 J(kForearmL, -30),
                                 J(kChest, 0, 9),
                                 J(kSpine, 3, 4),
                                 J(kHead, 4, -9),
                                 J(kNeck, 0, -4),
                                 J(kThighL, -14),
                                 J(kThighR, 8),
                                 J(kShinL, 16),
                                 J(kShinR, 12)};
  add({.name = "AimHeavy", .length = 2.0f, .loop = true},
      {{0.0f, heavy, {0, -0.03f, 0}}, {1.0f, With(heavy, {J(kChest, 2, 9)}), {0, -0.034f, 0}}});
  add({.name = "ShootHeavy", .length = 1.0f, .loop = true},
      {{0.0f, With(heavy, {J(kChest, -6, 9), J(kSpine, -3, 4)}), {0, -0.03f, -0.04f}},
       {0.2f, heavy, {0, -0.03f, 0}},
       {0.6f, heavy, {0, -0.03f, 0}}});
  // The minigun hangs at the hip: the right hand on the rear grip by the waist, the left under the barrels.
  std::vector<JointAngles> minigun{
      J(kUpperArmR, -10, 0, 12), J(kForearmR, -80), J(kHandR, 0, 0, 0), J(kUpperArmL, -35, 30, -8),
      J(kForearmL, -70),         J(kChest, 2, 14),  J(kSpine, 4, 6),    J(kHead, 3, -14),
      J(kThighL, -14),           J(kThighR, 8),     J(kShinL, 16),      J(kShinR, 12)};
  add({.name = "AimMinigun", .length = 2.0f, .loop = true},
      {{0.0f, minigun, {0, -0.04f, 0}}, {1.0f, With(minigun, {J(kChest, 3, 14)}), {0, -0.044f, 0}}});
  add({.name = "ShootMinigun", .length = 1.0f, .loop = true},
      {{0.0f, With(minigun, {J(kChest, -2, 14)}), {0, -0.04f, -0.01f}},
       {0.1f, minigun, {0, -0.04f, 0}},
       {0.6f, minigun, {0, -0.04f, 0}}});
  // Carried, not aimed, in the right hand alone and clear of the body, so that the view from behind still sees the
  // gun: the launcher rests on the shoulder with its mouth tipped up, the minigun hangs at the hip with its barrels
  // lowered ahead. The trunk stays square to the walk.
  const std::vector<JointAngles> heavyCarried =
      With(Relaxed(), {J(kUpperArmR, -55, -10, 10), J(kForearmR, -105), J(kHandR, 58, 0, -10), J(kChest, 0, 3)});
  add({.name = "CarryHeavy", .length = 2.0f, .loop = true},
      {{0.0f, heavyCarried, {}}, {1.0f, With(heavyCarried, {J(kChest, -1, 3), J(kUpperArmR, -56, -10, 10)}), {}}});
  // The minigun swings out a little from the hip, so that from behind its barrels show beyond the elbow.
  const std::vector<JointAngles> minigunCarried =
      With(Relaxed(), {J(kUpperArmR, 3, 10, 10), J(kForearmR, -61), J(kHandR, -19, 14, 1), J(kChest, 1, 6), J(kSpine, 2, 2)});
  add({.name = "CarryMinigun", .length = 2.0f, .loop = true},
      {{0.0f, minigunCarried, {}}, {1.0f, With(minigunCarried, {J(kChest, 0, 6), J(kForearmR, -63)}), {}}});
  // A rifle or a shotgun at the high ready: the right hand on the grip before the right hip, the left across the
  // chest on the fore-end, the muzzle up and ahead past the right shoulder, where the view from behind sees it. The
  // trunk stays square to the walk, which the legs carry on below it: the arms alone bring the gun across.
  const std::vector<JointAngles> rifleCarried =
      With(Relaxed(), {J(kUpperArmR, 16, 4, 4), J(kForearmR, -99, -10), J(kHandR, -54, -16, 23),
                       J(kUpperArmL, -54, 5, 36), J(kForearmL, -50, 20, 8), J(kHandL, -16, -8, 6), J(kChest, 1),
                       J(kSpine, 1)});
  add({.name = "CarryRifle", .length = 2.0f, .loop = true},
      {{0.0f, rifleCarried, {}}, {1.0f, With(rifleCarried, {J(kChest, 0)}), {}}});
  // Fire from the eyes: the hands stay down, the trunk and head lean into the beams.
  const std::vector<JointAngles> eyes = With(Relaxed(), {J(kChest, 4), J(kNeck, 3), J(kHead, 4)});
  add({.name = "AimEyes", .length = 2.0f, .loop = true}, {{0.0f, eyes, {}}, {1.0f, With(eyes, {J(kChest, 6)}), {}}});
  add({.name = "ShootEyes", .length = 1.0f, .loop = true},
      {{0.0f, With(eyes, {J(kHead, -4), J(kChest, 2)}), {}}, {0.15f, eyes, {}}, {0.6f, eyes, {}}});
  // Two-handed swing for bats and bars: hands together in front, the trunk winds up to the right and sweeps across.
  std::vector<JointAngles> bat{J(kUpperArmR, -55, -25, 0),
                               J(kForearmR, -55),
                               J(kUpperArmL, -60, 30, 0),
                               J(kForearmL, -50),
                               J(kThighL, -14),
                               J(kThighR, 8),
                               J(kShinL, 16),
                               J(kShinR, 12)};
  add({.name = "MeleeSwing", .length = 0.8f},
      {{0.0f, bat, {0, -0.03f, 0}},
       {0.25f,
        With(bat, {J(kChest, -4, 45), J(kSpine, 0, 20), J(kUpperArmR, -80, -25, 0), J(kUpperArmL, -85, 30, 0)}),
        {0, -0.04f, -0.02f}},
       {0.42f,
        With(bat, {J(kChest, 6, -50), J(kSpine, 3, -22), J(kForearmR, -20), J(kForearmL, -20)}),
        {0, -0.05f, 0.05f}},
       {0.8f, bat, {0, -0.03f, 0}}});
  add({.name = "Throw", .length = 0.9f}, {{0.0f, Relaxed(), {}},
                                          {0.3f,
                                           {J(kUpperArmR, 40, 0, 80), J(kForearmR, -120), J(kUpperArmL, -60, 0, -20),
                                            J(kChest, -5, 30), J(kSpine, -3, 10), J(kThighL, -20), J(kShinL, 20)},
                                           {0, -0.02f, -0.03f}},
                                          {0.5f,
                                           {J(kUpperArmR, -120, 0, 30), J(kForearmR, -10), J(kUpperArmL, 10, 0, -20),
                                            J(kChest, 10, -25), J(kSpine, 6, -10), J(kThighL, -20), J(kShinL, 25)},
                                           {0, -0.03f, 0.04f}},
                                          {0.9f, Relaxed(), {}}});
  // The phone held up in front of the chest, looked at.
  add({.name = "PhoneHold", .length = 3.0f, .loop = true},
      {{0.0f,
        With(Relaxed(0), {J(kUpperArmR, -25, -20, 10), J(kForearmR, -115, 0, 0), J(kHandR, 20, 0, -10), J(kNeck, 12),
                          J(kHead, 10)}),
        {}},
       {1.5f,
        With(Relaxed(2), {J(kUpperArmR, -27, -20, 10), J(kForearmR, -118, 0, 0), J(kHandR, 20, 0, -10), J(kNeck, 12),
                          J(kHead, 12, 4)}),
        {}}});
  // Treading water: the hands scull in and out before the chest while the legs pedal.
  add({.name = "SwimIdle", .length = 2.4f, .loop = true},
      {{0.0f,
        {J(kHips, 15), J(kNeck, -10), J(kUpperArmL, -55, 0, -25), J(kUpperArmR, -55, 0, 25), J(kForearmL, -55),
         J(kForearmR, -55), J(kThighL, -30), J(kThighR, 10), J(kShinL, 50), J(kShinR, 40)},
        {0, kTreadRise, 0}},
       {1.2f,
        {J(kHips, 15), J(kNeck, -10), J(kUpperArmL, -40, 0, -45), J(kUpperArmR, -40, 0, 45), J(kForearmL, -35),
         J(kForearmR, -35), J(kThighL, 10), J(kThighR, -30), J(kShinL, 40), J(kShinR, 50)},
        {0, kTreadRise + 0.02f, 0}}});
  return clips;
}

}  // namespace

std::span<const GaitSpec> HumanoidGaits() { return kGaits; }

std::vector<ClipData> BuildHumanoidClips() { return MakeLibrary(); }

const std::vector<ClipData>& HumanoidClips() {
  static const std::vector<ClipData> clips = MakeLibrary();
  return clips;
}

const ClipData* FindHumanoidClip(std::string_view name) {
  for (const ClipData& c : HumanoidClips())
    if (c.name == name) return &c;
  return nullptr;
}

std::shared_ptr<const ClipData> SharedHumanoidClip(std::string_view name) {
  return std::shared_ptr<const ClipData>(std::shared_ptr<void>(), FindHumanoidClip(name));
}

}  // namespace bay
