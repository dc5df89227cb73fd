/*
 * Looks for the least passing tilt by first bracketing it between a step that fails and one that
 * clears, then halving the bracket in Narrow. Clears stores each result in tried, so overlapping
 * searches never run the same test twice. Nothing resets that store, so one object suits only a
 * room that stays unchanged.
 */
#include "camera_input/modes/climb_search.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bay {

// The initialisers depend on the members' declaration order: most needs perStep, and tried needs
// most. A step of 0.1 with 5 steps and 3 refinements gives fine 0.0125, perStep 8 and most 40.
ClimbSearch::ClimbSearch(float step, int steps, int refinements, std::function<bool(float)> clears)
    : fine(step / static_cast<float>(1 << refinements)),
      perStep(1 << refinements),
      most(std::max(steps, 0) * perStep),
      clears(std::move(clears)),
      tried(static_cast<size_t>(most) + 1, 0) {}

bool ClimbSearch::Clears(int f) {
  int8_t& known = tried[static_cast<size_t>(f)];
  if (known == 0) known = clears(Tilt(f)) ? 1 : -1;
  return known > 0;
}

float ClimbSearch::Find(float last) {
  if (most == 0) return 0;
  const int from = last > 0 ? std::clamp(static_cast<int>(std::lround(last / fine)), 1, most) : 0;
  const int f = from > 0 ? Around(from) : Upwards();
  return f > 0 ? Tilt(f) : 0;
}

int ClimbSearch::Upwards() {
  for (int f = perStep; f <= most; f += perStep)
    if (Clears(f)) return Narrow(f - perStep, f);
  return 0;
}

int ClimbSearch::Around(int from) {
  if (Clears(from)) {
    // Downwards: the answer is this step or below it.
    int hi = from;
    // From step 10, if all clear, the tests go to 9, 7 and 3, then Narrow searches between 0 and
    // 3.
    for (int reach = 1;; reach *= 2) {
      const int lo = std::max(hi - reach, 0);
      if (lo == 0 || !Clears(lo)) return Narrow(lo, hi);
      hi = lo;
    }
  }
  // Upwards: the answer lies above, if anywhere.
  int lo = from;
  for (int reach = 1;; reach *= 2) {
    const int hi = std::min(lo + reach, most);
    if (Clears(hi)) return Narrow(lo, hi);
    if (hi == most) return 0;
    lo = hi;
  }
}

int ClimbSearch::Narrow(int lo, int hi) {
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    (Clears(mid) ? hi : lo) = mid;
  }
  return hi;
}

}  // namespace bay
