#include <GLES3/gl3.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "bench.h"
#include "content/scenes/scenes.h"
#include "platform/render/renderer.h"

namespace bay {
namespace {

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

const std::vector<std::string> kGameFigures{"load_s", "load_main_cpu_s", "frame_ms", "frame_main_cpu_ms",
                                            "frame_cpu_ms"};

/// The game as a player sees it: booted through the app's own code straight into the gameplay scene, drawn at
/// 1280x720 with its HUD. `load_s` runs from the start of the boot to the end of the first drawn frame, and
/// `load_main_cpu_s` is the main thread's processor time over it, which a busy machine does not stretch; `frame_ms`
/// is a drawn frame of the hero's view after ten seconds of play, `frame_main_cpu_ms` the main thread's share of it
/// and `frame_cpu_ms` the processor time of all the process's threads, the drawing threads included.
BenchWorkload game("game", kGameFigures, [](BenchReport& report) {
  RegisterScenes();
  DriverOptions options;
  options.scene = "Game";
  options.draw = true;
  GameDriver driver(options);
  auto t0 = std::chrono::steady_clock::now();
  double loadCpu0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
  if (!driver.Boot()) return;
  driver.Step();
  glFinish();
  report.Figure("load_s", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  report.Figure("load_main_cpu_s", (CpuMs(CLOCK_THREAD_CPUTIME_ID) - loadCpu0) / 1e3);
  driver.Wait(10);
  // Processor time per frame: on a shared machine the wall time mostly measures how long the drawing threads
  // wait for a core, this does not.
  std::vector<double> mainCpu, allCpu;
  report.Figure("frame_ms", MedianMs(30, 5, [&] {
                  double t0 = CpuMs(CLOCK_THREAD_CPUTIME_ID), p0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
                  driver.Step();
                  glFinish();
                  mainCpu.push_back(CpuMs(CLOCK_THREAD_CPUTIME_ID) - t0);
                  allCpu.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - p0);
                }));
  for (auto* times : {&mainCpu, &allCpu}) std::sort(times->begin(), times->end());
  report.Figure("frame_main_cpu_ms", mainCpu[mainCpu.size() / 2]);
  report.Figure("frame_cpu_ms", allCpu[allCpu.size() / 2]);
  if (Renderer* renderer = Renderer::Current()) {
    const RenderStats& s = renderer->Stats();
    std::fprintf(stderr, "game: %d draws, %d triangles, %d shadow triangles\n", s.drawCalls, s.triangles,
                 s.shadowTriangles);
  }
});

}  // namespace
}  // namespace bay
