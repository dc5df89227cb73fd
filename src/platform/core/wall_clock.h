#pragma once
/// The wall clock, in milliseconds since the Unix epoch (UTC). Tests and the playtest driver set it.

#include <cstdint>

namespace bay {

class WallClock {
 public:
  static int64_t NowMs();
  /// Freezes the clock at a time; it then moves only with Advance. Pass a negative value to follow the system again.
  static void Set(int64_t unixMs);
  static void Advance(int64_t ms);
  static bool IsFixed() { return fixedMs >= 0; }
  /// Seconds on a steady clock, for timing a piece of work. While the clock is fixed it reads the fixed time, so a
  /// run on a virtual clock measures no work as slow and plays the same on a busy machine as on an idle one.
  static double SteadySeconds();

 private:
  static inline int64_t fixedMs = -1;
};

}  // namespace bay
