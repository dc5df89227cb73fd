#include <GLES3/gl3.h>

#include <chrono>
#include <cstdio>

#include "app/game_driver.h"
#include "bench.h"
#include "content/scenes/scenes.h"
#include "platform/render/renderer.h"

namespace bay {
namespace {

/// The game as a player sees it: booted through the app's own code straight into the gameplay scene, drawn at
/// 1280x720 with its HUD. `load_s` runs from the start of the boot to the end of the first drawn frame; `frame_ms`
/// is a drawn frame of the hero's view after ten seconds of play.
BenchWorkload game("game", {"load_s", "frame_ms"}, [](BenchReport& report) {
  RegisterScenes();
  DriverOptions options;
  options.scene = "Game";
  options.draw = true;
  GameDriver driver(options);
  auto t0 = std::chrono::steady_clock::now();
  if (!driver.Boot()) return;
  driver.Step();
  glFinish();
  report.Figure("load_s", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  driver.Wait(10);
  report.Figure("frame_ms", MedianMs(30, 5, [&] {
                  driver.Step();
                  glFinish();
                }));
  if (Renderer* renderer = Renderer::Current()) {
    const RenderStats& s = renderer->Stats();
    std::fprintf(stderr, "game: %d draws, %d triangles, %d shadow triangles\n", s.drawCalls, s.triangles,
                 s.shadowTriangles);
  }
});

}  // namespace
}  // namespace bay
