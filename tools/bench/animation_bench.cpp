/*
 * Measures the median time of an engine frame in a scene of 100 animated figures. One skeleton
 * definition names both the clip tracks and the figures' bones, so the two match. The clips go
 * into one controller that the figures share, and the scene callback builds the figures when the
 * scene is loaded.
 */
#include "bench.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/skeleton.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {
namespace {

constexpr int kFigures = 100;
constexpr int kBones = 24;  ///< A spine of three, a head, and five-bone limbs.

SkeletonDef BenchSkeleton() {
  SkeletonDef d;
  d.bones.push_back({"Hips", -1, {0, 1, 0}, kQuatIdentity});
  const char* names[] = {"Spine", "Chest", "Neck", "Head"};
  // Each bone's parent is the one pushed just before it: Spine is bone 1 under 0, Head bone 4
  // under 3.
  for (int i = 0; i < 4; ++i) d.bones.push_back({names[i], i, {0, 0.2f, 0}, kQuatIdentity});
  for (int limb = 0; limb < 4; ++limb) {
    int parent = limb < 2 ? 0 : 2;
    // Five bones exist already and 4 x 5 more would make 25, so the cap leaves the last limb only
    // four.
    for (int j = 0; j < 5 && static_cast<int>(d.bones.size()) < kBones; ++j) {
      d.bones.push_back(
          {"Limb" + std::to_string(limb) + "_" + std::to_string(j), parent, {0.1f, -0.2f, 0}, kQuatIdentity});
      parent = static_cast<int>(d.bones.size()) - 1;
    }
  }
  return d;
}

std::shared_ptr<ClipData> Cycle(const SkeletonDef& skeleton, const char* name, float amplitude, float stride) {
  auto c = std::make_shared<ClipData>();
  c->name = name;
  c->length = 1;
  c->loop = true;
  c->rootMotion = true;
  for (const BoneDef& b : skeleton.bones) {
    BoneTrack t{b.name, {}, {}, {}};
    // Nine keys include both ends; the sine returns to zero at time 1, so the rotation loops
    // without a jump.
    for (int k = 0; k <= 8; ++k) {
      float time = k / 8.0f;
      t.rotation.push_back({time, AngleAxis(amplitude * std::sin(time * 2 * kPi), kVec3Right)});
      // This compares addresses, so `b` must stay a reference for the root to get its forward
      // travel.
      if (&b == &skeleton.bones.front()) t.position.push_back({time, {0, 1, stride * time}});
    }
    c->bones.push_back(std::move(t));
  }
  return c;
}

/// Figures walking through a two-clip blend tree with an override layer on one arm, the base layer in a blend.
BenchWorkload animators("animators", {"animators_ms"}, [](BenchReport& report) {
  Engine engine;
  Animation animation;
  engine.AddModule(&animation);
  SkeletonDef skeleton = BenchSkeleton();
  auto c = std::make_shared<AnimatorController>();
  c->Float("Forward");
  c->Layer("Base").State("Move", BlendTree::Simple1D("Forward", {{Cycle(skeleton, "walk", 20, 1.5f), 0},
                                                                 {Cycle(skeleton, "run", 40, 4), 1}}));
  c->Layer("Arm").Mask({"Limb2_0"}).Weight(0.5f).State("Wave", Cycle(skeleton, "wave", 60, 0));
  SceneManager::Register("BenchAnimators", [&](Scene&) {
    for (int i = 0; i < kFigures; ++i) {
      SceneObject& o = SceneObject::Create("figure");
      BuildSkeleton(skeleton, o);
      Animator& a = o.Add<Animator>();
      a.applyRootMotion = true;
      a.SetController(c);
      // Spreads the blend from 0 to 0.9: figure 5 gets 0.5, between walk at 0 and run at 1.
      a.SetFloat("Forward", (i % 10) / 10.0f);
    }
  });
  engine.LoadSceneNow("BenchAnimators", false);
  engine.Frame(0.016f);
  report.Figure("animators_ms", MedianMs(200, 20, [&] { engine.Frame(0.016f); }));
  engine.Shutdown();
});

}  // namespace
}  // namespace bay
