/*
 * Books the time between marks from three clocks: wall, calling thread and whole process. The last
 * readings and the passes are file-wide and unlocked, so all marks must come from one thread,
 * whose processor time is the one measured. `Restart` has to set the readings before the first
 * `Book`.
 */
#include "platform/render/frame_probe.h"

#include <time.h>

#include "platform/render/detail/gl.h"

namespace bay {
namespace {

bool waits = true;
double lastWall = 0, lastThread = 0, lastProcess = 0;
std::vector<FrameProbe::Pass> passes;

double ClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void FinishDrawing() {
  if (waits && GlContextGeneration() != 0) glFinish();
}

}  // namespace

void FrameProbe::SetEnabled(bool on, bool wait) {
  enabled = on;
  waits = wait;
  passes.clear();
}

void FrameProbe::Restart() {
  FinishDrawing();
  lastWall = ClockMs(CLOCK_MONOTONIC);
  lastThread = ClockMs(CLOCK_THREAD_CPUTIME_ID);
  lastProcess = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
}

void FrameProbe::Book(std::string_view pass) {
  FinishDrawing();
  const double wall = ClockMs(CLOCK_MONOTONIC), thread = ClockMs(CLOCK_THREAD_CPUTIME_ID),
               process = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
  // Process time includes this thread's, so it is subtracted: 12 ms for the process and 5 for the
  // thread leave 7 for the others.
  Pass booked{std::string(pass), wall - lastWall, thread - lastThread, (process - lastProcess) - (thread - lastThread)};
  lastWall = wall;
  lastThread = thread;
  lastProcess = process;
  for (Pass& p : passes)
    if (p.name == pass) {
      p.ms += booked.ms;
      p.cpuMs += booked.cpuMs;
      p.otherCpuMs += booked.otherCpuMs;
      return;
    }
  passes.push_back(std::move(booked));
}

const std::vector<FrameProbe::Pass>& FrameProbe::Passes() { return passes; }

}  // namespace bay
