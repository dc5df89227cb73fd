// Draws the city's cars side by side on a lot, parked and settled on their wheels, to look at the models.
//   car_lineup [--shot FILE.png] [--brakes] [--frames N]

#include <CLI/CLI.hpp>
#include <cstdio>

#include "content/vehicles/car_templates.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_car.h"

namespace bay {
namespace {

constexpr float kSpacing = 3.0f;  ///< m between car centres.

// Builds the whole scene from inside the scene builder. With brakes set, the row is also turned so
// that the tails face the camera, which stands on the negative z side; otherwise the fronts do.
void BuildLot(bool brakes) {
  SceneObject& ground = SceneObject::Create("Lot");
  // The box is 1 m thick and centred at -0.5, so its top is at y = 0, the level that the line and
  // car heights are measured from.
  ground.transform.SetPosition({0, -0.5f, 0});
  ground.transform.SetLocalScale({60, 1, 60});
  ground.Add<BoxCollider>(Vec3(1));
  auto& r = ground.Add<MeshRenderer>();
  r.mesh = Mesh::Create(MakeBox(Vec3(1)));
  r.SetMaterial(Material::Create({0.33f, 0.34f, 0.36f, 1}, "Asphalt"));
  for (int i = 0; i < 7; ++i) {
    SceneObject& line = SceneObject::Create("Line");
    // Seven lines run from x = -9 to 9. Each is 0.01 thick and centred at 0.005, so it lies on the
    // ground with its top just above it, and having no collider it does not lift a wheel.
    line.transform.SetPosition({(float(i) - 3.0f) * kSpacing, 0.005f, -0.5f});
    line.transform.SetLocalScale({0.1f, 0.01f, 5.5f});
    auto& lr = line.Add<MeshRenderer>();
    lr.mesh = Mesh::Create(MakeBox(Vec3(1)));
    lr.SetMaterial(Material::Create({0.9f, 0.9f, 0.85f, 1}));
  }
  CarKit kit = BuildCarKit();
  std::vector<SceneObject*> templates = BuildCityCars(kit);
  // Centres the row on x = 0 for whatever number of templates comes back: six would start at -7.5
  // and end at 7.5, each midway between two lines.
  float x = -(float(templates.size()) - 1) * 0.5f * kSpacing;
  for (SceneObject* t : templates) {
    // Front wheels turned a little, so the steering shows.
    SceneObject& car = Instantiate(*t, Vec3(x, 0.45f, 0), QuatFromEuler(Vec3(0, brakes ? 20.0f : 150.0f, 0)));
    x += kSpacing;
    if (auto* steering = car.Get<SteeringWheels>())
      for (auto& w : steering->Wheels) w->steerAngle = 20;
    if (brakes) {
      // The taillights belong to a separate prefab, so a copy is attached to the car before they
      // can be lit. This needs every template to carry a DrivableCar with that prefab set.
      auto* specific = car.Get<DrivableCar>()->VehicleSpecificPrefab.Get();
      SceneObject& lit = Instantiate(specific->Owner(), &car, false);
      for (auto& light : lit.Get<CarSpecific>()->Taillights) light->SetActive(true);
    }
  }
  SceneObject& camera = SceneObject::Create("Camera");
  camera.tag = "MainCamera";
  camera.transform.SetPosition({-4, 3.4f, -10.5f});
  camera.transform.LookAt({-0.5f, 0.5f, 0});
  camera.Add<Camera>().farClip = 200;
  SceneObject& sun = SceneObject::Create("Sun");
  sun.transform.SetEulerAngles({50, -30, 0});
  sun.Add<Light>();
}

}  // namespace
}  // namespace bay

int main(int argc, char** argv) {
  using namespace bay;
  CLI::App cli("Draws the city's cars side by side");
  // At the fixed step of 1/30 s, 90 frames give the cars 3 s to drop from their spawn height and
  // come to rest.
  int frames = 90;
  std::string shot = "car_lineup.png";
  bool brakes = false;
  cli.add_option("--frames", frames, "Frames to run before the picture");
  cli.add_option("--shot", shot, "Picture (PNG)");
  cli.add_flag("--brakes", brakes, "Light the brake lights");
  CLI11_PARSE(cli, argc, argv);

  Window window;
  if (!window.Open({.width = 1280, .height = 720, .offscreen = true})) {
    std::fprintf(stderr, "car_lineup: %s\n", window.Error().c_str());
    return 1;
  }
  Engine engine;
  Renderer renderer(&window);
  PhysicsWorld world;
  engine.AddModule(&world);
  engine.AddModule(&renderer);
  SceneManager::Register("Lineup", [brakes](Scene&) { BuildLot(brakes); });
  engine.LoadSceneNow("Lineup", false);
  for (int i = 0; i < frames; ++i) {
    engine.Frame(1.0f / 30.0f);
    // The picture is taken after the last frame is drawn and before Swap, since a back buffer's
    // contents are not guaranteed after a swap.
    if (i == frames - 1 && !renderer.SaveScreenshotPng(shot)) return 1;
    window.Swap();
  }
  // Shut down while the modules still exist, then detach them. They are locals declared after the
  // engine, so they are destroyed before it and must not stay registered.
  engine.Shutdown();
  engine.RemoveModule(&renderer);
  engine.RemoveModule(&world);
  // An error logged during the run fails the tool even when the picture was saved.
  return Log::ErrorCount() > 0 ? 1 : 0;
}
