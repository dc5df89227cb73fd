/*
 * Times the load of the CityTour scene, then frames of it from one street viewpoint, first soon
 * after loading and again once traffic has had time to build up. Physics, navigation and rendering
 * run as modules of one engine, and each timed stretch ends in glFinish, so the drawing it issued
 * counts towards it. A window that will not open ends the workload with no figures.
 */
#include <GLES3/gl3.h>

#include <chrono>

#include "bench.h"
#include "content/scenes/scenes.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "population/traffic/traffic_manager.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace bay {
namespace {

/// Building the bare city scene (no hero, HUD or services) with nothing cached, then frames of downtown at street
/// level.
BenchWorkload city("city", {"city_load_s", "city_frame_ms", "traffic_frame_ms"}, [](BenchReport& report) {
  Window window;
  if (!window.Open({.width = 1280, .height = 720, .offscreen = true})) {
    Log::Error("city bench: {}", window.Error());
    return;
  }
  Engine engine;
  PhysicsWorld physics;
  Navigation navigation;
  Renderer renderer(&window);
  engine.AddModule(&physics);
  engine.AddModule(&navigation);
  engine.AddModule(&renderer);
  RegisterScenes();
  // The clock starts after the window, modules and scene registration are ready, so their set-up
  // does not count as load time.
  auto t0 = std::chrono::steady_clock::now();
  engine.LoadSceneNow("CityTour", false);
  engine.Frame(1.0f / 60);  // the first frame uploads meshes and merges static batches
  glFinish();
  report.Figure("city_load_s", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());

  for (const Viewpoint& view : CityViewpoints()) {
    if (view.name != "downtown_street") continue;
    SceneObject* camera = SceneObject::FindWithTag("MainCamera");
    camera->transform.SetPosition(view.position);
    camera->transform.LookAt(view.target);
  }
  report.Figure("city_frame_ms", MedianMs(30, 5, [&] {
                  engine.Frame(1.0f / 60);
                  glFinish();
                }));
  // Then with the streets full: cars and pedestrians at their caps, driving and walking.
  for (int i = 0; i < 15 * 60; ++i) engine.Frame(1.0f / 60);
  // The loop above plays 900 steps of 1/60 s, fifteen simulated seconds, outside the timing.
  report.Figure("traffic_frame_ms", MedianMs(30, 5, [&] {
                  engine.Frame(1.0f / 60);
                  glFinish();
                }));
  if (TrafficManager* traffic = TrafficManager::TryInstance())
    std::fprintf(stderr, "city: %d cars, %d pedestrians\n", traffic->currentVehicleCount,
                 traffic->currentPedestrianCount);
  const RenderStats& s = renderer.Stats();
  std::fprintf(stderr, "city: %d draws, %d triangles, %d shadow triangles\n", s.drawCalls, s.triangles,
               s.shadowTriangles);
  // The modules are locals destroyed before the engine, so they are taken off it first, in the
  // reverse of the order they were added.
  engine.Shutdown();
  engine.RemoveModule(&renderer);
  engine.RemoveModule(&navigation);
  engine.RemoveModule(&physics);
});

}  // namespace
}  // namespace bay
