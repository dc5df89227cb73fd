/*
 * Checks how an animator moves between states and what pose results, by building a small
 * controller in code, giving it to a figure, running frames and reading back state info and bone
 * transforms. The held clips put the spine at a fixed place that differs from state to state, so
 * its position shows how far a blend has got. Parameters and triggers are set between runs and
 * take effect in the frames that follow. The blend tree weights are also checked directly, with no
 * figure at all.
 */
#include "platform/animation/animation_fixture.h"

namespace bay::testing {
namespace {

/// Counts a state's life on its own animator.
struct Counter : StateBehaviour {
  // Borrowed, not owned. Null means that only the counters are kept.
  std::vector<std::string>* journal = nullptr;
  int enters = 0, updates = 0, exits = 0;
  explicit Counter(std::vector<std::string>* j = nullptr) : journal(j) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override {
    ++enters;
    if (journal) journal->push_back("enter " + info.name);
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override {
    // The count is never reset, so the journal gets one update line in the object's life and a
    // second visit adds only its enter and exit.
    if (journal && updates == 0) journal->push_back("update");
    ++updates;
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override {
    ++exits;
    if (journal) journal->push_back("exit " + info.name);
  }
};

using AnimatorStateMachine = AnimationScene;

TEST_F(AnimatorStateMachine, IdleGoesToWalkAtTheExitTimeOnceTheFloatAllowsAndBlends) {
  auto c = std::make_shared<AnimatorController>();
  c->Float("Speed");
  auto& base = c->Layer("Base");
  base.State("Idle", Hold("idle", "Spine", {0, 0.2f, 0})).Tag("Calm");
  base.State("Walk", Hold("walk", "Spine", {1, 0.2f, 0}));
  // Both must hold: Speed above 0.1 and the clip passing its middle. As the clip loops, the exit
  // point comes round at 0.5, 1.5, 2.5 and so on.
  base.Transition("Idle", "Walk").Greater("Speed", 0.1f).ExitTime(0.5f).FixedDuration(0.2f);
  Animator& a = MakeFigure(c);
  Transform& spine = Bone(a, "Spine");

  Run(1.7f);  // well past one loop with the condition false
  AnimatorStateInfo idle = a.GetCurrentStateInfo(0);
  EXPECT_EQ(idle.name, "Idle");
  EXPECT_TRUE(idle.IsTag("Calm"));
  EXPECT_TRUE(idle.IsName("Base.Idle"));
  EXPECT_EQ(idle.nameHash, AnimatorStringToHash("Idle"));
  EXPECT_TRUE(idle.loop);
  EXPECT_NEAR(idle.normalizedTime, 1.7f, 0.02f);  // keeps counting past 1
  EXPECT_FLOAT_EQ(idle.length, 1);
  EXPECT_FALSE(a.IsInTransition(0));
  ASSERT_EQ(a.GetCurrentClipInfo(0).size(), 1u);
  EXPECT_EQ(a.GetCurrentClipInfo(0)[0].clip->name, "idle");

  // The time is now about 1.7, so the exit point at 1.5 is already behind and the next chance is a
  // loop later.
  a.SetFloat("Speed", 1);
  Run(0.5f);  // reaches 2.2, short of the next exit point at 2.5
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Idle");
  Run(0.4f);  // exit at 2.5, then 0.1 s of a 0.2 s blend
  ASSERT_TRUE(a.IsInTransition(0));
  EXPECT_EQ(a.GetNextStateInfo(0).name, "Walk");
  EXPECT_NEAR(a.TransitionProgress(0), 0.5f, 0.1f);
  EXPECT_EQ(a.GetNextClipInfo(0).at(0).clip->name, "walk");
  EXPECT_GT(spine.LocalPosition().x, 0.2f);
  EXPECT_LT(spine.LocalPosition().x, 0.8f);
  Run(0.2f);
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Walk");
  EXPECT_EQ(a.GetNextStateInfo(0).nameHash, 0);
  EXPECT_NEAR(spine.LocalPosition().x, 1, 1e-5f);
}

TEST_F(AnimatorStateMachine, ATriggerWaitsUntilUsedAndIsUsedOnce) {
  std::vector<std::string> journal;
  auto c = std::make_shared<AnimatorController>();
  c->Trigger("Jump");
  auto& base = c->Layer("Base");
  base.State("Idle", Hold("idle", "Spine", {0, 0.2f, 0}));
  // Half a second without looping, so the exit time of 1 below is the clip's end, 0.5 s after
  // entry.
  base.State("Jump", Hold("jump", "Spine", {0, 0.5f, 0}, 0.5f, false)).Behaviour<Counter>(&journal);
  base.Transition("Idle", "Jump").If("Jump").FixedDuration(0);
  base.Transition("Jump", "Idle").ExitTime(1).FixedDuration(0);
  Animator& a = MakeFigure(c);
  // Shares the controller but gets no trigger, so a behaviour instance or a trigger shared through
  // the controller would show up in its counts.
  Animator& other = MakeFigure(c, "Other");

  Run(0.1f);
  a.SetTrigger("Jump");
  Run(0.1f);
  EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Jump");
  a.SetTrigger("Jump");  // nothing in Jump uses it: it stays set
  // Long enough for the rest of the first jump, about 0.4 s, and the whole second one that the
  // waiting trigger starts on the return to Idle, 0.5 s more.
  Run(1.0f);
  auto* counter = a.GetBehaviour<Counter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->enters, 2);  // once per trigger, not once per frame
  EXPECT_EQ(counter->exits, 2);
  EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Idle");
  Run(1.0f);
  EXPECT_EQ(counter->enters, 2);
  // Behaviours belong to one animator; enter comes before the state's first update.
  EXPECT_NE(other.GetBehaviour<Counter>(), counter);
  EXPECT_EQ(other.GetBehaviour<Counter>()->enters, 0);
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[0], "enter Jump");
  EXPECT_EQ(journal[1], "update");
  EXPECT_EQ(journal[2], "exit Jump");
}

TEST_F(AnimatorStateMachine, AnyStateTransitionsWinAndReEntryCallsEnterAgain) {
  auto c = std::make_shared<AnimatorController>();
  c->Bool("Out").Trigger("Hit");
  auto& base = c->Layer("Base");
  base.State("Idle", Hold("idle", "Spine", {0, 0.2f, 0}));
  base.State("Hit", Hold("hit", "Spine", {0, 0.3f, 0}, 0.5f, false)).Behaviour<Counter>();
  base.State("GetOut", Hold("out", "Spine", {0, 0.4f, 0}));
  base.AnyTransition("GetOut").If("Out").NoSelf().FixedDuration(0.1f);
  // There is no NoSelf here, unlike the line above: this is what lets a second trigger restart Hit
  // while it plays.
  base.AnyTransition("Hit").If("Hit").FixedDuration(0);
  base.Transition("Hit", "Idle").ExitTime(1).FixedDuration(0.1f);
  Animator& a = MakeFigure(c);
  Run(0.1f);
  a.SetTrigger("Hit");
  Run(0.1f);
  a.SetTrigger("Hit");  // self re-entry through the any state
  Run(0.1f);
  EXPECT_EQ(a.GetBehaviour<Counter>()->enters, 2);
  EXPECT_LT(a.GetCurrentStateInfo(0).normalizedTime, 0.5f);
  a.SetBool("Out", true);
  Run(0.5f);  // a held bool does not restart the state it leads to
  EXPECT_EQ(a.GetCurrentStateInfo(0).name, "GetOut");
  // Half a second into a 1 s clip is about 0.5. Restarting whenever the bool is seen would hold
  // the time near 0.
  EXPECT_GT(a.GetCurrentStateInfo(0).normalizedTime, 0.3f);
}

TEST_F(AnimatorStateMachine, AnInterruptedBlendCarriesOnFromWhereItWas) {
  auto c = std::make_shared<AnimatorController>();
  c->Trigger("ToB").Trigger("ToC");
  auto& base = c->Layer("Base");
  base.State("A", Hold("a", "Spine", {0, 0.2f, 0}));
  base.State("B", Hold("b", "Spine", {1, 0.2f, 0}));
  base.State("C", Hold("c", "Spine", {2, 0.2f, 0}));
  // Lets the other transition out of A cut in while this blend runs; ToC then leads from the
  // half-blended pose to C.
  base.Transition("A", "B").If("ToB").FixedDuration(0.4f).Interruption(InterruptionSource::Source);
  base.Transition("A", "C").If("ToC").FixedDuration(0.4f);
  Animator& a = MakeFigure(c);
  Transform& spine = Bone(a, "Spine");
  Run(0.1f);
  a.SetTrigger("ToB");
  Run(0.2f);
  float halfway = spine.LocalPosition().x;
  EXPECT_NEAR(halfway, 0.5f, 0.1f);
  a.SetTrigger("ToC");
  // Three frames are only 0.05 s of the 0.4 s blend to C. Snapping to A, B or C would put x at 0,
  // 1 or 2, well outside the margin around a start near 0.5.
  Run(3.0f / 60);
  EXPECT_NEAR(spine.LocalPosition().x, halfway, 0.15f);  // no jump to either end
  EXPECT_EQ(a.GetNextStateInfo(0).name, "C");
  Run(0.5f);
  EXPECT_EQ(a.GetCurrentStateInfo(0).name, "C");
  EXPECT_NEAR(spine.LocalPosition().x, 2, 1e-5f);
}

TEST_F(AnimatorStateMachine, PlayCrossFadeControllerSwapAndParameters) {
  auto c = std::make_shared<AnimatorController>();
  c->Float("Forward").Int("Phone", 2).Bool("Open", true);
  auto& base = c->Layer("Base");
  base.State("Idle", Hold("idle", "Spine", {0, 0.2f, 0}));
  base.State("Run", Hold("run", "Spine", {2, 0.2f, 0})).SpeedParameter("Forward");
  Animator& a = MakeFigure(c);
  EXPECT_EQ(a.GetInt("Phone"), 2);
  EXPECT_TRUE(a.GetBool("Open"));
  Run(0.1f);

  a.SetFloat("Forward", 2);
  // The third argument is the start point in clip lengths: 0.25 plus 0.5 s at double speed gives
  // the 1.25 below.
  a.Play("Run", 0, 0.25f);
  Run(0.5f);
  EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Run");
  EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 1.25f, 0.02f);  // speed 1 times parameter 2
  a.Play("Run");                                                       // already playing, no time given: carries on
  Run(0.1f);
  EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 1.45f, 0.02f);

  a.CrossFadeInFixedTime("Idle", 0.3f);
  Run(0.15f);
  EXPECT_TRUE(a.IsInTransition(0));
  EXPECT_NEAR(Bone(a, "Spine").LocalPosition().x, 1.0f, 0.1f);
  Run(0.2f);
  EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Idle");

  // Damped floats approach the target without overshooting it.
  float last = a.GetFloat("Forward");
  for (int i = 0; i < 30; ++i) {
    // No frame runs in this loop: the time step is passed in, so each call damps by itself. Thirty
    // steps make 0.5 s, five times the damping time, enough to bring 2 below 0.1.
    a.SetFloat("Forward", 0, 0.1f, 1.0f / 60);
    EXPECT_LE(a.GetFloat("Forward"), last);
    last = a.GetFloat("Forward");
  }
  EXPECT_LT(last, 0.1f);
  EXPECT_GE(last, 0);

  auto swap = std::make_shared<AnimatorController>();
  swap.get()->Float("Walk").Layer("Only").State("Lean", Hold("lean", "Spine", {0, 0.2f, 1}));
  // The figure keeps its bones but takes the new controller's parameters and states, so Forward is
  // gone and the only state plays without being asked for.
  a.SetController(swap);
  Run(0.1f);
  EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Lean");
  EXPECT_FALSE(a.HasParameter("Forward"));
  EXPECT_NEAR(Bone(a, "Spine").LocalPosition().z, 1, 1e-5f);
}

TEST_F(AnimatorStateMachine, ABoneThePlayingClipLeavesOutTakesItsBindPoseOnTheBaseLayer) {
  // "Walk" bends the knee; "Idle" keys only the spine, as a standing clip that leaves the legs alone does.
  auto c = std::make_shared<AnimatorController>();
  c->Float("Speed");
  auto& base = c->Layer("Base");
  const Quat bent = QuatFromEuler({60, 0, 0});
  base.State("Move", BlendTree::Simple1D("Speed", {{Hold("idle", "Spine", {0, 0.2f, 0}), 0},
                                                   {HoldRotation("walk", {"LeftLowerLeg"}, bent), 1}}));
  Animator& a = MakeFigure(c);
  Transform& knee = Bone(a, "LeftLowerLeg");
  const Quat bind = knee.LocalRotation();
  a.SetFloat("Speed", 1);
  Run(0.5f);
  EXPECT_GT(glm::dot(knee.LocalRotation(), bent), 0.9999f);
  // Half way the knee is half bent, not bent all the way by the only clip that keys it.
  a.SetFloat("Speed", 0.5f);
  Run(0.1f);
  // The idle clip has no key for the knee, so its half share counts as the bind pose: half of 60
  // degrees is 30.
  EXPECT_NEAR(glm::degrees(glm::angle(Inverse(bind) * knee.LocalRotation())), 30, 0.5f);
  // Standing, the knee is straight again rather than left as the walk bent it.
  a.SetFloat("Speed", 0);
  Run(0.1f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // ignored.
  EXPECT_GT(std::fabs(glm::dot(knee.LocalRotation(), bind)), 0.9999f);
}

TEST_F(AnimatorStateMachine, BlendTreeWeightsFollowTheirParameters) {
  auto clip = std::make_shared<ClipData>();
  BlendTree line = BlendTree::Simple1D("x", {{clip, 0}, {clip, 0.5f}, {clip, 1}});
  BlendTree plane = BlendTree::Freeform2D("x", "y", {{clip, {0, 0}}, {clip, {0, 1}}, {clip, {1, 0}}, {clip, {-1, 0}}});
  struct Case {
    const BlendTree* tree;
    float x, y;
    std::vector<float> expected;
  };
  // For the line, 0.25 lies midway between the thresholds 0 and 0.5 and gives a half to each; -1
  // and 5 fall outside and go wholly to the end child; NaN gives the first child. On the plane, a
  // point on a child's own position gives that child the full weight.
  const Case cases[] = {
      {&line, -1, 0, {1, 0, 0}},    {&line, 0.25f, 0, {0.5f, 0.5f, 0}}, {&line, 0.75f, 0, {0, 0.5f, 0.5f}},
      {&line, 5, 0, {0, 0, 1}},     {&plane, 0, 0, {1, 0, 0, 0}},       {&plane, 0, 1, {0, 1, 0, 0}},
      {&plane, 1, 0, {0, 0, 1, 0}}, {&line, NAN, 0, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<float> w;
    c.tree->Weights(c.x, c.y, w);
    ASSERT_EQ(w.size(), c.expected.size());
    for (size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], c.expected[i], 1e-5f) << c.x << "," << c.y << " #" << i;
  }
  std::vector<float> w;
  plane.Weights(0.5f, 0.5f, w);  // between three children: all weights sum to one
  float sum = 0;
  for (float v : w) sum += v;
  EXPECT_NEAR(sum, 1, 1e-5f);
  EXPECT_NEAR(w[3], 0, 1e-5f);
}

}  // namespace
}  // namespace bay::testing
