#pragma once
/// The host's log: levels, a filter, and listeners (tests count the errors they did not ask for).

#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace bay {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view message);
  template <class... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Debug(fmt::format_string<Args...> f, Args&&... args) {
    if (filter <= LogLevel::Debug) Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  /// Messages below the filter are dropped (default Info).
  static void SetFilter(LogLevel level) { filter = level; }
  static LogLevel Filter() { return filter; }
  /// Writes to standard error are on by default; tests and tools may silence them.
  static void SetEcho(bool on) { echo = on; }
  static int AddListener(Listener listener);
  static void RemoveListener(int handle);
  static int ErrorCount() { return errorCount; }

 private:
  static inline LogLevel filter = LogLevel::Info;
  static inline bool echo = true;
  static inline int errorCount = 0;
};

}  // namespace bay
