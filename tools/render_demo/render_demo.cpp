// Opens a real window on a small street and draws it for a while: a look at the renderer outside the tests.
//   render_demo [--frames N] [--shot FILE.png] [--offscreen]

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

#include "app/picture_scene.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/render_settings.h"
#include "platform/render/trail_renderer.h"

namespace bay {
namespace {

/// Circles the street, so that the trail and the moving shadows show.
struct Circler : Component {
  // In radians, growing by one a second, so a lap takes about 6.3 seconds.
  float angle = 0;
  // Adding the frame's time keeps the speed the same at any frame rate. The circle has radius 4
  // and spans z from 8 to 16, ahead of the camera's usual place.
  void OnFrame() {
    angle += Time::Delta();
    GetTransform().SetPosition({std::cos(angle) * 4, 1.2f, 12 + std::sin(angle) * 4});
  }
};

// Fills the scene that main loads under the name Demo. The street runs along z from -20 to 140,
// with houses on both sides, loose boxes between them and the water centred beyond its far end.
void BuildDemo() {
  RenderSettings& s = RenderSettings::Active();
  s.fog = true;
  s.fogStart = 40;
  s.fogEnd = 160;
  // The fixed seed repeats the same street on every run. House heights and box sizes and places
  // come from this one sequence, so an added or reordered draw changes those after it.
  Random rng(3);
  auto box = Mesh::Create(MakeBox(Vec3(1)));
  const Vec4 palette[] = {{0.93f, 0.55f, 0.35f, 1},
                          {0.95f, 0.85f, 0.55f, 1},
                          {0.55f, 0.7f, 0.85f, 1},
                          {0.75f, 0.75f, 0.72f, 1},
                          {0.6f, 0.8f, 0.55f, 1}};
  std::vector<std::shared_ptr<Material>> materials;
  for (const Vec4& c : palette) materials.push_back(Material::Create(c));
  // The boxes share one unit mesh, so size is the full extent on each axis and p is the centre.
  auto place = [&](Vec3 p, Vec3 size, std::shared_ptr<Material> m) {
    SceneObject& o = SceneObject::Create("Box");
    o.transform.SetPosition(p);
    o.transform.SetLocalScale(size);
    auto& r = o.Add<MeshRenderer>();
    r.mesh = box;
    r.SetMaterial(std::move(m));
    r.isStatic = true;
  };
  place({0, -0.5f, 60}, {80, 1, 160}, Material::Create({0.42f, 0.43f, 0.45f, 1}));
  // The ground's top lies at 0 and the road's at 0.02, which keeps the two surfaces from
  // flickering through each other.
  place({0, 0.01f, 60}, {8, 0.02f, 160}, Material::Create({0.3f, 0.3f, 0.32f, 1}));
  // Houses stand in facing pairs: i / 2 drops the remainder, so 0 and 1 share z = 0, and 38 and 39
  // share z = 133. Being 6 deep and 7 apart, they leave gaps of 1.
  for (int i = 0; i < 40; ++i) {
    float side = i % 2 ? 1.0f : -1.0f;
    float h = rng.Range(6.0f, 24.0f);
    place({side * 14, h / 2, static_cast<float>(i / 2) * 7}, {8, h, 6}, materials[static_cast<size_t>(i) % 5]);
  }
  // Half the size as height rests a box on the ground. Centres within 9 and half sizes up to 0.45
  // keep them short of the house fronts at 10 from the middle.
  for (int i = 0; i < 300; ++i) {
    float s = rng.Range(0.3f, 0.9f);
    place({rng.Range(-9.0f, 9.0f), s / 2, rng.Range(4.0f, 140.0f)}, {s, s, s}, materials[static_cast<size_t>(i) % 5]);
  }
  SceneObject& water = SceneObject::Create("Water");
  water.transform.SetPosition({0, 0.3f, 245});
  auto& sea = water.Add<MeshRenderer>();
  sea.mesh = Mesh::Create(MakePlane(200, 64));
  auto wave = Material::Create({0.12f, 0.38f, 0.52f, 0.8f}, "Sea");
  wave->shading = Shading::Water;
  sea.SetMaterial(wave);
  SceneObject& camera = SceneObject::Create("Camera");
  camera.tag = "MainCamera";
  camera.transform.SetPosition({0, 5, -8});
  camera.transform.LookAt({0, 1, 14});
  // Being set is enough, even to an empty value: the camera then moves down the street to look
  // towards the water.
  if (std::getenv("BAYLINE_DEMO_SEA")) {
    camera.transform.SetPosition({0, 6, 120});
    camera.transform.LookAt({0, 0, 200});
  }
  camera.Add<Camera>().farClip = 300;
  SceneObject& sun = SceneObject::Create("Sun");
  sun.transform.SetEulerAngles({45, -35, 0});
  sun.Add<Light>();

  SceneObject& runner = SceneObject::Create("Runner");
  runner.Add<Circler>();
  auto& body = runner.Add<MeshRenderer>();
  body.mesh = Mesh::Create(MakeSphere(0.5f));
  body.SetMaterial(Material::Create({0.9f, 0.2f, 0.25f, 1}));
  auto& trail = runner.Add<TrailRenderer>();
  trail.time = 1.2f;
  trail.startWidth = 0.5f;
  trail.startColor = {1, 0.9f, 0.4f, 0.9f};
  SceneObject& smoke = SceneObject::Create("Smoke");
  smoke.transform.SetPosition({5, 0.2f, 20});
  smoke.transform.SetEulerAngles({-90, 0, 0});
  auto& ps = smoke.Add<ParticleSystem>();
  ps.rate = 25;
  ps.speedMin = 1;
  ps.speedMax = 2;
  ps.lifetimeMin = 2;
  ps.lifetimeMax = 3;
  ps.sizeMin = 0.6f;
  ps.sizeMax = 1.0f;
  ps.sizeOverLifeEnd = 3;
  ps.startColor = {0.5f, 0.5f, 0.5f, 0.6f};
}

}  // namespace
}  // namespace bay

int main(int argc, char** argv) {
  using namespace bay;
  CLI::App cli("Draws a small street in a window");
  // The default of 120 frames has to be in place before parsing. CLI11_PARSE itself returns from
  // main on --help or a bad argument, so no scene is opened then.
  PictureRun run{.frames = 120};
  AddPictureOptions(cli, run);
  CLI11_PARSE(cli, argc, argv);

  PictureScene scene("render_demo");
  if (!scene.Open({.width = 1280, .height = 720, .offscreen = run.offscreen})) return 1;
  scene.Load("Demo", BuildDemo);
  if (!scene.Run(run.frames, run.shot)) return 1;
  return scene.Finish();
}
