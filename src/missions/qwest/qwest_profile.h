#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace bay {

/// The two mission values of the profile, keyed by these member names.
enum class QwestProfileList { QwestStatus = 0, QwestArrow = 1 };

inline constexpr std::array<std::string_view, 2> kQwestProfileListNames{"QwestStatus", "QwestArrow"};

/// Reads and writes the saved mission values; each write stores at once.
class QwestProfile {
 public:
  /// Mission name to true for each resolved non-repeatable mission; empty by default.
  static std::map<std::string, bool> QwestStatus();
  static void SetQwestStatus(const std::map<std::string, bool>& status);
  /// The direction-arrow setting; true by default.
  static bool QwestArrow();
  static void SetQwestArrow(bool on);
};

}  // namespace bay
