#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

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
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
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

TEST_F(RenderScene, SkinFollowsItsBones) {
  Camera* camera = nullptr;
  SceneObject* upper = nullptr;
  build = [&] {
    camera = &MakeCamera({0, 1, -6}, {0, 1, 0});
    MakeSun({50, 30, 0});
    SceneObject& rig = SceneObject::Create("Rig");
    SceneObject& lower = SceneObject::Create("Lower", &rig);
    upper = &SceneObject::Create("Upper", &lower);
    upper->transform.SetLocalPosition({0, 1, 0});
    MeshData bar = bay::MakeBox({0.4f, 2, 0.4f}, {0.9f, 0.9f, 0.9f, 1});
    for (Vec3& p : bar.positions) p.y += 1;
    for (const Vec3& p : bar.positions) {
      bar.boneIndices.push_back({static_cast<uint8_t>(p.y > 1 ? 1 : 0), 0, 0, 0});
      bar.boneWeights.push_back({1, 0, 0, 0});
    }
    auto& skin = rig.Add<SkinnedMeshRenderer>();
    skin.mesh = Mesh::Create(bar);
    skin.SetMaterial(Material::Create(Vec4(1, 0.1f, 0.1f, 1)));
    skin.bones = {Ref<SceneObject>(lower), Ref<SceneObject>(*upper)};
    skin.bindPoses = {glm::inverse(lower.transform.LocalToWorld()), glm::inverse(upper->transform.LocalToWorld())};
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
    for (int i = 0; i < 6; ++i) MakeBox({-8.0f + 3.2f * static_cast<float>(i), 1.0f, 8}, {2, 2, 2}, {0.9f, 0.5f, 0.2f, 1}, true);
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
  };
  Load();
  for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 60.0f);
  ImageData image = Draw("showcase");
  EXPECT_GT(renderer.Stats().drawCalls, 5);
}

}  // namespace
}  // namespace bay
