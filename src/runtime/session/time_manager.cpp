#include "runtime/session/time_manager.h"

#include <cstdint>
#include <ctime>

#include "platform/core/wall_clock.h"
#include "platform/math/math.h"

namespace bay {
namespace {

/// The local calendar date of a file time, as year * 10000 + month * 100 + day.
int LocalDate(int64_t fileTime) {
  int64_t unixTicks = 0;
  // A damaged stamp from before any calendar counts as the earliest day.
  if (__builtin_sub_overflow(fileTime, TimeManager::kUnixEpochTicks, &unixTicks)) return 0;
  int64_t seconds = unixTicks / TimeManager::kTicksPerSecond;
  if (unixTicks < 0 && unixTicks % TimeManager::kTicksPerSecond != 0) --seconds;
  auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

/// The end of a cooldown. Stamps are read from the stored profile, so a damaged or far-future one saturates instead of
/// wrapping around.
int64_t CooldownEnd(int64_t cdStartTime, int64_t cooldown) {
  int64_t span = 0, end = 0;
  if (__builtin_mul_overflow(cooldown, TimeManager::kTicksPerSecond, &span))
    span = cooldown < 0 ? INT64_MIN : INT64_MAX;
  if (__builtin_add_overflow(cdStartTime, span, &end)) end = span < 0 ? INT64_MIN : INT64_MAX;
  return end;
}

}  // namespace

int64_t TimeManager::Now() { return FromUnixMs(WallClock::NowMs()); }

bool TimeManager::OnCoolDown(int64_t cdStartTime, int64_t cooldown) {
  return Now() < CooldownEnd(cdStartTime, cooldown);
}

int TimeManager::RemainingCooldawn(int64_t cdStartTime, int64_t cooldown) {
  const int64_t end = CooldownEnd(cdStartTime, cooldown);
  int64_t left = 0;
  if (__builtin_sub_overflow(end, Now(), &left)) left = end < 0 ? INT64_MIN : INT64_MAX;
  // The count has always passed through single precision.
  return FloatToInt(static_cast<float>(left / kTicksPerSecond));
}

bool TimeManager::AnotherDay(int64_t cdStartTime) { return LocalDate(Now()) > LocalDate(cdStartTime); }

}  // namespace bay
