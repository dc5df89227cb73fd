#include "platform/animation/animation_fixture.h"
#include "platform/animation/clip_sampler.h"

namespace bay::testing {
namespace {

constexpr float kWalkSpeed = 1.5f;  ///< m/s: the walk clip's hips travel 1.5 m in its 1 s loop.

/// One stride: the hips travel forward and bob, the legs swing in opposition, and the hips may turn.
std::shared_ptr<ClipData> WalkClip(float turnDegrees = 0, float speed = kWalkSpeed, float length = 1) {
  auto c = std::make_shared<ClipData>();
  c->name = "walk";
  c->length = length;
  c->loop = true;
  c->rootMotion = true;
  c->rootBone = "Hips";
  BoneTrack hips{"Hips", {}, {}, {}};
  for (int i = 0; i <= 4; ++i) {
    float t = i * 0.25f * length;
    hips.position.push_back({t, {0, 1 - 0.03f * (i % 2), speed * t}});
    hips.rotation.push_back({t, AngleAxis(turnDegrees * t, kVec3Up)});
  }
  c->bones.push_back(hips);
  Quat ahead = AngleAxis(-25, kVec3Right), behind = AngleAxis(25, kVec3Right);
  c->bones.push_back({"LeftUpperLeg", {}, {{0, ahead}, {0.5f, behind}, {1, ahead}}, {}});
  c->bones.push_back({"RightUpperLeg", {}, {{0, behind}, {0.5f, ahead}, {1, behind}}, {}});
  return c;
}

std::shared_ptr<AnimatorController> Walking(std::shared_ptr<const ClipData> clip) {
  auto c = std::make_shared<AnimatorController>();
  c->Layer("Base").IkPass().State("Walk", std::move(clip));
  return c;
}

std::vector<std::string>* order = nullptr;

/// Takes root motion itself, as a motor does, and records the callback order.
struct Motor : Component {
  Vec3 travelled{0};
  Vec3 lastVelocity{0};
  void OnAnimatorMove() {
    Animator* a = Get<Animator>();
    travelled += a->DeltaPosition();
    lastVelocity = a->Velocity();
    if (order) order->push_back("move");
  }
  void OnAnimatorIK(int layer) {
    if (order) order->push_back("ik" + std::to_string(layer));
  }
  void OnLateFrame() {
    if (order) order->push_back("late");
  }
};

using RootMotion = AnimationScene;

TEST_F(RootMotion, DeltaEqualsTheClipsDisplacementAndIsReportedWhileTheCallbackDecides) {
  std::vector<std::string> journal;
  order = &journal;
  Animator& a = MakeFigure(Walking(WalkClip()));
  a.applyRootMotion = true;  // a handler of OnAnimatorMove takes over: the host moves nothing
  a.Owner().transform.SetRotation(AngleAxis(90, kVec3Up));
  Motor& motor = a.Owner().Add<Motor>();
  Run(1.0f);
  order = nullptr;
  EXPECT_NEAR(motor.travelled.x, kWalkSpeed, 1e-3f);  // facing +x, one loop
  EXPECT_NEAR(motor.travelled.z, 0, 1e-3f);
  EXPECT_NEAR(Length(motor.lastVelocity), kWalkSpeed, 1e-2f);
  EXPECT_EQ(a.Owner().transform.Position(), Vec3(0));
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[0], "move");
  EXPECT_EQ(journal[1], "ik0");
  EXPECT_EQ(journal[2], "late");

  // With the handler disabled and root motion not applied, motion is still reported each frame.
  motor.SetEnabled(false);
  a.applyRootMotion = false;
  Run(0.5f);
  EXPECT_EQ(a.Owner().transform.Position(), Vec3(0));
  EXPECT_NEAR(Bone(a, "Hips").LocalPosition().z, 0, 1e-5f);  // mid-stride: the travel left the pose
  EXPECT_NEAR(Length(a.Velocity()), kWalkSpeed, 1e-2f);
  EXPECT_NEAR(a.RootPosition().x, kWalkSpeed / 60, 1e-3f);
}

TEST_F(RootMotion, AWalkingFigureMovesItsObjectForwardAtTheClipsSpeed) {
  Animator& a = MakeFigure(Walking(WalkClip()));
  a.applyRootMotion = true;
  SceneObject& figure = a.Owner();
  figure.transform.SetPosition({10, 0, -4});
  figure.transform.SetRotation(AngleAxis(-90, kVec3Up));  // facing -x
  Quat legAtStart = Bone(a, "LeftUpperLeg").LocalRotation();
  Run(1.0f);
  Vec3 after1 = figure.transform.Position();
  EXPECT_GT(Angle(Bone(a, "LeftUpperLeg").LocalRotation(), legAtStart), 1.0f);  // legs swing
  Run(1.5f);
  EXPECT_NEAR(Bone(a, "Hips").Position().x, figure.transform.Position().x, 1e-3f);  // the body stays over it
  Run(0.5f);
  Vec3 after3 = figure.transform.Position();
  EXPECT_NEAR(after3.x, 10 - 3 * kWalkSpeed, 0.01f);
  EXPECT_NEAR(after3.z, -4, 0.01f);
  EXPECT_NEAR(after3.y, 0, 1e-5f);
  EXPECT_NEAR(Distance(after1, after3) / 2, kWalkSpeed, 0.01f);

  a.Play("Walk", 0, 36000.25f);  // ten hours in: steps stay as long as on the first loop
  Run(0.5f);
  EXPECT_NEAR(Length(a.Velocity()), kWalkSpeed, 0.01f);
  EXPECT_NEAR(Distance(figure.transform.Position(), after3), 0.5f * kWalkSpeed, 0.01f);
}

TEST_F(RootMotion, ATurningClipTurnsTheObjectAndRootRotationUsesTheCurrentRotation) {
  Animator& a = MakeFigure(Walking(WalkClip(90)));
  a.applyRootMotion = true;
  Run(1.0f);
  EXPECT_NEAR(YawOf(a.Owner().transform.Rotation()), 90, 0.5f);
  Vec3 p = a.Owner().transform.Position();
  // The clip's hips go straight along z while turning, so the object follows that same straight line.
  EXPECT_NEAR(p.x, 0, 1e-3f);
  EXPECT_NEAR(p.z, kWalkSpeed, 1e-2f);
  EXPECT_NEAR(YawOf(a.Owner().transform.Rotation() * Inverse(Bone(a, "Hips").Rotation())), 0, 0.5f);
  a.Owner().transform.SetRotation(AngleAxis(30, kVec3Up));  // a motor turned it since
  EXPECT_NEAR(YawOf(a.RootRotation()), 30 + YawOf(a.DeltaRotation()), 1e-3f);
}

// What a mover acting before the evaluation reads: the root motion the next frame will give at the parameters it
// has just set, for a blend of loops of different lengths, in and out of a cross-fade, facing off the world axes.
TEST_F(RootMotion, TheMotionAheadIsWhatTheNextEvaluationGives) {
  auto c = std::make_shared<AnimatorController>();
  c->Float("Forward");
  AnimatorLayer& base = c->Layer("Base");
  base.State("Move", BlendTree::Simple1D("Forward", {{WalkClip(0, 0), 0},
                                                     {WalkClip(0, kWalkSpeed), 0.5f},
                                                     {WalkClip(0, 3 * kWalkSpeed, 0.7f), 1}}));
  base.State("Sprint", WalkClip(0, 5 * kWalkSpeed, 0.6f));
  Animator& a = MakeFigure(c);
  a.Owner().transform.SetRotation(AngleAxis(90, kVec3Up));
  Motor& motor = a.Owner().Add<Motor>();
  Run(0.4f);
  EXPECT_NEAR(Length(motor.travelled), 0, 1e-5f) << "standing";
  constexpr float kFrame = 1.0f / 60;
  for (float forward : {1.0f, 0.75f, 0.25f}) {
    a.SetFloat("Forward", forward);
    const Vec3 ahead = a.RootMotionAhead(kFrame);
    Run(kFrame);
    EXPECT_GT(Length(ahead), 0.01f) << forward;
    EXPECT_NEAR(Distance(ahead, a.DeltaPosition()), 0, 1e-5f) << "at forward " << forward;
    EXPECT_NEAR(ahead.z, 0, 1e-5f) << "along the figure's facing, +x";
  }
  a.CrossFadeInFixedTime("Sprint", 0.2f);
  Run(kFrame);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(a.IsInTransition(0));
    const Vec3 ahead = a.RootMotionAhead(kFrame);
    Run(kFrame);
    EXPECT_NEAR(Distance(ahead, a.DeltaPosition()), 0, 1e-5f) << "in the cross-fade, frame " << i;
  }
  EXPECT_EQ(a.RootMotionAhead(0), Vec3(0));
}

/// Reaches for fixed goals in the inverse-kinematics callback.
struct Reacher : Component {
  Vec3 hand{0}, foot{0};
  float footWeight = 0;
  void OnAnimatorIK(int) {
    Animator* a = Get<Animator>();
    a->SetIKPosition(AvatarIKGoal::LeftHand, hand);
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    a->SetIKPosition(AvatarIKGoal::RightFoot, foot);
    a->SetIKPositionWeight(AvatarIKGoal::RightFoot, footWeight);
  }
};

bool Finite(Animator& a) {
  for (int b = 0; b < static_cast<int>(HumanBone::Count); ++b)
    if (Transform* t = a.GetBoneTransform(static_cast<HumanBone>(b)))
      if (!IsFinite(t->Position()) || !IsFinite(t->Rotation())) return false;
  return true;
}

using LimbIk = AnimationScene;

TEST_F(LimbIk, ALimbReachesAReachableGoalAndStaysFiniteForDegenerateOnes) {
  auto idle = Hold("idle", "Spine", {0, 0.2f, 0});
  Animator& a = MakeFigure(Walking(idle));
  Reacher& r = a.Owner().Add<Reacher>();
  Transform& shoulder = Bone(a, "LeftUpperArm");
  Transform& hand = Bone(a, "LeftHand");
  Vec3 s = shoulder.Position();
  struct Case {
    Vec3 offset;
    float expectedError;  ///< Below 0: only finiteness is asked for.
  };
  const Case cases[] = {
      {{-0.2f, -0.3f, 0.2f}, 0.001f},  // bent elbow
      {{0.1f, 0.1f, 0.45f}, 0.001f},   // across the chest
      {{0, 0, 0}, -1},                 // at the shoulder itself
      {{-3, 0, 0}, -1},                // beyond reach: the arm points at it
      {{0, 1e-7f, 0}, -1},
  };
  for (const Case& c : cases) {
    r.hand = s + c.offset;
    Run(1.0f / 60);
    ASSERT_TRUE(Finite(a)) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
    if (c.expectedError > 0) {
      EXPECT_LT(Distance(hand.Position(), r.hand), c.expectedError);
    }
  }
  // A hint above turns the elbow up; the hand still lands on the goal.
  r.hand = s + Vec3(-0.35f, 0, 0.1f);
  a.SetIKHintPosition(AvatarIKHint::LeftElbow, s + Vec3(-0.2f, 1, 0));
  a.SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 1);
  Run(1.0f / 60);
  EXPECT_LT(Distance(hand.Position(), r.hand), 0.001f);
  EXPECT_GT(Bone(a, "LeftLowerArm").Position().y, s.y + 0.15f);
  a.SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 0);

  r.hand = s + Vec3(-3, 0, 0);
  Run(1.0f / 60);
  EXPECT_NEAR(Distance(hand.Position(), s), 0.6f, 0.001f);
  EXPECT_GT(Dot(Normalize(hand.Position() - s), kVec3Left), 0.999f);

  // A foot goal on a straight leg: the knee bends forward, the foot lands on the goal.
  Transform& foot = Bone(a, "RightFoot");
  r.foot = foot.Position() + Vec3(0, 0.3f, 0.1f);
  r.footWeight = 1;
  Run(1.0f / 60);
  EXPECT_LT(Distance(foot.Position(), r.foot), 0.001f);
  EXPECT_GT(Bone(a, "RightLowerLeg").Position().z, 0.05f);
  a.SetIKPosition(AvatarIKGoal::LeftHand, Vec3(NAN));  // refused: the last goal stays
  EXPECT_TRUE(IsFinite(a.GetIKPosition(AvatarIKGoal::LeftHand)));
}

TEST_F(LimbIk, LookAtTurnsTheHeadWithinItsClamp) {
  Animator& a = MakeFigure(Walking(Hold("idle", "Spine", {0, 0.2f, 0})));
  Transform& head = Bone(a, "Head");
  Vec3 target = head.Position() + Vec3(5, 0, 0);  // hard right, 90 degrees off
  a.SetLookAtPosition(target);
  a.SetLookAtWeight(1, 0, 1, 0, 0);
  Run(1.0f / 60);
  EXPECT_LT(Angle(head.Forward(), Normalize(target - head.Position())), 0.5f);
  a.SetLookAtWeight(1, 0, 1, 0, 0.75f);  // at most 45 degrees
  head.SetLocalRotation(kQuatIdentity);
  Run(1.0f / 60);
  EXPECT_NEAR(Angle(head.Forward(), kVec3Forward), 45, 0.5f);
  a.SetLookAtPosition(head.Position());  // looking at its own eye: nothing changes
  head.SetLocalRotation(kQuatIdentity);
  Run(1.0f / 60);
  EXPECT_TRUE(Finite(a));
}

}  // namespace
}  // namespace bay::testing
