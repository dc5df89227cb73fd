#include "runtime/session/time_manager.h"

#include <ctime>

#include "platform/core/wall_clock.h"

namespace bay {
namespace {

/// The local calendar date of a file time, as year * 10000 + month * 100 + day.
int LocalDate(int64_t fileTime) {
  int64_t unixTicks = fileTime - TimeManager::kUnixEpochTicks;
  int64_t seconds = unixTicks / TimeManager::kTicksPerSecond;
  if (unixTicks < 0 && unixTicks % TimeManager::kTicksPerSecond != 0) --seconds;
  auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace

int64_t TimeManager::Now() { return FromUnixMs(WallClock::NowMs()); }

bool TimeManager::OnCoolDown(int64_t cdStartTime, int64_t cooldown) {
  return Now() < cdStartTime + cooldown * kTicksPerSecond;
}

int TimeManager::RemainingCooldawn(int64_t cdStartTime, int64_t cooldown) {
  int64_t left = (cdStartTime + cooldown * kTicksPerSecond - Now()) / kTicksPerSecond;
  // The count has always passed through single precision.
  return static_cast<int>(static_cast<float>(left));
}

bool TimeManager::AnotherDay(int64_t cdStartTime) { return LocalDate(Now()) > LocalDate(cdStartTime); }

}  // namespace bay
