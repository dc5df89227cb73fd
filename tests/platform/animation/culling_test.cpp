#include <cmath>
#include <functional>

#include "platform/animation/animation_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace bay::testing {
namespace {

constexpr float kSwing = 60;  ///< Degrees per second the left thigh turns in the swing clip.
constexpr float kStride = 1;  ///< m/s of root motion in the swing clip.

/// Two seconds, not looping: the left thigh turns at a steady `kSwing` and the hips travel forward at `kStride`.
std::shared_ptr<AnimatorController> Swinging() {
  auto clip = std::make_shared<ClipData>();
  clip->name = "swing";
  clip->length = 2;
  clip->loop = false;
  clip->rootMotion = true;
  clip->rootBone = "Hips";
  clip->bones.push_back({"Hips", {{0, {0, 1, 0}}, {2, {0, 1, 2 * kStride}}}, {}, {}});
  const Quat one = AngleAxis(kSwing, kVec3Right), two = AngleAxis(2 * kSwing, kVec3Right);
  clip->bones.push_back({"LeftUpperLeg", {}, {{0, kQuatIdentity}, {1, one}, {2, two}}, {}});
  auto c = std::make_shared<AnimatorController>();
  c->Layer("Base").State("Swing", clip);
  return c;
}

float Degrees(const Quat& q) { return 2 * std::acos(std::min(1.0f, std::fabs(q.w))) * kRad2Deg; }

/// Turns its object half round in the late callbacks, as a camera following the hero does on a fast turn.
struct TurnAround : Component {
  void OnLateFrame() { GetTransform().SetRotation(AngleAxis(180, kVec3Up)); }
};

/// Runs `look` as drawing begins, after every module before it.
struct AtDraw : EngineModule {
  std::function<void()> look;
  void OnRender() override {
    if (look) look();
  }
};

/// A camera at the origin looking along +z, and figures with a skin over their bones so the module can judge them.
class Culling : public AnimationScene {
 protected:
  void SetUp() override {
    AnimationScene::SetUp();
    SceneObject& eye = SceneObject::Create("Eye");
    camera = &eye.Add<Camera>();
    camera->farClip = 500;
  }

  Animator& Body(AnimatorCullingMode mode, const Vec3& at) {
    Animator& a = MakeFigure(Swinging());
    a.cullingMode = mode;
    a.applyRootMotion = true;
    a.Owner().transform.SetPosition(at);
    auto& skin = a.Owner().Add<SkinnedMeshRenderer>();
    MeshData one;
    one.positions = {Vec3(0)};
    one.indices = {0, 0, 0};
    skin.mesh = Mesh::Create(one);
    for (const Ref<SceneObject>& bone : skeleton.bones) skin.bones.push_back(bone);
    return a;
  }

  float Thigh(Animator& a) { return Degrees(Bone(a, "LeftUpperLeg").LocalRotation()); }
  float StateTime(Animator& a) { return a.GetCurrentStateInfo(0).normalizedTime * 2; }

  Camera* camera = nullptr;
  AtDraw atDraw;
};

TEST_F(Culling, OutOfViewEachModeKeepsOrAdvancesWhatItShouldAndIsPosedAtOnceWhenSeen) {
  struct Case {
    AnimatorCullingMode mode;
    bool posedUnseen;   // the thigh follows the clip while out of view
    bool playsUnseen;   // the state's time and the root motion go on
  };
  const Case cases[] = {
      {AnimatorCullingMode::AlwaysAnimate, true, true},
      {AnimatorCullingMode::CullUpdateTransforms, false, true},
      {AnimatorCullingMode::CullCompletely, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Animator& a = Body(c.mode, {0, 0, -10});  // behind the camera
    Run(0.25f);
    // Enabled out of view, it is still posed once: no body waits in its bind pose.
    const float first = Thigh(a);
    EXPECT_GT(first, 0.5f);
    Run(0.5f);
    const float z = a.Owner().transform.Position().z;
    if (c.posedUnseen) {
      EXPECT_NEAR(Thigh(a), kSwing * 0.75f, 2);
    } else {
      EXPECT_NEAR(Thigh(a), first, 1e-3f);
    }
    EXPECT_NEAR(StateTime(a), c.playsUnseen ? 0.75f : first / kSwing, 0.05f);
    EXPECT_NEAR(z, c.playsUnseen ? -10 + 0.75f * kStride : -10 + first / kSwing * kStride, 0.05f);

    // Turned to face it, the camera sees it on the very next frame in its current pose.
    camera->GetTransform().SetRotation(AngleAxis(180, kVec3Up));
    engine.Frame(1.0f / 60);
    EXPECT_NEAR(Thigh(a), kSwing * StateTime(a), 1.5f);
    EXPECT_TRUE(a.PoseIsCurrent());
    camera->GetTransform().SetRotation(kQuatIdentity);
    SceneObject::Destroy(a.Owner());
    engine.Frame(1.0f / 60);
  }
}

// The camera turns after the animators have played: a body behind it, left unposed, is in view when drawing
// begins, and is drawn in his current pose, not the one he had when he went out of view. One out of view either
// way is still left as he was.
TEST_F(Culling, ABodyTurnedIntoViewAfterTheAnimatorsPlayedIsDrawnInItsCurrentPose) {
  Animator& behind = Body(AnimatorCullingMode::CullUpdateTransforms, {0, 0, -10});
  Animator& aside = Body(AnimatorCullingMode::CullUpdateTransforms, {60, 0, 0});
  Run(0.5f);
  ASSERT_FALSE(behind.PoseIsCurrent());
  ASSERT_FALSE(aside.PoseIsCurrent());
  const float asideBefore = Thigh(aside);
  camera->Owner().Add<TurnAround>();
  float drawn = -1, due = 0;
  atDraw.look = [&] {
    drawn = Thigh(behind);
    due = kSwing * StateTime(behind);
  };
  engine.AddModule(&atDraw);
  engine.Frame(1.0f / 60);
  EXPECT_NEAR(drawn, due, 1.5f);
  EXPECT_TRUE(behind.PoseIsCurrent());
  EXPECT_FALSE(aside.PoseIsCurrent());
  EXPECT_NEAR(Thigh(aside), asideBefore, 1e-3f);
}

TEST_F(Culling, ACameraThatDoesNotDrawTheBodysLayerDoesNotCountAsSeeingIt) {
  Animator& a = Body(AnimatorCullingMode::CullUpdateTransforms, {0, 0, 10});
  a.Owner().layer = 9;
  Run(0.25f);
  const float seen = Thigh(a);
  camera->cullingMask = ~(1u << 9);
  Run(0.5f);
  EXPECT_NEAR(Thigh(a), seen, 1e-3f);
  EXPECT_FALSE(a.PoseIsCurrent());
  camera->cullingMask = ~0u;
  engine.Frame(1.0f / 60);
  EXPECT_NEAR(Thigh(a), kSwing * StateTime(a), 1.5f);
}

TEST_F(Culling, FarBodiesInViewArePosedLessOftenNearOnesEveryFrame) {
  struct Case {
    float distance;
    int posedOfEight;
  };
  const Case cases[] = {{10, 8}, {Animation::kHalfRateDistance + 10, 4}, {Animation::kQuarterRateDistance + 10, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Animator& a = Body(AnimatorCullingMode::CullUpdateTransforms, {0, 0, c.distance});
    Run(0.1f);
    int posed = 0;
    float last = Thigh(a);
    for (int i = 0; i < 8; ++i) {
      engine.Frame(1.0f / 60);
      if (std::fabs(Thigh(a) - last) > 1e-4f) ++posed;
      last = Thigh(a);
      // Posed or not, the body moves every frame.
      EXPECT_NEAR(a.Owner().transform.Position().z, c.distance + StateTime(a) * kStride, 0.02f);
    }
    EXPECT_EQ(posed, c.posedOfEight);
    SceneObject::Destroy(a.Owner());
    engine.Frame(1.0f / 60);
  }
  // An always-animated body is posed every frame however far it is.
  Animator& far = Body(AnimatorCullingMode::AlwaysAnimate, {0, 0, Animation::kQuarterRateDistance + 10});
  Run(0.1f);
  float last = Thigh(far);
  for (int i = 0; i < 4; ++i) {
    engine.Frame(1.0f / 60);
    EXPECT_GT(std::fabs(Thigh(far) - last), 1e-4f);
    last = Thigh(far);
  }
}

TEST_F(Culling, CatchingUpPosesAnUnseenBodyAtItsCurrentStateForAReaderOfTheWholePose) {
  Animator& a = Body(AnimatorCullingMode::CullUpdateTransforms, {0, 0, -10});
  Run(0.75f);
  ASSERT_FALSE(a.PoseIsCurrent());
  const Vec3 hipsBefore = Bone(a, "Hips").LocalPosition();
  a.CatchUpPose();
  EXPECT_TRUE(a.PoseIsCurrent());
  EXPECT_NEAR(Thigh(a), kSwing * StateTime(a), 1.5f);
  // Root motion is taken off the hips as ever: catching up poses, it does not move the body again.
  EXPECT_NEAR(Length(Bone(a, "Hips").LocalPosition() - hipsBefore), 0, 1e-3f);
  const float z = a.Owner().transform.Position().z;
  a.CatchUpPose();
  EXPECT_EQ(a.Owner().transform.Position().z, z);
}

}  // namespace
}  // namespace bay::testing
