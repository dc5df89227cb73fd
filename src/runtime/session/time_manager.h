#pragma once

#include <cstdint>

namespace bay {

/// Tests on stored time stamps: 64-bit file times (100 ns ticks since 1 January 1601, UTC) made from the clock.
class TimeManager {
 public:
  static constexpr int64_t kTicksPerSecond = 10000000;
  static constexpr int64_t kUnixEpochTicks = 116444736000000000;  ///< 1 January 1970 in file time.

  /// The present moment as a file time.
  static int64_t Now();
  static int64_t FromUnixMs(int64_t unixMs) { return kUnixEpochTicks + unixMs * 10000; }
  /// True while now is before the start plus the cooldown (s).
  static bool OnCoolDown(int64_t cdStartTime, int64_t cooldown);
  /// Whole seconds left, truncated toward zero; negative once passed.
  static int RemainingCooldawn(int64_t cdStartTime, int64_t cooldown);
  /// True when today's local date is later than the local date of the stamp.
  static bool AnotherDay(int64_t cdStartTime);
};

}  // namespace bay
