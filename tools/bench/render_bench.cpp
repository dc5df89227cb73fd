/*
 * Times drawing a street of about 4,000 static boxes in an offscreen window. The scene callback
 * builds the street, camera and sun when the scene loads; one frame is then drawn untimed before
 * the samples begin. Each sample ends in glFinish, so it includes the drawing it issued. Two
 * environment variables choose the quality level and a file for a screenshot.
 */
#include <GLES3/gl3.h>

#include "bench.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace bay {
namespace {

constexpr int kBuildings = 100;
constexpr int kProps = 3900;
constexpr float kStreetLength = 250;  ///< (m) ahead of the camera.
constexpr int kPaletteSize = 8;

/// A street seen from one end: buildings on both sides, small props on the pavements and the road.
void BuildStreet() {
  // The fixed seed gives the same street on every run. Adding or reordering draws from it changes
  // all the sizes and places that follow.
  Random rng(7);
  auto box = Mesh::Create(MakeBox(Vec3(1)));
  std::vector<std::shared_ptr<Material>> palette;
  for (int i = 0; i < kPaletteSize; ++i)
    palette.push_back(
        Material::Create(Vec4(0.35f + 0.08f * static_cast<float>(i), 0.5f, 0.75f - 0.06f * static_cast<float>(i), 1)));
  // All boxes share one unit mesh, so an object's scale is its size in metres. The renderer is
  // returned so that a caller can change its flags, as the road does.
  auto place = [&](Vec3 position, Vec3 size, const std::shared_ptr<Material>& material) -> MeshRenderer& {
    SceneObject& o = SceneObject::Create("Box");
    o.transform.SetPosition(position);
    o.transform.SetLocalScale(size);
    auto& r = o.Add<MeshRenderer>();
    r.mesh = box;
    r.SetMaterial(material);
    r.isStatic = true;
    return r;
  };
  for (int i = 0; i < kBuildings; ++i) {
    float side = i % 2 == 0 ? -1.0f : 1.0f;
    // Integer division pairs the buildings across the street, 5 m apart along it: i = 7 is on the
    // right at z = 15, before the 2 m shift. A depth of 4.5 m leaves half a metre between
    // neighbours.
    float z = static_cast<float>(i / 2) * (kStreetLength / (kBuildings / 2));
    float h = rng.Range(8.0f, 40.0f);
    place({side * 18, h / 2, z + 2}, {10, h, 4.5f}, palette[static_cast<size_t>(i) % palette.size()]);
  }
  for (int i = 0; i < kProps; ++i) {
    float s = rng.Range(0.3f, 1.0f);
    // Braces fix the order of the two random draws from left to right; as arguments in parentheses
    // their order would be up to the compiler.
    Vec3 p{rng.Range(-12.0f, 12.0f), s / 2, rng.Range(2.0f, kStreetLength)};
    place(p, {s, s * rng.Range(0.5f, 2.0f), s}, palette[static_cast<size_t>(i) % palette.size()]);
  }
  // The road takes shadows but casts none, as ground does in the city.
  place({0, -0.5f, kStreetLength / 2}, {60, 1, kStreetLength + 20}, Material::Create(Vec4(0.45f, 0.45f, 0.47f, 1)))
      .castShadows = false;
  SceneObject& camera = SceneObject::Create("Camera");
  camera.transform.SetPosition({0, 2.5f, -2});
  camera.transform.LookAt({0, 2, 60});
  // The road ends at z = 260, 262 m from the camera, so the whole street lies within the far
  // plane.
  camera.Add<Camera>().farClip = 400;
  SceneObject& sun = SceneObject::Create("Sun");
  sun.transform.SetEulerAngles({50, 30, 0});
  sun.Add<Light>();
}

BenchWorkload render("render", {"render_ms"}, [](BenchReport& report) {
  Window window;
  if (!window.Open({.width = 1280, .height = 720, .offscreen = true})) {
    Log::Error("render bench: {}", window.Error());
    return;
  }
  Engine engine;
  Renderer renderer(&window);
  engine.AddModule(&renderer);
  // Text that is not a number selects level 0, since atoi returns 0 for it.
  if (const char* q = std::getenv("BAYLINE_BENCH_QUALITY")) renderer.SetQualityLevel(std::atoi(q));
  SceneManager::Register("BenchStreet", [](Scene&) { BuildStreet(); });
  engine.LoadSceneNow("BenchStreet", false);
  engine.Frame(0.016f);
  glFinish();
  report.Figure("render_ms", MedianMs(30, 5, [&] {
                  engine.Frame(0.016f);
                  glFinish();
                }));
  const RenderStats& s = renderer.Stats();
  std::fprintf(
      stderr,
      "render: %d draws, %d shadow draws, %d shadow triangles, %d triangles, %d batches, %d visible, %d culled\n",
      s.drawCalls, s.shadowDrawCalls, s.shadowTriangles, s.triangles, s.staticBatches, s.visible, s.culled);
  // The picture is taken after the samples and the printed statistics, so saving it affects
  // neither.
  if (std::getenv("BAYLINE_BENCH_SHOT")) renderer.SaveScreenshotPng(std::getenv("BAYLINE_BENCH_SHOT"));
  engine.Shutdown();
  engine.RemoveModule(&renderer);
});

}  // namespace
}  // namespace bay
