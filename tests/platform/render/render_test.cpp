#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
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

}  // namespace
}  // namespace bay
