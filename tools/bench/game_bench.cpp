#include <GLES3/gl3.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "bench.h"
#include "content/scenes/scenes.h"
#include "platform/render/frame_probe.h"
#include "platform/render/renderer.h"

namespace bay {
namespace {

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// Where a frame's time goes, printed with BAYLINE_BENCH_PASSES set: first each pass waited for on its own, then
/// drawn as usual, where the wall time beyond the main thread's shows where it waits for the rasteriser.
void PrintPasses(GameDriver& driver) {
  constexpr int kFrames = 20;
  for (bool wait : {true, false}) {
    FrameProbe::SetEnabled(true, wait);
    driver.Step(kFrames);
    std::fprintf(stderr, "passes %s:%*s wall ms  main cpu ms  other cpu ms\n", wait ? "one by one" : "as drawn", wait ? 7 : 9,
                 "");
    for (const FrameProbe::Pass& p : FrameProbe::Passes())
      std::fprintf(stderr, "  %-24s %7.2f %12.2f %13.2f\n", p.name.c_str(), p.ms / kFrames, p.cpuMs / kFrames,
                   p.otherCpuMs / kFrames);
  }
  FrameProbe::SetEnabled(false);
}

const std::vector<std::string> kGameFigures{"load_s", "load_main_cpu_s", "frame_ms", "frame_main_cpu_ms",
                                            "frame_cpu_ms"};

/// The game as a player sees it: booted through the app's own code straight into the gameplay scene, drawn at
/// 1280x720 with its HUD. `load_s` runs from the start of the boot to the end of the first drawn frame, and
/// `load_main_cpu_s` is the main thread's processor time over it, which a busy machine does not stretch; `frame_ms`
/// is a drawn frame of the hero's view after ten seconds of play, `frame_main_cpu_ms` the main thread's share of it
/// and `frame_cpu_ms` the processor time of all the process's threads, the drawing threads included.
/// BAYLINE_BENCH_PASSES splits a frame into its passes; BAYLINE_BENCH_SHOT names a PNG for the measured view.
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
  if (std::getenv("BAYLINE_BENCH_PASSES")) PrintPasses(driver);
  if (Renderer* renderer = Renderer::Current()) {
    if (const char* shot = std::getenv("BAYLINE_BENCH_SHOT")) renderer->SaveScreenshotPng(shot);
    const RenderStats& s = renderer->Stats();
    std::fprintf(stderr, "game: %d draws, %d triangles, %d shadow triangles\n", s.drawCalls, s.triangles,
                 s.shadowTriangles);
  }
});

}  // namespace
}  // namespace bay
