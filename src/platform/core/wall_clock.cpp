/*
 * Reads system time, or a fixed value once one is set; the sign of that value selects the mode.
 */
#include "platform/core/wall_clock.h"

#include <chrono>

namespace bay {

int64_t WallClock::NowMs() {
  if (fixedMs >= 0) return fixedMs;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double WallClock::SteadySeconds() {
  if (fixedMs >= 0) return static_cast<double>(fixedMs) / 1000.0;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void WallClock::Set(int64_t unixMs) { fixedMs = unixMs; }

void WallClock::Advance(int64_t ms) {
  // Does nothing while the clock follows the system.
  if (fixedMs >= 0) fixedMs += ms;
}

}  // namespace bay
