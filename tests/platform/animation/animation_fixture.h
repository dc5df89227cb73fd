#pragma once
// A scene with the animation module, a small humanoid skeleton and helpers to write clips briefly.

#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/skeleton.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay::testing {

/// Hips one metre up, a spine and head, two legs of 0.45 + 0.45 m and two arms of 0.3 + 0.3 m.
inline SkeletonDef Figure() {
  SkeletonDef d;
  d.name = "Figure";
  auto bone = [&](const char* name, int parent, Vec3 p) { d.bones.push_back({name, parent, p, kQuatIdentity}); };
  bone("Hips", -1, {0, 1, 0});
  bone("Spine", 0, {0, 0.2f, 0});
  bone("Head", 1, {0, 0.4f, 0});
  bone("LeftUpperLeg", 0, {-0.1f, 0, 0});
  bone("LeftLowerLeg", 3, {0, -0.45f, 0});
  bone("LeftFoot", 4, {0, -0.45f, 0});
  bone("RightUpperLeg", 0, {0.1f, 0, 0});
  bone("RightLowerLeg", 6, {0, -0.45f, 0});
  bone("RightFoot", 7, {0, -0.45f, 0});
  bone("LeftUpperArm", 1, {-0.2f, 0.35f, 0});
  bone("LeftLowerArm", 9, {-0.3f, 0, 0});
  bone("LeftHand", 10, {-0.3f, 0, 0});
  bone("RightUpperArm", 1, {0.2f, 0.35f, 0});
  bone("RightLowerArm", 12, {0.3f, 0, 0});
  bone("RightHand", 13, {0.3f, 0, 0});
  return d;
}

/// A clip holding one bone's local position (or rotation) constant, for telling states apart.
inline std::shared_ptr<ClipData> Hold(const char* name, const char* bone, Vec3 position, float length = 1,
                                      bool loop = true) {
  auto c = std::make_shared<ClipData>();
  c->name = name;
  c->length = length;
  c->loop = loop;
  c->bones.push_back({bone, {{0, position}, {length, position}}, {}, {}});
  return c;
}

inline std::shared_ptr<ClipData> HoldRotation(const char* name, std::vector<std::string> bones, Quat rotation) {
  auto c = std::make_shared<ClipData>();
  c->name = name;
  c->loop = true;
  for (auto& b : bones) c->bones.push_back({b, {}, {{0, rotation}, {1, rotation}}, {}});
  return c;
}

class AnimationScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    SceneManager::Register("AnimationTest", [](Scene&) {});
    engine.AddModule(&animation);
    engine.LoadSceneNow("AnimationTest", false);
  }
  void TearDown() override { engine.Shutdown(); }

  /// An object with the figure's bones under it and an animator playing `controller`.
  Animator& MakeFigure(std::shared_ptr<AnimatorController> controller, const char* name = "Figure") {
    SceneObject& o = SceneObject::Create(name);
    skeleton = BuildSkeleton(Figure(), o);
    Animator& a = o.Add<Animator>();
    a.SetController(std::move(controller));
    return a;
  }
  Transform& Bone(Animator& a, const char* name) { return *FindBone(a.Owner().transform, name); }

  /// Runs frames of `step` seconds until `seconds` have passed.
  void Run(float seconds, float step = 1.0f / 60) {
    int frames = RoundToInt(seconds / step);
    for (int i = 0; i < frames; ++i) engine.Frame(step);
  }

  Animation animation;
  Engine engine;
  Skeleton skeleton;
};

}  // namespace bay::testing
