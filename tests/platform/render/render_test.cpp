#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_vertex.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/physics_render_poses.h"
#include "platform/render/primitives.h"
#include "platform/render/projector.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/static_batcher.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/window.h"
#include "platform/system/loaded_libraries.h"

namespace bay {
namespace {

struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

/// Draws small scenes offscreen and reads back the pixels.
class RenderScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Time::Reset();
    ASSERT_TRUE(window.Open({.width = kWidth, .height = kHeight, .offscreen = true})) << window.Error();
    engine.AddModule(&renderer);
    SceneManager::Register("RenderTest", [this](Scene&) {
      if (build) build();
    });
  }
  void TearDown() override {
    engine.Shutdown();
    engine.RemoveModule(&renderer);
  }

  ImageData Draw(const char* shotName = nullptr) {
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(renderer.Error().empty()) << renderer.Error();
    if (shotName && std::getenv("BAYLINE_TEST_SHOTS"))
      renderer.SaveScreenshotPng(std::string(std::getenv("BAYLINE_TEST_SHOTS")) + "/" + shotName + ".png");
    return renderer.ReadPixels();
  }
  static Rgb At(const ImageData& image, Vec2 screen) {
    // Screen points run from the bottom left; pictures from the top left.
    int x = Clamp(FloorToInt(screen.x), 0, image.width - 1);
    int y = Clamp(image.height - 1 - FloorToInt(screen.y), 0, image.height - 1);
    const uint8_t* p =
        &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }

  Camera& MakeCamera(Vec3 position, Vec3 target) {
    SceneObject& o = SceneObject::Create("Camera");
    o.tag = "MainCamera";
    o.transform.SetPosition(position);
    o.transform.LookAt(target);
    return o.Add<Camera>();
  }
  Light& MakeSun(Vec3 euler) {
    SceneObject& o = SceneObject::Create("Sun");
    o.transform.SetEulerAngles(euler);
    return o.Add<Light>();
  }
  MeshRenderer& MakeBox(Vec3 position, Vec3 size, Vec4 color, bool isStatic = false) {
    SceneObject& o = SceneObject::Create("Box");
    o.transform.SetPosition(position);
    auto& r = o.Add<MeshRenderer>();
    r.mesh = Mesh::Create(bay::MakeBox(size));
    r.SetMaterial(Material::Create(color));
    r.isStatic = isStatic;
    return r;
  }
  void Load() { engine.LoadSceneNow("RenderTest", false); }

  Window window;
  Engine engine;
  Renderer renderer{&window};
  std::function<void()> build;
};

TEST_F(RenderScene, LitBoxSkyAndShadow) {
  Camera* camera = nullptr;
  Light* sun = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 4, -9}, {0, 1, 0});
    sun = &MakeSun({50, 30, 0});
    MakeBox({0, -0.05f, 0}, {40, 0.1f, 40}, {0.7f, 0.7f, 0.7f, 1}, true);
    MakeBox({0, 1, 0}, {2, 2, 2}, {0.85f, 0.1f, 0.1f, 1});
  };
  Load();
  ImageData image = Draw("lit_box");
  ASSERT_EQ(image.width, kWidth);

  Rgb box = At(image, Vec2(camera->WorldToScreenPoint({0, 1, 0})));
  EXPECT_GT(box.r, 2 * box.g);
  EXPECT_GT(box.r, 2 * box.b);
  EXPECT_GT(box.r, 60);

  Rgb sky = At(image, {kWidth / 2.0f, kHeight - 2.0f});
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(sky.Sum(), 300);

  // The shadow falls on the ground beyond the box along the sun's travel; the same ground on the near side is lit.
  Vec3 travel = sun->GetTransform().Forward();
  Vec3 across = Normalize(Vec3(travel.x, 0, travel.z));
  Rgb shaded = At(image, Vec2(camera->WorldToScreenPoint(Vec3(0, 0, 0) + across * 1.6f)));
  Rgb lit = At(image, Vec2(camera->WorldToScreenPoint(Vec3(0, 0, 0) - across * 2.5f + Vec3(3, 0, 0))));
  EXPECT_LT(shaded.Sum() * 10, lit.Sum() * 8) << "shadow " << shaded.Sum() << " lit " << lit.Sum();
}

// A surface reaching from near the eye to far past the shadows' reach takes shadows on its near part, though its
// middle lies beyond that reach.
TEST_F(RenderScene, ALongGroundTakesShadowsNearTheEye) {
  Camera* camera = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 4, -9}, {0, 1, 0});
    MakeSun({50, 30, 0});
    MakeBox({0, -0.05f, 195}, {40, 0.1f, 400}, {0.7f, 0.7f, 0.7f, 1});
    MakeBox({0, 1, 0}, {2, 2, 2}, {0.85f, 0.1f, 0.1f, 1});
  };
  Load();
  ASSERT_LT(Renderer::QualityAt(renderer.QualityLevelIndex()).shadowDistance, 195);
  ImageData image = Draw("long_ground");
  // The sun stands behind the camera's left shoulder: the shadow lies off the box's right side, the left is lit.
  Rgb shaded = At(image, Vec2(camera->WorldToScreenPoint({1.3f, 0, 0.6f})));
  Rgb lit = At(image, Vec2(camera->WorldToScreenPoint({-1.6f, 0, 0.6f})));
  EXPECT_LT(shaded.Sum() * 10, lit.Sum() * 8) << "shadow " << shaded.Sum() << " lit " << lit.Sum();
}

// The shadow pass gathers only casters whose shadow can land on what the view shows, one out of sight among them.
TEST_F(RenderScene, ACasterOutOfSightShadowsTheGroundInSight) {
  Camera* camera = nullptr;
  Light* sun = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 4, -9}, {0, 1, 0});
    sun = &MakeSun({50, 30, 0});
    MakeBox({0, -0.05f, 0}, {40, 0.1f, 40}, {0.7f, 0.7f, 0.7f, 1}, true);
  };
  Load();
  const Vec3 ground{0, 0, 2};
  const Vec3 ray = sun->GetTransform().Forward();
  SceneObject& high = SceneObject::Create("High");
  high.transform.SetPosition(ground - ray * (8 / -ray.y));
  high.Add<MeshRenderer>().mesh = Mesh::Create(bay::MakeBox({2, 2, 2}));
  high.Get<MeshRenderer>()->SetMaterial(Material::Create(Vec4(0.2f, 0.2f, 0.9f, 1)));
  ImageData image = Draw("caster_out_of_sight");
  ASSERT_GT(camera->WorldToViewportPoint(high.transform.Position()).y, 1.0f) << "the caster is to be out of sight";
  Rgb shaded = At(image, Vec2(camera->WorldToScreenPoint(ground)));
  Rgb lit = At(image, Vec2(camera->WorldToScreenPoint(ground + Vec3(3.5f, 0, 0))));
  EXPECT_LT(shaded.Sum() * 10, lit.Sum() * 8) << "shadow " << shaded.Sum() << " lit " << lit.Sum();

  // One whose shadow falls far off to the side is left out of the shadow map.
  const int casting = renderer.Stats().shadowDrawCalls;
  SceneObject& aside = SceneObject::Create("Aside");
  aside.transform.SetPosition({-60, 1, 20});
  aside.Add<MeshRenderer>().mesh = Mesh::Create(bay::MakeBox({2, 2, 2}));
  aside.Get<MeshRenderer>()->SetMaterial(Material::Create(Vec4(0.2f, 0.2f, 0.9f, 1)));
  Draw();
  EXPECT_EQ(renderer.Stats().shadowDrawCalls, casting);
}

/// A red bar 2 m tall on a rig of two bones, "Lower" at the ground and "Upper" a metre up: its lower half follows the
/// first bone and its upper half the second, named in slot `upperSlot` of the upper corners' four bone slots.
SkinnedMeshRenderer& MakeBarOnTwoBones(SceneObject*& upper, int upperSlot) {
  SceneObject& rig = SceneObject::Create("Rig");
  SceneObject& lower = SceneObject::Create("Lower", &rig);
  upper = &SceneObject::Create("Upper", &lower);
  upper->transform.SetLocalPosition({0, 1, 0});
  MeshData bar = bay::MakeBox({0.4f, 2, 0.4f}, {0.9f, 0.9f, 0.9f, 1});
  for (Vec3& p : bar.positions) p.y += 1;
  for (const Vec3& p : bar.positions) {
    std::array<uint8_t, 4> bones{0, 0, 0, 0};
    Vec4 weights(1, 0, 0, 0);
    if (p.y > 1) {
      bones[upperSlot] = 1;
      weights = Vec4(0);
      weights[upperSlot] = 1;
    }
    bar.boneIndices.push_back(bones);
    bar.boneWeights.push_back(weights);
  }
  auto& skin = rig.Add<SkinnedMeshRenderer>();
  skin.mesh = Mesh::Create(bar);
  skin.SetMaterial(Material::Create(Vec4(1, 0.1f, 0.1f, 1)));
  skin.bones = {Ref<SceneObject>(lower), Ref<SceneObject>(*upper)};
  skin.bindPoses = {glm::inverse(lower.transform.LocalToWorld()), glm::inverse(upper->transform.LocalToWorld())};
  return skin;
}

TEST_F(RenderScene, SkinFollowsItsBones) {
  Camera* camera = nullptr;
  SceneObject* upper = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 1, -6}, {0, 1, 0});
    MakeSun({50, 30, 0});
    MakeBarOnTwoBones(upper, 0);
  };
  Load();
  ImageData straight = Draw("skin_straight");
  Vec2 top = Vec2(camera->WorldToScreenPoint({0, 1.8f, 0}));
  Vec2 bent = Vec2(camera->WorldToScreenPoint({-0.8f, 1.6f, 0}));
  EXPECT_GT(At(straight, top).r, 2 * At(straight, top).g);
  EXPECT_LT(At(straight, bent).r, 2 * At(straight, bent).g);
  upper->transform.SetLocalEulerAngles({0, 0, 60});
  ImageData turned = Draw("skin_bent");
  EXPECT_LT(At(turned, top).r, 2 * At(turned, top).g);
  EXPECT_GT(At(turned, bent).r, 2 * At(turned, bent).g);

  // The skeleton moves into a vehicle keeping its world pose: the skin stays put and follows it from there.
  SceneObject& car = SceneObject::Create("Car");
  car.transform.SetPosition({5, 0, 0});
  SceneObject* rig = upper->Parent()->Parent();
  upper->Parent()->SetParent(&car, true);
  ImageData moved = Draw();
  EXPECT_GT(At(moved, bent).r, 2 * At(moved, bent).g);
  car.transform.SetPosition({5, 3, 0});
  Rgb gone = At(Draw(), bent);
  EXPECT_LT(gone.r, 2 * gone.g);

  // Binding again by path finds the bones below their new root.
  auto* skin = rig->Get<SkinnedMeshRenderer>();
  EXPECT_TRUE(skin->BindBonesByPath(car, {"Lower", "Lower/Upper"}));
  EXPECT_EQ(skin->bones[1].Get(), upper);
  EXPECT_FALSE(skin->BindBonesByPath(car, {"Lower", "Lower/Missing"}));
  EXPECT_TRUE(skin->bones[1].IsNone());
}

// Skins weighted on their first two bones only are drawn by a shorter program; one weighted further along must
// still follow every bone it names.
TEST_F(RenderScene, ASkinWeightedOnItsThirdBoneFollowsIt) {
  Camera* camera = nullptr;
  SceneObject* upper = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 1, -6}, {0, 1, 0});
    MakeSun({50, 30, 0});
    EXPECT_FALSE(MakeBarOnTwoBones(upper, 2).mesh->BlendsTwoBones());
  };
  Load();
  ImageData straight = Draw();  // Points on screen follow the drawn size.
  Vec2 bent = Vec2(camera->WorldToScreenPoint({-0.8f, 1.6f, 0}));
  EXPECT_LT(At(straight, bent).r, 2 * At(straight, bent).g);
  upper->transform.SetLocalEulerAngles({0, 0, 60});
  Rgb turned = At(Draw("third_bone"), bent);
  EXPECT_GT(turned.r, 2 * turned.g);
}

TEST_F(RenderScene, AFarSkinDrawsItsFarMeshAndCastsNoShadowPastItsDistances) {
  Camera* camera = nullptr;
  SkinnedMeshRenderer* skin = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 1, -6}, {0, 1, 0});
    MakeSun({50, 30, 0});
    SceneObject& rig = SceneObject::Create("Rig");
    SceneObject& bone = SceneObject::Create("Bone", &rig);
    auto bar = [](float width) {
      MeshData m = bay::MakeBox({width, 2, 0.4f});
      for (Vec3& p : m.positions) p.y += 1;
      m.boneIndices.assign(m.positions.size(), {0, 0, 0, 0});
      m.boneWeights.assign(m.positions.size(), {1, 0, 0, 0});
      return m;
    };
    skin = &rig.Add<SkinnedMeshRenderer>();
    skin->mesh = Mesh::Create(bar(0.4f));
    skin->farMesh = Mesh::Create(bar(2));  // told apart by its width
    skin->farMeshDistance = 10;
    skin->shadowCastDistance = 12;
    skin->SetMaterial(Material::Create(Vec4(1, 0.1f, 0.1f, 1)));
    skin->bones = {Ref<SceneObject>(bone)};
    skin->bindPoses = {glm::inverse(bone.transform.LocalToWorld())};
  };
  Load();
  struct Case {
    float distance;
    bool wide, shadow;
  };
  for (const Case& c : {Case{6, false, true}, Case{11, true, true}, Case{20, true, false}}) {
    SCOPED_TRACE(c.distance);
    camera->GetTransform().SetPosition({0, 1, -c.distance});
    ImageData image = Draw();
    Rgb side = At(image, Vec2(camera->WorldToScreenPoint({0.7f, 1, -0.2f})));
    EXPECT_EQ(side.r > 2 * side.g, c.wide);
    Rgb middle = At(image, Vec2(camera->WorldToScreenPoint({0, 1, -0.2f})));
    EXPECT_GT(middle.r, 2 * middle.g);
    EXPECT_EQ(renderer.Stats().shadowTriangles > 0, c.shadow);
  }
}

TEST_F(RenderScene, QualityLevelsSwitchShadowsAndPoseProviderMovesDrawing) {
  Camera* camera = nullptr;
  MeshRenderer* box = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 4, -9}, {0, 1, 0});
    MakeSun({50, 30, 0});
    MakeBox({0, -0.05f, 0}, {40, 0.1f, 40}, {0.7f, 0.7f, 0.7f, 1}, true);
    box = &MakeBox({0, 1, 0}, {2, 2, 2}, {0.85f, 0.1f, 0.1f, 1});
  };
  Load();
  Draw();
  EXPECT_GT(renderer.Stats().shadowDrawCalls, 0);
  renderer.SetQualityLevel(-3);
  EXPECT_EQ(renderer.QualityLevelIndex(), 0);
  EXPECT_FALSE(Renderer::QualityAt(0).shadows);
  Draw();
  EXPECT_EQ(renderer.Stats().shadowDrawCalls, 0);
  renderer.SetQualityLevel(99);
  EXPECT_EQ(renderer.QualityLevelIndex(), Renderer::kQualityLevelCount - 1);

  // An interpolating provider decides where a moving object is drawn.
  struct Shifted : RenderPoseProvider {
    const Transform* target = nullptr;
    bool RenderMatrix(const Transform& t, Mat4& world) const override {
      if (&t != target) return false;
      world = glm::translate(Mat4(1.0f), Vec3(3, 0, 0)) * t.LocalToWorld();
      return true;
    }
  } shifted;
  shifted.target = &box->GetTransform();
  renderer.SetPoseProvider(&shifted);
  ImageData image = Draw();
  renderer.SetPoseProvider(nullptr);
  Rgb moved = At(image, Vec2(camera->WorldToScreenPoint({3, 1, -1})));
  Rgb left = At(image, Vec2(camera->WorldToScreenPoint({0, 1, -1})));
  EXPECT_GT(moved.r, 2 * moved.g);
  EXPECT_LT(left.r, 2 * left.g);
}

// Frames at twice the physics rate: the body's transform moves every other frame, its drawing every frame.
TEST_F(RenderScene, InterpolatingBodiesDrawBetweenSteps) {
  PhysicsWorld world;
  engine.AddModule(&world);
  Rigidbody* body = nullptr;
  SceneObject* wheel = nullptr;
  build = [&] {
    SceneObject& car = SceneObject::Create("Car");
    car.Add<BoxCollider>(Vec3(1));
    body = &car.Add<Rigidbody>(1.0f);
    body->SetUseGravity(false);
    body->SetInterpolate(true);
    wheel = &SceneObject::Create("Wheel", &car);
    wheel->transform.SetLocalPosition({0, -0.5f, 1});
  };
  Load();
  body->SetVelocity({10, 0, 0});
  PhysicsRenderPoses poses;
  std::vector<float> drawn, stepped;
  for (int i = 0; i < 8; ++i) {
    engine.Frame(Time::FixedDelta() / 2);
    Mat4 m;
    ASSERT_TRUE(poses.RenderMatrix(wheel->transform, m));
    drawn.push_back(m[3][0]);
    stepped.push_back(wheel->transform.Position().x);
    EXPECT_NEAR(m[3][2], 1, 1e-4f);
  }
  for (size_t i = 2; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i] - drawn[i - 1], 10 * Time::FixedDelta() / 2, 0.02f) << i;
  }
  int still = 0;
  for (size_t i = 1; i < stepped.size(); ++i) still += stepped[i] == stepped[i - 1] ? 1 : 0;
  EXPECT_GE(still, 3) << "the transform itself moves only in steps";
  body->SetInterpolate(false);
  Mat4 m;
  EXPECT_FALSE(poses.RenderMatrix(wheel->transform, m));
  engine.Shutdown();
  engine.RemoveModule(&world);
}

TEST(RenderWindow, NoDisplayIsAClearError) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  Window window;
  EXPECT_FALSE(window.Open({.width = 64, .height = 64}));
  EXPECT_FALSE(window.IsOpen());
  EXPECT_NE(window.Error().find("no display"), std::string::npos) << window.Error();
  EXPECT_EQ(window.Error().find('\n'), std::string::npos);
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

// Unloaded, the driver would take the memory it still points to out of a leak check's sight.
TEST(RenderWindow, TheGlDriverStaysLoadedAfterTheWindowCloses) {
  Window window;
  ASSERT_TRUE(window.Open({.width = 64, .height = 64, .offscreen = true})) << window.Error();
  const std::vector<std::string> whileOpen = LoadedLibraries::Names();
  window.Close();
  const std::vector<std::string> after = LoadedLibraries::Names();
  for (const std::string& name : whileOpen)
    EXPECT_NE(std::find(after.begin(), after.end(), name), after.end()) << name << " went with the window";
}

TEST_F(RenderScene, ProjectorDarkensWhatIsUnderIt) {
  Camera* camera = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 6, -6}, {0, 0, 0});
    MakeSun({50, 30, 0});
    MakeBox({0, -0.05f, 0}, {40, 0.1f, 40}, {0.7f, 0.7f, 0.7f, 1}, true);
    MakeBox({4, 0.5f, 0}, {1, 1, 1}, {0.7f, 0.7f, 0.7f, 1});
    SceneObject& blob = SceneObject::Create("Blob");
    blob.transform.SetPosition({0, 1, 0});
    blob.transform.SetEulerAngles({90, 0, 0});
    blob.Add<Projector>().orthographicSize = 1.5f;
    SceneObject& onBox = SceneObject::Create("OnBox");
    onBox.transform.SetPosition({4, 2, 0});
    onBox.transform.SetEulerAngles({90, 0, 0});
    onBox.Add<Projector>().orthographicSize = 0.4f;
  };
  Load();
  ImageData image = Draw("projector");
  Rgb under = At(image, Vec2(camera->WorldToScreenPoint({0, 0, 0})));
  Rgb beside = At(image, Vec2(camera->WorldToScreenPoint({-2.5f, 0, 0})));
  EXPECT_LT(under.Sum() * 10, beside.Sum() * 7) << under.Sum() << " vs " << beside.Sum();
  Rgb boxTop = At(image, Vec2(camera->WorldToScreenPoint({4, 1, 0})));
  Rgb boxEdge = At(image, Vec2(camera->WorldToScreenPoint({4.45f, 1, 0.45f})));
  EXPECT_LT(boxTop.Sum(), boxEdge.Sum()) << "a moving receiver takes the picture too";
}

TEST_F(RenderScene, SharedMaterialAlphaBlendsEverywhere) {
  Camera* camera = nullptr;
  std::shared_ptr<Material> glass;
  build = [&] {
    camera = &MakeCamera({0, 1, 0}, {0, 1, 10});
    camera->clear = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    glass = Material::Create({1, 1, 1, 1});
    glass->shading = Shading::Unlit;
    for (float x : {-1.5f, 1.5f}) MakeBox({x, 1, 5}, {1, 1, 0.1f}, {1, 1, 1, 1}).SetMaterial(glass);
    auto red = Material::Create({1, 0, 0, 1});
    red->shading = Shading::Unlit;
    for (float x : {-1.5f, 1.5f}) MakeBox({x, 1, 8}, {2, 2, 0.1f}, {1, 1, 1, 1}).SetMaterial(red);
  };
  Load();
  ImageData image = Draw();
  const Vec2 left = Vec2(camera->WorldToScreenPoint({-1.5f, 1, 5})),
             right = Vec2(camera->WorldToScreenPoint({1.5f, 1, 5}));
  EXPECT_GT(At(image, left).Sum(), 700);
  glass->color.w = 0.3f;
  image = Draw();
  for (Vec2 p : {left, right}) {
    Rgb seen = At(image, p);
    EXPECT_GT(seen.r, seen.g + 60) << "the red wall shows through both panes sharing the material";
    EXPECT_GT(seen.g, 60);
  }
}

// A solid faded by its colour's alpha looks like its own picture at that strength: where one part of it hides
// another, the hidden part does not show through, so the picture is no darker or lighter there than elsewhere.
TEST_F(RenderScene, AFadedSolidShowsOnlyItsNearestFaces) {
  Camera* camera = nullptr;
  std::shared_ptr<Material> faded;
  build = [&] {
    camera = &MakeCamera({0, 1, 0}, {0, 1, 10});
    camera->clear = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    // One mesh of two boxes, the far one reaching out to the right from behind the near one.
    MeshData near = bay::MakeBox({2, 2, 0.5f}), far = bay::MakeBox({2, 2, 0.5f});
    const uint32_t base = static_cast<uint32_t>(near.positions.size());
    for (Vec3 p : far.positions) near.positions.push_back(p + Vec3(1.5f, 0, 2));
    near.normals.insert(near.normals.end(), far.normals.begin(), far.normals.end());
    near.uvs.insert(near.uvs.end(), far.uvs.begin(), far.uvs.end());
    near.colors.insert(near.colors.end(), far.colors.begin(), far.colors.end());
    for (uint32_t i : far.indices) near.indices.push_back(base + i);
    near.subMeshes.clear();
    SceneObject& o = SceneObject::Create("TwoBoxes");
    o.transform.SetPosition({0, 1, 6});
    auto& r = o.Add<MeshRenderer>();
    r.mesh = Mesh::Create(std::move(near));
    faded = Material::Create({1, 1, 1, 1});
    faded->shading = Shading::Unlit;
    r.SetMaterial(faded);
  };
  Load();
  ImageData image = Draw();
  const Vec2 nearOnly = Vec2(camera->WorldToScreenPoint({-0.6f, 1, 5.75f})),
             both = Vec2(camera->WorldToScreenPoint({0.6f, 1, 5.75f})),
             farOnly = Vec2(camera->WorldToScreenPoint({2.3f, 1, 7.75f}));
  ASSERT_GT(At(image, both).Sum(), 700) << "solid, the boxes are white";
  faded->color.w = 0.5f;
  image = Draw("faded_solid");
  const Rgb single = At(image, nearOnly), overlap = At(image, both), behind = At(image, farOnly);
  EXPECT_GT(single.r, 90);
  EXPECT_LT(single.r, 170);
  EXPECT_NEAR(overlap.r, single.r, 6) << "the far box shows through the near one";
  EXPECT_NEAR(behind.r, single.r, 6) << "where nothing hides it, the far box is as faded as the near one";
}

// Pictures around a faded solid keep their places in depth: one behind it shows through it, faded by it, whatever
// order or queue it sorts in (a health bar's fill over its back); one between the view and it is not faded by it,
// for nothing covers it.
TEST_F(RenderScene, PicturesBehindAndBeforeAFadedSolidKeepTheirPlaces) {
  Camera* camera = nullptr;
  std::shared_ptr<Material> faded;
  build = [&] {
    camera = &MakeCamera({0, 1, 0}, {0, 1, 10});
    camera->clear = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    faded = Material::Create({1, 1, 1, 1});
    faded->shading = Shading::Unlit;
    MakeBox({0, 1, 6}, {4, 3, 0.5f}, {1, 1, 1, 1}).SetMaterial(faded);
    auto picture = [](const char* name, Vec3 at, Vec4 color, int order) {
      SceneObject& o = SceneObject::Create(name);
      o.transform.SetPosition(at);
      auto& s = o.Add<SpriteRenderer>();
      s.size = {1, 1};
      s.color = color;
      s.sortingOrder = order;
    };
    picture("Behind", {-1, 1, 9}, {1, 0, 0, 1}, 0);
    picture("BehindHigher", {-1, 2.2f, 9}, {1, 0, 0, 1}, 2);
    picture("Before", {0.6f, 1, 3}, {0, 1, 0, 1}, 0);
    picture("BeforeHigher", {0.6f, 0.4f, 3}, {0, 1, 0, 1}, 2);
    // A see-through surface of a later queue, behind it too.
    auto glass = Material::Create({1, 0, 0, 1});
    glass->shading = Shading::Unlit;
    glass->transparent = true;
    glass->renderQueue = 1;
    MakeBox({-1, -0.2f, 9}, {1, 1, 0.1f}, {1, 1, 1, 1}).SetMaterial(glass);
  };
  Load();
  faded->color.w = 0.5f;
  ImageData image = Draw("pictures_by_faded_solid");
  for (Vec3 p : {Vec3(-1, 1, 9), Vec3(-1, 2.2f, 9), Vec3(-1, -0.2f, 9)}) {
    const Rgb seen = At(image, Vec2(camera->WorldToScreenPoint(p)));
    EXPECT_GT(seen.r, seen.g + 40) << "the red picture at height " << p.y << " shows through the faded solid";
    EXPECT_GT(seen.g, 60) << "and the solid fades it";
  }
  for (Vec3 p : {Vec3(0.6f, 1, 3), Vec3(0.6f, 0.4f, 3)}) {
    const Rgb seen = At(image, Vec2(camera->WorldToScreenPoint(p)));
    EXPECT_GT(seen.g, 230) << "the green picture at height " << p.y << " stands before the faded solid";
    EXPECT_LT(seen.r, 30) << "nothing fades it";
  }
}

TEST_F(RenderScene, OrthographicViewStacksSpritesByHeight) {
  // A map seen from above: the higher of two overlapping pictures covers the lower one wherever they lie on the
  // plan, also where the lower one stands nearer to the camera's own point.
  Camera* camera = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 10, 0}, {0, 0, 0.001f});
    camera->orthographic = true;
    camera->orthographicSize = 25;
    camera->clear = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    auto flat = [](const char* name, Vec3 at, Vec4 color) {
      SceneObject& o = SceneObject::Create(name);
      o.transform.SetPosition(at);
      o.transform.SetRotation(QuatFromEuler({90, 0, 0}));
      auto& s = o.Add<SpriteRenderer>();
      s.size = {5, 5};
      s.color = color;
    };
    flat("High", {20, 4, 0}, {0, 1, 0, 1});
    flat("Low", {17, 1, 0}, {1, 0, 0, 1});
  };
  Load();
  ImageData image = Draw("orthographic_stack");
  Rgb overlap = At(image, Vec2(camera->WorldToScreenPoint({18.5f, 1, 0})));
  EXPECT_GT(overlap.g, 200) << "the higher picture is on top";
  EXPECT_LT(overlap.r, 60);
  Rgb lowOnly = At(image, Vec2(camera->WorldToScreenPoint({15.5f, 1, 0})));
  EXPECT_GT(lowOnly.r, 200) << "the lower picture still shows beside it";
}

TEST_F(RenderScene, LineProgressRevealsPartOfTheLine) {
  Camera* camera = nullptr;
  LineRenderer* line = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 0, -5}, {0, 0, 0});
    camera->clear = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    SceneObject& o = SceneObject::Create("Rope");
    o.transform.SetPosition({-2, 0, 0});
    line = &o.Add<LineRenderer>();
    line->useWorldSpace = false;
    line->positions = {{0, 0, 0}, {4, 0, 0}};
    line->startWidth = line->endWidth = 0.3f;
    line->material = Material::Create(Vec4(1));
    line->material->shading = Shading::Unlit;
  };
  Load();
  ImageData image = Draw();
  Vec2 start = Vec2(camera->WorldToScreenPoint({-1.5f, 0, 0})), end = Vec2(camera->WorldToScreenPoint({1.5f, 0, 0}));
  EXPECT_GT(At(image, start).Sum(), 600);
  EXPECT_GT(At(image, end).Sum(), 600);
  line->material->floats["_Progress"] = 0.5f;
  image = Draw();
  EXPECT_GT(At(image, start).Sum(), 600);
  EXPECT_LT(At(image, end).Sum(), 60);
  line->GetTransform().SetPosition({-4, 0, 0});  // Local points move with the object.
  image = Draw();
  EXPECT_LT(At(image, start).Sum(), 60);
}

TEST(MeshUpload, CornersAFaceSharesAreUploadedOnceAndEveryTriangleKeepsItsCorners) {
  // A flat quad (two triangles, six corners) beside a triangle that touches it but faces another way, and two
  // skinned twins of one corner that differ only in their bone weight.
  auto corner = [](Vec3 p, Vec3 n) { return GpuVertex{p, n, Vec2(p.x, p.z), {200, 100, 50, 255}}; };
  const Vec3 up = kVec3Up, side = kVec3Right;
  std::vector<GpuVertex> vertices = {
      corner({0, 0, 0}, up), corner({0, 0, 1}, up), corner({1, 0, 1}, up),
      corner({0, 0, 0}, up), corner({1, 0, 1}, up), corner({1, 0, 0}, up),
      corner({1, 0, 0}, side), corner({1, 0, 1}, side), corner({1, 1, 0}, side),
      corner({2, 0, 0}, up), corner({2, 0, 0}, up)};
  std::vector<GpuSkin> skin(vertices.size(), GpuSkin{{0, 1, 0, 0}, {255, 0, 0, 0}});
  skin[10].weights = {128, 127, 0, 0};
  std::vector<uint32_t> indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 42};
  const std::vector<GpuVertex> before = vertices;
  const std::vector<uint32_t> original = indices;

  WeldIdenticalVertices(vertices, skin, indices);
  EXPECT_EQ(vertices.size(), 9u);  // the quad's two shared corners once; the turned face and the twins apart
  ASSERT_EQ(skin.size(), vertices.size());
  ASSERT_EQ(indices.size(), original.size());
  for (size_t i = 0; i + 1 < indices.size(); ++i) {
    ASSERT_LT(indices[i], vertices.size());
    EXPECT_EQ(std::memcmp(&vertices[indices[i]], &before[original[i]], sizeof(GpuVertex)), 0) << i;
  }
  EXPECT_NE(indices[9], indices[10]);
  EXPECT_EQ(skin[indices[10]].weights[0], 128);
  EXPECT_EQ(indices.back(), 42u);  // an index past the list is left to the caller's guard

  // Without a skin list only the vertex bytes count: the twins merge.
  std::vector<GpuSkin> none;
  std::vector<GpuVertex> plain = before;
  std::vector<uint32_t> plainIndices = original;
  plainIndices.pop_back();
  WeldIdenticalVertices(plain, none, plainIndices);
  EXPECT_EQ(plain.size(), 8u);
  EXPECT_TRUE(none.empty());
}

// The live meshes count their CPU copies and, once drawn, their uploaded buffers. A copy of a mesh's positions (a
// dented car body's) holds those alone, shares the rest, draws the same, and gives all it held back when let go.
TEST_F(RenderScene, ACopyOfPositionsHoldsThemAloneDrawsTheSameAndGivesItAllBack) {
  MeshRenderer* box = nullptr;
  build = [&] {
    MakeCamera({0, 2, -6}, {0, 0, 0});
    MakeSun({50, 30, 0});
    box = &MakeBox({0, 0, 0}, {1, 1, 1}, Vec4(0.8f, 0.4f, 0.2f, 1));
  };
  Load();
  const MeshHandle whole = box->mesh;
  const ImageData wholePicture = Draw();
  const ResourceTotals before = Mesh::Live();
  box->mesh = Mesh::CopyPositions(whole);
  const ResourceTotals copied = Mesh::Live();
  EXPECT_EQ(copied.count, before.count + 1);
  EXPECT_EQ(copied.bytes - before.bytes, static_cast<int64_t>(whole->Data().positions.size() * sizeof(Vec3)));
  EXPECT_EQ(box->mesh->SubMeshAt(0).indexCount, whole->SubMeshAt(0).indexCount);
  EXPECT_EQ(Draw().pixels, wholePicture.pixels);
  const ResourceTotals drawn = Mesh::Live();
  EXPECT_GT(drawn.bytes, copied.bytes) << "the upload counts too";
  box->mesh = whole;
  EXPECT_EQ(Mesh::Live().count, before.count);
  EXPECT_EQ(Mesh::Live().bytes, before.bytes);
}

TEST_F(RenderScene, CameraProjectionRoundTrips) {
  Camera* cameras[2] = {};
  build = [&] {
    cameras[0] = &MakeCamera({1, 2, -5}, {0, 0, 3});
    cameras[0]->fieldOfView = 50;
    cameras[0]->viewportRect = {0.25f, 0.1f, 0.5f, 0.8f};
    cameras[1] = &MakeCamera({0, 10, 0}, {0, 0, 0.01f});
    cameras[1]->orthographic = true;
    cameras[1]->orthographicSize = 4;
  };
  Load();
  Draw();
  const Vec3 points[] = {{0, 0, 3}, {2, 1, 8}, {-3, 0.5f, 20}, {0.5f, -1, 1}};
  for (Camera* c : cameras) {
    for (const Vec3& p : points) {
      Vec3 screen = c->WorldToScreenPoint(p);
      Vec3 back = c->ScreenToWorldPoint(screen);
      EXPECT_NEAR(Distance(back, p), 0, 1e-3f) << p.x << "," << p.y << "," << p.z;
      // The ray through the point's pixel passes through the point.
      Ray ray = c->ScreenPointToRay(Vec2(screen));
      Vec3 toPoint = p - ray.origin;
      EXPECT_NEAR(Length(Cross(ray.direction, toPoint)), 0, 1e-3f);
      EXPECT_GT(Dot(ray.direction, toPoint), 0);
      // Depth is along the view, in metres.
      EXPECT_NEAR(screen.z, Dot(p - c->GetTransform().Position(), c->GetTransform().Forward()), 1e-3f);
    }
  }
  // The viewport's centre is the camera's axis; its rectangle sits at its fraction of the screen.
  Vec3 ahead = cameras[0]->GetTransform().Position() + cameras[0]->GetTransform().Forward() * 7.0f;
  Vec3 centre = cameras[0]->WorldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, kWidth * 0.5f, 0.01f);
  EXPECT_NEAR(centre.y, kHeight * 0.5f, 0.01f);
  Vec3 corner = cameras[0]->ViewportToScreenPoint({0, 0, 1});
  EXPECT_NEAR(corner.x, kWidth * 0.25f, 0.5f);
  EXPECT_NEAR(corner.y, kHeight * 0.1f, 0.5f);
  // Behind the camera, depth is negative and x and y come out mirrored.
  Vec3 behind = cameras[0]->WorldToViewportPoint(cameras[0]->GetTransform().Position() -
                                                 cameras[0]->GetTransform().Forward() * 5.0f +
                                                 cameras[0]->GetTransform().Right());
  EXPECT_LT(behind.z, 0);
  EXPECT_LT(behind.x, 0.5f);
}

TEST_F(RenderScene, CullingDropsWhatCannotBeSeen) {
  Camera* camera = nullptr;
  MeshRenderer* behind = nullptr;
  MeshRenderer* far = nullptr;
  MeshRenderer* hiddenLayer = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 1, 0}, {0, 1, 10});
    camera->clear = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    MakeBox({0, 1, 5}, {1, 1, 1}, {1, 0, 0, 1});
    behind = &MakeBox({0, 1, -5}, {1, 1, 1}, {0, 1, 0, 1});
    far = &MakeBox({3, 1, 40}, {1, 1, 1}, {0, 1, 0, 1});
    far->Owner().layer = 9;
    hiddenLayer = &MakeBox({-2, 1, 6}, {1, 1, 1}, {0, 0, 1, 1});
    hiddenLayer->Owner().layer = 21;
  };
  Load();
  Draw();
  EXPECT_EQ(renderer.Stats().visible, 3);
  EXPECT_EQ(renderer.Stats().culled, 1);  // The box behind the camera.

  camera->layerCullDistances[9] = 30;
  camera->cullingMask &= ~(1u << 21);
  ImageData image = Draw();
  EXPECT_EQ(renderer.Stats().visible, 1);
  EXPECT_EQ(renderer.Stats().culled, 3);
  Rgb hidden = At(image, Vec2(camera->WorldToScreenPoint({-2, 1, 6})));
  EXPECT_LT(hidden.b, 100) << "a layer left out of the mask is not drawn";
  // Culling looks at bounds: a box reaching into the view is drawn even when its centre is behind the camera.
  behind->Owner().transform.SetLocalScale({1, 1, 12});
  Draw();
  EXPECT_EQ(renderer.Stats().visible, 2);
}

TEST_F(RenderScene, StaticBoxesMergeIntoFewDraws) {
  Camera* camera = nullptr;
  std::vector<MeshRenderer*> boxes;
  build = [&] {
    camera = &MakeCamera({0, 12, -14}, {0, 0, 6});
    MakeSun({50, 30, 0});
    auto red = Material::Create({0.9f, 0.2f, 0.2f, 1});
    auto blue = Material::Create({0.2f, 0.3f, 0.9f, 1});
    for (int i = 0; i < 400; ++i) {
      auto& r = MakeBox({static_cast<float>(i % 20) - 10, 0.25f, static_cast<float>(i / 20)}, {0.5f, 0.5f, 0.5f},
                        {1, 1, 1, 1}, true);
      r.SetMaterial(i % 2 ? red : blue);
      boxes.push_back(&r);
    }
  };
  Load();
  ImageData batched = Draw("static_batched");
  EXPECT_LE(renderer.Stats().drawCalls, 12);
  EXPECT_GE(renderer.Stats().triangles, 400 * 12);
  // The same boxes drawn one by one give the same picture.
  for (MeshRenderer* r : boxes) {
    r->SetEnabled(false);
    r->isStatic = false;
    r->SetEnabled(true);
  }
  ImageData single = Draw();
  EXPECT_GE(renderer.Stats().drawCalls, 400);
  int differing = 0;
  for (size_t i = 0; i < batched.pixels.size(); i += 4)
    if (std::abs(batched.pixels[i] - single.pixels[i]) > 8 ||
        std::abs(batched.pixels[i + 2] - single.pixels[i + 2]) > 8)
      ++differing;
  EXPECT_LT(differing, kWidth * kHeight / 200);
  // A disabled static box leaves its batch.
  for (MeshRenderer* r : boxes) {
    r->SetEnabled(false);
    r->isStatic = true;
    r->SetEnabled(true);
  }
  Vec2 first = Vec2(camera->WorldToScreenPoint({-10, 0.5f, 0}));
  EXPECT_GT(At(Draw(), first).Sum(), 0);
  Rgb before = At(Draw(), first);
  boxes[0]->Owner().SetActive(false);
  Rgb after = At(Draw(), first);
  EXPECT_NE(before.b, after.b);
}

// A row of 400 posts over 400 m built as one mesh, as the city builds a district's walls.
TEST_F(RenderScene, WideStaticMeshIsCutIntoCellsAndKeepsEveryTriangle) {
  Camera* camera = nullptr;
  MeshRenderer* row = nullptr;
  MeshData posts;
  for (int i = 0; i < 400; ++i) {
    MeshData post = bay::MakeBox({0.3f, 1.5f + 0.5f * static_cast<float>(i % 3), 0.3f});
    uint32_t base = static_cast<uint32_t>(posts.positions.size());
    for (Vec3 p : post.positions) posts.positions.push_back(p + Vec3(static_cast<float>(i) - 200, 1, 3));
    posts.normals.insert(posts.normals.end(), post.normals.begin(), post.normals.end());
    for (uint32_t k : post.indices) posts.indices.push_back(base + k);
  }
  const uint32_t total = static_cast<uint32_t>(posts.indices.size());
  ASSERT_GE(total / 3, StaticBatcher::kSpreadTriangles);
  auto material = Material::Create({0.8f, 0.5f, 0.2f, 1});
  build = [&] {
    camera = &MakeCamera({0, 2, -4}, {8, 1, 3});
    MakeSun({50, 30, 0});
    MakeBox({0, -0.05f, 0}, {440, 0.1f, 40}, {0.6f, 0.6f, 0.6f, 1}, true);
    SceneObject& o = SceneObject::Create("Posts");
    row = &o.Add<MeshRenderer>();
    row->mesh = Mesh::Create(posts);
    row->SetMaterial(material);
    row->isStatic = true;
  };
  Load();
  ImageData batched = Draw("static_cut_up");
  // Every triangle lands in exactly one cell, inside the bounds of its range, and the casters' blocks hold them all.
  uint32_t kept = 0;
  int cellsHolding = 0;
  Aabb around;
  for (const auto& cell : StaticBatcher::Shared().Cells()) {
    bool holds = false;
    for (const StaticBatcher::Range& r : cell->ranges) {
      if (r.material != material) continue;
      kept += r.count;
      holds = true;
      around.Encapsulate(r.bounds);
      EXPECT_LE(r.bounds.Size().x, StaticBatcher::kCellSize + 1.0f);
    }
    cellsHolding += holds;
    uint32_t blocked = 0;
    for (const StaticBatcher::ShadowBlock& b : cell->shadowBlocks) blocked += b.count;
    EXPECT_EQ(blocked, cell->casterIndexCount);
  }
  EXPECT_EQ(kept, total);
  EXPECT_GE(cellsHolding, 12);
  EXPECT_NEAR(around.min.x, -200.15f, 0.01f);
  EXPECT_NEAR(around.max.x, 199.15f, 0.01f);
  // The half of the row behind the camera is not drawn, nor cast into the shadow map fitted before it.
  const RenderStats cut = renderer.Stats();
  EXPECT_LT(cut.triangles, static_cast<int>(total / 3) * 2 / 3);
  EXPECT_LT(cut.shadowTriangles, static_cast<int>(total / 3) / 3);

  // Drawn as a plain renderer, the picture is the same.
  row->SetEnabled(false);
  row->isStatic = false;
  row->SetEnabled(true);
  ImageData single = Draw();
  int differing = 0;
  for (size_t i = 0; i < batched.pixels.size(); i += 4)
    if (std::abs(batched.pixels[i] - single.pixels[i]) > 8 ||
        std::abs(batched.pixels[i + 1] - single.pixels[i + 1]) > 8)
      ++differing;
  EXPECT_LT(differing, kWidth * kHeight / 200);
  // Made static again and then switched off, it leaves every cell it was cut into.
  row->SetEnabled(false);
  row->isStatic = true;
  row->SetEnabled(true);
  Draw();
  row->SetEnabled(false);
  Draw();
  for (const auto& cell : StaticBatcher::Shared().Cells())
    for (const StaticBatcher::Range& r : cell->ranges) EXPECT_NE(r.material, material);
}

TEST_F(RenderScene, FogAndSkySettingsBelongToTheScene) {
  Camera* camera = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 2, 0}, {0, 1.5f, 10});
    MakeSun({50, 30, 0});
    MakeBox({0, 1.5f, 60}, {8, 3, 1}, {0.1f, 0.1f, 0.1f, 1});
  };
  Load();
  ImageData image = Draw();
  const Vec2 wall = Vec2(camera->WorldToScreenPoint({0, 1.5f, 59}));
  Rgb clear = At(image, wall);
  EXPECT_LT(clear.Sum(), 150);
  RenderSettings::Active().fog = true;
  RenderSettings::Active().fogStart = 0;
  RenderSettings::Active().fogEnd = 70;
  RenderSettings::Active().fogColor = {1, 1, 1};
  Rgb fogged = At(Draw("fog"), wall);
  EXPECT_GT(fogged.Sum(), 450);
  Load();
  EXPECT_FALSE(RenderSettings::Active().fog) << "a new scene starts without fog";
  Rgb again = At(Draw(), wall);
  EXPECT_LT(again.Sum(), 150);

  // Turning the sky moves its clouds; the horizon band stays.
  auto skyRow = [](const ImageData& image) {
    return std::vector<uint8_t>(image.pixels.begin(), image.pixels.begin() + image.width * 4 * 40);
  };
  std::vector<uint8_t> before = skyRow(Draw());
  RenderSettings::Active().cloudCover = 0.8f;
  std::vector<uint8_t> covered = skyRow(Draw());
  RenderSettings::Active().skyRotation = 90;
  std::vector<uint8_t> turned = skyRow(Draw());
  EXPECT_NE(before, covered);
  EXPECT_NE(covered, turned);
}

TEST_F(RenderScene, CamerasDrawByDepthIntoScreenAndTexture) {
  Camera* hud = nullptr;
  Camera* main = nullptr;
  build = [&] {
    main = &MakeCamera({0, 1, -5}, {0, 1, 0});
    main->cullingMask &= ~(1u << 21);
    main->clear = CameraClear::SolidColor;
    main->backgroundColor = {0, 0, 0, 1};
    SceneObject& o = SceneObject::Create("HudCamera");
    o.transform.SetPosition({100, 0, -5});
    hud = &o.Add<Camera>();
    hud->orthographic = true;
    hud->orthographicSize = 1;
    hud->cullingMask = 1u << 21;
    hud->clear = CameraClear::SolidColor;
    hud->backgroundColor = {0, 0, 1, 1};
    hud->depth = -2;
    hud->targetTexture = Texture::CreateRenderTarget(64, 64);
    auto& marker = MakeBox({100, 0, 0}, {1, 1, 1}, {0, 1, 0, 1});
    marker.Owner().layer = 21;
    marker.SetMaterial(Material::Create({0, 1, 0, 1}));
    marker.materials[0]->shading = Shading::Unlit;
    // A screen in the main view shows what the hud camera saw.
    auto& screen = MakeBox({0, 1, 0}, {2, 2, 0.1f}, {1, 1, 1, 1});
    auto shown = Material::Create(Vec4(1));
    shown->shading = Shading::Unlit;
    shown->texture = hud->targetTexture;
    screen.SetMaterial(shown);
  };
  Load();
  ImageData image = Draw("render_to_texture");
  Rgb centre = At(image, Vec2(main->WorldToScreenPoint({0, 1, -0.06f})));
  EXPECT_GT(centre.g, 150) << "the hud camera's green marker shows on the screen";
  Rgb edge = At(image, Vec2(main->WorldToScreenPoint({0.9f, 1.9f, -0.06f})));
  EXPECT_GT(edge.b, 150) << "and its blue background around it";
  EXPECT_LT(edge.g, 80);
  // The marker itself is not in the main view.
  EXPECT_LT(At(image, Vec2(main->WorldToScreenPoint({100, 0, 0}))).g, 200);
}

// An overlay camera that clears depth and finds nothing to draw may be left out, but not when a later camera
// draws over the picture on the depth it cleared.
TEST_F(RenderScene, DepthClearOfAnEmptyCameraHoldsForTheCameraAfterIt) {
  Camera* main = nullptr;
  Camera* last = nullptr;
  build = [&] {
    main = &MakeCamera({0, 1, -5}, {0, 1, 0});
    main->cullingMask = 1u << 0;
    MakeBox({0, 1, 0}, {2, 2, 0.2f}, {0.9f, 0.1f, 0.1f, 1});
    auto& behind = MakeBox({0, 1, 2}, {3, 3, 0.2f}, {0.1f, 0.1f, 0.9f, 1});
    behind.Owner().layer = 22;
    for (int i = 0; i < 2; ++i) {
      SceneObject& o = SceneObject::Create(i == 0 ? "Overlay" : "Last");
      o.transform.SetPosition({0, 1, -5});
      o.transform.LookAt({0, 1, 0});
      Camera& c = o.Add<Camera>();
      c.depth = static_cast<float>(i + 1);
      c.cullingMask = i == 0 ? 1u << 21 : 1u << 22;
      c.clear = i == 0 ? CameraClear::DepthOnly : CameraClear::Nothing;
      if (i == 1) last = &c;
    }
  };
  Load();
  ImageData image = Draw("depth_clear_kept");
  Vec2 centre = Vec2(main->WorldToScreenPoint({0, 1, 0}));
  Rgb drawn = At(image, centre);
  EXPECT_GT(drawn.b, 2 * drawn.r) << "the last camera draws the far wall over the near one";
  last->SetEnabled(false);
  drawn = At(Draw(), centre);
  EXPECT_GT(drawn.r, 2 * drawn.b) << "the empty overlay leaves the main view as it is";
}

TEST_F(RenderScene, FilterGreysTintsAndFades) {
  Camera* camera = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 1, -5}, {0, 1, 0});
    MakeSun({50, 30, 0});
    MakeBox({0, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
  };
  Load();
  Vec2 middle{kWidth / 2.0f, kHeight / 2.0f};
  Rgb plain = At(Draw(), middle);
  camera->filter.grayscale = 1;
  Rgb grey = At(Draw("filter_grey"), middle);
  EXPECT_NEAR(grey.r, grey.g, 2);
  EXPECT_NEAR(grey.g, grey.b, 2);
  EXPECT_GT(plain.r, grey.r);
  camera->filter = ScreenFilter{};
  camera->filter.fade = {0, 0, 0, 1};
  Rgb black = At(Draw(), middle);
  EXPECT_EQ(black.Sum(), 0);
  // Render scale draws fewer pixels and scales them up; the picture stays in place.
  camera->filter = ScreenFilter{};
  renderer.SetRenderScale(0.5f);
  Rgb scaled = At(Draw("half_scale"), middle);
  EXPECT_NEAR(scaled.r, plain.r, 12);
  renderer.SetRenderScale(1);
  // A later camera that draws nothing and keeps the picture can still fade it.
  SceneObject& o = SceneObject::Create("Fader");
  auto& fader = o.Add<Camera>();
  fader.depth = 5;
  fader.clear = CameraClear::DepthOnly;
  fader.cullingMask = 0;
  fader.filter.fade = {0, 0, 0, 0.5f};
  Rgb faded = At(Draw(), middle);
  EXPECT_NEAR(faded.r, plain.r / 2, 6);
  EXPECT_GT(faded.r, 3 * faded.g);
}

TEST_F(RenderScene, ParticlesEmitLiveAndStop) {
  ParticleSystem* ps = nullptr;
  build = [&] {
    MakeCamera({0, 1, -5}, {0, 1, 0});
    SceneObject& o = SceneObject::Create("Sparks");
    ps = &o.Add<ParticleSystem>();
    ps->rate = 0;
    ps->bursts = {{0, 20}};
    ps->lifetimeMin = ps->lifetimeMax = 0.5f;
    ps->loop = false;
    ps->duration = 1;
  };
  Load();
  engine.Frame(0.1f);
  EXPECT_EQ(ps->ParticleCount(), 20);
  ps->Emit(5);
  EXPECT_EQ(ps->ParticleCount(), 25);
  ps->Stop();
  EXPECT_EQ(ps->ParticleCount(), 25) << "stopping keeps the live particles";
  ps->Simulate(0.6f);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  ps->Simulate(0.1f);
  ps->Play();  // Again while playing: the burst repeats, nothing is lost.
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->ParticleCount(), 40);
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

// Everything at once, for a look at the picture (BAYLINE_TEST_SHOTS) and a check that nothing fails to draw.
TEST_F(RenderScene, ShowcaseDrawsEveryKind) {
  SkinnedMeshRenderer* skin = nullptr;
  build = [&] {
    RenderSettings& s = RenderSettings::Active();
    s.fog = true;
    s.fogStart = 10;
    s.fogEnd = 60;
    MakeCamera({0, 4, -10}, {0, 1, 4});
    MakeSun({40, -40, 0});
    MakeBox({0, -0.05f, 10}, {60, 0.1f, 60}, {0.55f, 0.6f, 0.5f, 1}, true);
    for (int i = 0; i < 6; ++i)
      MakeBox({-8.0f + 3.2f * static_cast<float>(i), 1.0f, 8}, {2, 2, 2}, {0.9f, 0.5f, 0.2f, 1}, true);
    MakeBox({-3, 0.5f, 0}, {1, 1, 1}, {0.2f, 0.4f, 0.9f, 1});
    SceneObject& water = SceneObject::Create("Water");
    water.transform.SetPosition({6, 0.3f, 2});
    auto& w = water.Add<MeshRenderer>();
    w.mesh = Mesh::Create(MakePlane(8, 16));
    auto wm = Material::Create({0.1f, 0.35f, 0.5f, 0.7f});
    wm->shading = Shading::Water;
    w.SetMaterial(wm);

    SceneObject& lamp = SceneObject::Create("Lamp");
    lamp.transform.SetPosition({-3, 1.5f, -1.5f});
    auto& l = lamp.Add<Light>();
    l.type = LightType::Point;
    l.color = {1, 0.6f, 0.2f};
    l.range = 5;
    l.intensity = 2;

    SceneObject& fire = SceneObject::Create("Fire");
    fire.transform.SetPosition({2, 0.2f, 0});
    fire.transform.SetEulerAngles({-90, 0, 0});
    auto& ps = fire.Add<ParticleSystem>();
    ps.rate = 60;
    ps.speedMin = 1;
    ps.speedMax = 2;
    ps.lifetimeMin = 0.5f;
    ps.lifetimeMax = 1.0f;
    ps.startColor = {1, 0.8f, 0.2f, 1};
    ps.startColorAlt = {1, 0.3f, 0.1f, 1};
    ps.sizeOverLifeEnd = 0.2f;
    ps.bursts = {{0, 30}};

    SceneObject& line = SceneObject::Create("Line");
    auto& lr = line.Add<LineRenderer>();
    lr.positions = {{-6, 0.2f, -2}, {-5, 2, -1}, {-4, 0.2f, 0}};
    lr.startColor = {1, 1, 0, 1};
    lr.endColor = {0, 1, 1, 1};

    SceneObject& icon = SceneObject::Create("Icon");
    icon.transform.SetPosition({0, 3.2f, 2});
    auto& sr = icon.Add<SpriteRenderer>();
    sr.billboard = true;
    sr.color = {1, 0.2f, 0.8f, 0.9f};
    sr.size = {0.8f, 0.8f};

    // A bar of two bones bent at its middle.
    SceneObject& rig = SceneObject::Create("Rig");
    rig.transform.SetPosition({4, 0, -3});
    SceneObject& lower = SceneObject::Create("Lower", &rig);
    SceneObject& upper = SceneObject::Create("Upper", &lower);
    upper.transform.SetLocalPosition({0, 1, 0});
    MeshData bar = bay::MakeBox({0.4f, 2, 0.4f}, {0.8f, 0.8f, 0.9f, 1});
    for (Vec3& p : bar.positions) p.y += 1;
    for (const Vec3& p : bar.positions) {
      bar.boneIndices.push_back({static_cast<uint8_t>(p.y > 1 ? 1 : 0), 0, 0, 0});
      bar.boneWeights.push_back({1, 0, 0, 0});
    }
    skin = &rig.Add<SkinnedMeshRenderer>();
    skin->mesh = Mesh::Create(bar);
    skin->SetMaterial(Material::Create(Vec4(1)));
    skin->bones = {Ref<SceneObject>(lower), Ref<SceneObject>(upper)};
    // Mesh space is the rig's space.
    skin->bindPoses = {glm::inverse(lower.transform.LocalToWorld()) * rig.transform.LocalToWorld(),
                       glm::inverse(upper.transform.LocalToWorld()) * rig.transform.LocalToWorld()};
    upper.transform.SetLocalEulerAngles({0, 0, 50});
    SceneObject& blob = SceneObject::Create("Blob", &rig);
    blob.transform.SetLocalPosition({0, 1, 0});
    blob.transform.SetEulerAngles({90, 0, 0});
    blob.Add<Projector>().orthographicSize = 0.8f;
  };
  Load();
  for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 60.0f);
  ImageData image = Draw("showcase");
  EXPECT_GT(renderer.Stats().drawCalls, 5);
}

}  // namespace
}  // namespace bay
