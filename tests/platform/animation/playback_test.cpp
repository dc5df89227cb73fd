/*
 * Plays small hand-written clips on the test figure and checks what the animator does with events,
 * poses, layers, float tracks and human bones. Most tests build a controller, hand it to
 * MakeFigure, step the engine with Run and then read bones or state time. Clips often move one
 * value linearly, so a bone's position tells how far the clip has played. Handlers and log
 * listeners capture test locals by reference, so the order in which they are bound, removed or
 * destroyed matters.
 */
#include "platform/animation/animated_property.h"
#include "platform/animation/animation_fixture.h"
#include "platform/core/log.h"
#include "support/log_guard.h"

namespace bay::testing {
namespace {

using AnimatorPlayback = AnimationScene;

// A controller with one layer and one state, so the clip plays from the start with no transition.
// It shares ownership of the clip and becomes the only owner if the caller lets go.
std::shared_ptr<AnimatorController> OneState(std::shared_ptr<const ClipData> clip) {
  auto c = std::make_shared<AnimatorController>();
  c->Layer("Base").State("Play", std::move(clip));
  return c;
}

TEST_F(AnimatorPlayback, ClipEventsFireOncePerPassAtTheirTimeEvenWithLongSteps) {
  struct Case {
    float length, eventTime, step;
    bool loop;
    int frames;
    int expected;
  };
  const Case cases[] = {
      {1, 0.5f, 0.3f, true, 34, 10},      // events at 0.5 ... 9.5 within 10.2 s
      {0.25f, 0.1f, 0.3f, true, 10, 12},  // several passes in one step: 0.1 + 0.25k <= 3.0
      {1, 0, 0.1f, true, 25, 3},          // the start counts on entry, then 1.0 and 2.0
      {1, 1, 0.3f, false, 20, 1},         // a clip that does not loop ends once
  };
  for (const Case& k : cases) {
    // The spine is held at its bind position; the clip matters only for its length and its event.
    auto clip = Hold("e", "Spine", {0, 0.2f, 0}, k.length, k.loop);
    clip->events.push_back({k.eventTime, "Step", "left", 0.5f, 3});
    Animator& a = MakeFigure(OneState(clip));
    std::vector<float> at;
    a.BindEvent("Step", [&](const ClipEvent& e) {
      EXPECT_EQ(e.stringParameter, "left");
      EXPECT_EQ(e.intParameter, 3);
      // The normalized time goes on counting whole loops, so multiplied by the length it gives
      // seconds since the state began, not the place within one pass.
      at.push_back(a.GetCurrentStateInfo(0).normalizedTime * k.length);
    });
    Run(k.step * k.frames, k.step);
    EXPECT_EQ(static_cast<int>(at.size()), k.expected) << "length " << k.length << " event " << k.eventTime;
    // Each call comes in the frame that passes it: no earlier, and less than one step late.
    if (k.loop && k.length >= k.step)
      for (size_t i = 0; i < at.size(); ++i) {
        // For length 1, event 0.5 and step 0.3, the third event is due at 2.5 and arrives in the
        // frame that ends at 2.7, inside the range 2.5 to 2.8.
        float due = k.eventTime + static_cast<float>(i) * k.length;
        EXPECT_GE(at[i] + 1e-4f, due);
        EXPECT_LT(at[i], due + k.step + 1e-4f);
      }
    // The figure goes before the next case because its handler refers to this iteration's locals.
    SceneObject::DestroyImmediate(a.Owner());
  }
}

TEST_F(AnimatorPlayback, EventHandlersBoundWithAnOwnerStopWithIt) {
  struct Listener : Component {
    int calls = 0;
  };
  auto clip = Hold("e", "Spine", {0, 0.2f, 0}, 0.5f, true);
  clip->events.push_back({0.25f, "ClimbStart"});
  Animator& a = MakeFigure(OneState(clip));
  SceneObject& other = SceneObject::Create("listener");
  Listener& l = other.Add<Listener>();
  // The third argument names the owner whose life bounds the binding; the handler itself holds
  // only a bare reference to it.
  a.BindEvent(
      "ClimbStart", [&l] { ++l.calls; }, &l);
  // One second of a half-second loop passes the event at 0.25 and 0.75.
  Run(1.0f);
  EXPECT_EQ(l.calls, 2);
  SceneObject::DestroyImmediate(other);
  std::vector<std::string> warnings;
  int listener = Log::AddListener([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });
  Run(1.0f);  // a destroyed owner's handler is never called, and the event is reported unheard once
  Log::RemoveListener(listener);
  // The event passes twice more in this second, yet warns only once.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("ClimbStart"), std::string::npos);
}

TEST_F(AnimatorPlayback, HandlersMaySwapTheControllerOrDestroyFiguresMidPass) {
  auto clip = Hold("e", "Spine", {0, 0.2f, 0}, 0.5f, true);
  // Both events share one time, so one frame delivers them together and "After" comes when "Swap"
  // has already replaced the controller.
  clip->events.push_back({0.1f, "Swap"});
  clip->events.push_back({0.1f, "After"});
  Animator& a = MakeFigure(OneState(clip));
  clip.reset();  // the animator's controller holds the only reference to the clip
  int after = 0;
  // Replacing the controller drops the last owner of the clip whose events are still being
  // delivered.
  a.BindEvent("Swap", [&] { a.SetController(OneState(Hold("next", "Spine", {3, 0.2f, 0}))); });
  a.BindEvent("After", [&] { ++after; });
  Run(0.2f);
  EXPECT_EQ(after, 1);
  Run(0.1f);
  // The new clip puts the spine at x = 3, which the old one never did, and has no events of its
  // own.
  EXPECT_NEAR(Bone(a, "Spine").LocalPosition().x, 3, 1e-5f);

  auto doom = Hold("d", "Spine", {0, 0.2f, 0});
  doom->events.push_back({0.05f, "Die"});
  Animator& first = MakeFigure(OneState(doom), "First");
  Animator& second = MakeFigure(OneState(Hold("s", "Spine", {0, 0.2f, 0})), "Second");
  // The handler removes both the other figure and the one whose event is being delivered, in the
  // middle of a frame.
  first.BindEvent("Die", [&] {
    SceneObject::DestroyImmediate(second.Owner());
    SceneObject::DestroyImmediate(first.Owner());
  });
  Run(0.2f);
  EXPECT_EQ(SceneObject::Find("First"), nullptr);
  EXPECT_EQ(SceneObject::Find("Second"), nullptr);
}

TEST_F(AnimatorPlayback, ANonFiniteKeyIsRefusedOnceAndLeavesTheRestPlaying) {
  AllowLoggedErrors allow;  // the refused key is reported
  auto clip = Hold("bad", "Spine", {0, 0.2f, 0});
  // Only the second spine key is bad, and only in x; the head track added next is sound and must
  // play on.
  clip->bones[0].position[1].value.x = NAN;
  clip->bones.push_back({"Head", {{0, {0, 0.4f, 0}}, {1, {0, 0.6f, 0}}}, {}, {}});
  Animator& a = MakeFigure(OneState(clip));
  std::vector<std::string> errors;
  int listener = Log::AddListener([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error) errors.emplace_back(m);
  });
  Run(0.5f);
  Log::RemoveListener(listener);
  // The expected place is both the first key's value and the figure's bind position.
  EXPECT_EQ(Bone(a, "Spine").LocalPosition(), Vec3(0, 0.2f, 0));
  // Halfway through the one-second clip the head is halfway from 0.4 to 0.6.
  EXPECT_NEAR(Bone(a, "Head").LocalPosition().y, 0.5f, 0.02f);
  // The clip played for some thirty frames, but the bad key is reported once, not per frame.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Spine"), std::string::npos);
}

TEST_F(AnimatorPlayback, CopiesOfATemplateDriveTheirOwnBonesAndCanPlayBackwards) {
  auto clip = std::make_shared<ClipData>();
  clip->length = 1;
  // The spine's x runs from 0 to 1 in one second, so x reads directly as clip time.
  clip->bones.push_back({"Spine", {{0, {0, 0.2f, 0}}, {1, {1, 0.2f, 0}}}, {}, {}});
  SceneObject& npc = SceneObject::CreateTemplate("Npc");
  BuildSkeleton(Figure(), npc);
  npc.Add<Animator>().SetController(OneState(clip));
  SceneObject& first = Instantiate(npc);
  SceneObject& second = Instantiate(npc);
  Run(0.5f);
  EXPECT_NEAR(FindBone(first.transform, "Spine")->LocalPosition().x, 0.5f, 0.02f);
  EXPECT_NEAR(FindBone(second.transform, "Spine")->LocalPosition().x, 0.5f, 0.02f);
  EXPECT_EQ(FindBone(npc.transform, "Spine")->LocalPosition().x, 0);  // templates never run

  // Speed belongs to each copy: from 0.5, a quarter second takes the first on to 0.75 and the
  // second back to 0.25.
  second.Get<Animator>()->speed = -1;
  Run(0.25f);
  EXPECT_NEAR(FindBone(first.transform, "Spine")->LocalPosition().x, 0.75f, 0.02f);
  EXPECT_NEAR(FindBone(second.transform, "Spine")->LocalPosition().x, 0.25f, 0.02f);
  Run(1.0f);  // a clip that does not loop stops at its start going backwards
  EXPECT_NEAR(FindBone(second.transform, "Spine")->LocalPosition().x, 0, 1e-5f);
}

TEST_F(AnimatorPlayback, ADisabledAnimatorFreezesItsPoseAndStateAndRebindResetsIt) {
  auto c = std::make_shared<AnimatorController>();
  c->Float("Speed");
  auto clip = std::make_shared<ClipData>();
  clip->length = 1;
  clip->loop = true;
  clip->bones.push_back({"Spine", {{0, {0, 0.2f, 0}}, {1, {1, 0.2f, 0}}}, {}, {}});
  c->Layer("Base").State("Sway", clip);
  // No transition uses "Speed"; it is there to show what happens to parameter values.
  Animator& a = MakeFigure(c);
  Transform& spine = Bone(a, "Spine");
  Run(0.3f);
  a.SetFloat("Speed", 4);
  Vec3 pose = spine.LocalPosition();
  float time = a.GetCurrentStateInfo(0).normalizedTime;
  EXPECT_GT(pose.x, 0.2f);

  a.SetEnabled(false);
  a.SetFloat("Speed", 7);  // writes to a disabled animator are kept and harmless
  Run(0.5f);
  EXPECT_EQ(spine.LocalPosition(), pose);
  EXPECT_EQ(a.GetCurrentStateInfo(0).normalizedTime, time);

  a.SetEnabled(true);
  Run(0.1f);
  // Playback resumes where it stopped: 0.1 s further, with the 0.5 s spent disabled not counted.
  EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, time + 0.1f, 0.02f);
  EXPECT_EQ(a.GetFloat("Speed"), 7);

  // The pose is checked before another frame runs, so Rebind itself must restore it. It also
  // returns "Speed" from 7 to its default 0 and starts the state over.
  a.Rebind();
  EXPECT_NEAR(spine.LocalPosition().x, 0, 1e-6f);  // the bind pose
  EXPECT_EQ(a.GetFloat("Speed"), 0);
  Run(0.1f);
  EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.1f, 0.02f);
}

TEST_F(AnimatorPlayback, AMaskedOverrideLayerMovesOnlyTheArms) {
  Quat down = AngleAxis(80, kVec3Forward), up = AngleAxis(-30, kVec3Forward);
  auto c = std::make_shared<AnimatorController>();
  c->Layer("Base").State(
      "Pose",
      HoldRotation("all", {"Spine", "LeftUpperArm", "LeftLowerArm", "RightUpperArm", "LeftUpperLeg", "RightUpperLeg"},
                   down));
  // The mask names only the upper arms, but the raise clip also has tracks for the spine and the
  // left thigh, which must have no effect. The lower arm is covered as a child of a masked bone.
  c->Layer("Arms")
      .Mask({"LeftUpperArm", "RightUpperArm"})
      .State("Raise",
             HoldRotation("raise", {"Spine", "LeftUpperArm", "LeftLowerArm", "RightUpperArm", "LeftUpperLeg"}, up));
  // Starts at weight 0, so the first checks see the other two layers alone.
  c->Layer("Nod").Additive().Weight(0).State("Nod", HoldRotation("nod", {"Spine"}, AngleAxis(10, kVec3Right)));
  Animator& a = MakeFigure(c);
  Run(0.1f);
  auto near = [](const Quat& q, const Quat& r) { return Angle(q, r) < 0.01f; };
  EXPECT_TRUE(near(Bone(a, "LeftUpperArm").LocalRotation(), up));
  EXPECT_TRUE(near(Bone(a, "RightUpperArm").LocalRotation(), up));
  EXPECT_TRUE(near(Bone(a, "LeftLowerArm").LocalRotation(), up));  // below a masked bone
  EXPECT_TRUE(near(Bone(a, "Spine").LocalRotation(), down));
  EXPECT_TRUE(near(Bone(a, "LeftUpperLeg").LocalRotation(), down));
  EXPECT_TRUE(near(Bone(a, "RightUpperLeg").LocalRotation(), down));

  // Layers are numbered in the order they were added: 1 is "Arms", 2 is "Nod".
  a.SetLayerWeight(1, 0.5f);
  a.SetLayerWeight(2, 1);
  Run(0.1f);
  // The two poses are 80 and -30 degrees about the same axis, 110 apart, so half weight leaves the
  // arm 55 from the base pose.
  EXPECT_NEAR(Angle(Bone(a, "LeftUpperArm").LocalRotation(), down), 55, 0.1f);
  EXPECT_NEAR(Angle(Bone(a, "Spine").LocalRotation(), down), 10, 0.1f);  // the additive nod on top
}

/// A UI element owned elsewhere: exposes its alpha to animators.
struct Fader : Component, AnimatedProperty {
  float alpha = 0;
  // The getter and setter ignore the name, so this check alone limits access to "alpha".
  bool HasAnimatedProperty(std::string_view p) const override { return p == "alpha"; }
  float GetAnimatedProperty(std::string_view) const override { return alpha; }
  void SetAnimatedProperty(std::string_view, float v) override { alpha = v; }
};

TEST_F(AnimatorPlayback, FloatTracksDriveUiPropertiesOnRealTimeAtTimeScaleZero) {
  SceneObject& panel = SceneObject::Create("Panel");
  float fill = -1;
  auto clip = std::make_shared<ClipData>();
  clip->length = 0.5f;
  // The three tracks reach their targets by different routes: a component on the child "Image",
  // that child's transform, and, with an empty path, a callback bound on the animator.
  clip->floats.push_back({"Image", "alpha", {{0, 0}, {0.5f, 1}}});
  clip->floats.push_back({"Image", "localScale.x", {{0, 2}, {0.5f, 1}}});
  clip->floats.push_back({"", "fill", {{0, 0}, {0.5f, 0.5f}}});
  auto c = std::make_shared<AnimatorController>();
  c->Bool("Open");
  auto& base = c->Layer("Base");
  base.State("Closed", nullptr);
  base.State("Open", clip);
  // With no blend time, the values read later are those of the open clip alone.
  base.Transition("Closed", "Open").If("Open").FixedDuration(0);
  Animator& a = panel.Add<Animator>();
  a.updateMode = AnimatorUpdateMode::UnscaledTime;
  a.SetController(c);
  a.SetBool("Open", false);
  // The element and the binding come after the controller, as when another part builds them.
  SceneObject& image = SceneObject::Create("Image", &panel);
  Fader& fader = image.Add<Fader>();
  a.BindProperty("", "fill", [&](float v) { fill = v; });
  Time::SetScale(0);
  Run(0.1f);
  a.SetBool("Open", true);
  // Half of the 0.5 s clip: alpha is halfway from 0 to 1, the scale from 2 to 1, and the fill from
  // 0 to 0.5.
  Run(0.25f);
  EXPECT_NEAR(fader.alpha, 0.5f, 0.05f);
  EXPECT_NEAR(image.transform.LocalScale().x, 1.5f, 0.05f);
  EXPECT_NEAR(fill, 0.25f, 0.03f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(fader.alpha, 1);  // a clip that does not loop holds its end
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).length, 0.5f);
  Time::SetScale(1);
}

TEST_F(AnimatorPlayback, HumanBonesComeFromNamesOrTheAvatarAndFollowReparenting) {
  auto avatar = std::make_shared<SkeletonDef>(Figure());
  // Index 2 is the head in Figure(). Under its new name only the avatar's human entry can identify
  // it, while the left foot has no entry and is found by its bone name.
  avatar->bones[2].name = "head_bone";
  avatar->human.push_back({HumanBone::Head, "head_bone"});
  SceneObject& o = SceneObject::Create("Rider");
  BuildSkeleton(*avatar, o);
  Animator& a = o.Add<Animator>();
  a.avatar = avatar;
  a.SetController(OneState(Hold("sit", "Hips", {0, 0.5f, 0})));
  ASSERT_NE(a.GetBoneTransform(HumanBone::Head), nullptr);
  EXPECT_EQ(a.GetBoneTransform(HumanBone::Head)->Owner().name, "head_bone");
  EXPECT_EQ(a.GetBoneTransform(HumanBone::LeftFoot)->Owner().name, "LeftFoot");
  // The figure has no toe bone and the avatar lists none, so the answer is null.
  EXPECT_EQ(a.GetBoneTransform(HumanBone::LeftToes), nullptr);

  // Hips moved into a vehicle keep their world pose and stay driven by reference.
  SceneObject& seat = SceneObject::Create("Seat");
  seat.transform.SetPosition({5, 0, 0});
  // Taken before the move, since Bone searches from the animator's own object, which the hips are
  // about to leave.
  Transform& hips = Bone(a, "Hips");
  Vec3 world = hips.Position();
  hips.SetParent(&seat.transform, true);
  EXPECT_NEAR(Distance(hips.Position(), world), 0, 1e-5f);
  Run(0.1f);
  // The clip still writes the local position, now relative to the seat.
  EXPECT_NEAR(hips.LocalPosition().y, 0.5f, 1e-5f);
  EXPECT_EQ(a.GetBoneTransform(HumanBone::Hips), &hips);
}

}  // namespace
}  // namespace bay::testing
