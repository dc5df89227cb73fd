/*
 * Filters a message, counts it if it is an error, echoes it to standard error and then calls the
 * listeners in handle order.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <map>

namespace bay {

namespace {
std::map<int, Log::Listener>& Listeners() {
  static std::map<int, Log::Listener> listeners;
  return listeners;
}
int nextHandle = 1;
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  // Errors pass whatever the filter says, so the error count does not depend on it.
  if (level < filter && level != LogLevel::Error) return;
  if (level == LogLevel::Error) ++errorCount;
  if (echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  // Iterating a copy lets a listener add or remove listeners; one removed meanwhile still gets
  // this message.
  auto copy = Listeners();
  for (auto& [handle, listener] : copy) listener(level, message);
}

int Log::AddListener(Listener listener) {
  int h = nextHandle++;
  Listeners()[h] = std::move(listener);
  return h;
}

void Log::RemoveListener(int handle) { Listeners().erase(handle); }

}  // namespace bay
