#pragma once
/// Finds how far the on-foot view must tilt down from the player's line to clear the hero's head: the least tilt,
/// on a grid of fine steps, that a test of the room it leaves passes. A view that already holds a climb starts
/// from last frame's tilt, so that holding it costs a couple of tests a frame; the room is taken to grow with the
/// tilt, as it does against a wall.

#include <cstdint>
#include <functional>
#include <vector>

namespace bay {

class ClimbSearch {
 public:
  /// `steps` coarse steps of `step` radians lie before the pitch limit; each is split into 2^`refinements` fine
  /// ones. `clears(tilt)` tests one tilt (radians).
  ClimbSearch(float step, int steps, int refinements, std::function<bool(float)> clears);
  /// The least fine tilt that clears (radians), searched from `last` when it is above 0, else up from the
  /// smallest; 0 when no tilt clears.
  float Find(float last);
  /// Radians of fine step `f`.
  float Tilt(int f) const { return static_cast<float>(f) * fine; }

 private:
  bool Clears(int f);
  /// From the bottom up a coarse step at a time, then down to the fine step within it.
  int Upwards();
  /// Next to the fine step of `last`, widening the reach each time it does not yet bracket the answer.
  int Around(int from);
  /// The least fine step in (lo, hi] that clears, given that `hi` clears and `lo` does not (or is 0).
  int Narrow(int lo, int hi);

  float fine;
  int perStep;
  int most;  ///< The last fine step below the pitch limit.
  std::function<bool(float)> clears;
  std::vector<int8_t> tried;  ///< Per fine step: 0 not tried, 1 clears, -1 does not.
};

}  // namespace bay
