#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace bay {

/// The mission values of the profile, keyed by these member names.
enum class QwestProfileList { QwestStatus = 0, QwestArrow = 1, QwestAllowance = 2 };

inline constexpr std::array<std::string_view, 3> kQwestProfileListNames{"QwestStatus", "QwestArrow", "QwestAllowance"};

/// Reads and writes the saved mission values; each write stores at once.
class QwestProfile {
 public:
  /// Mission name to true for each resolved non-repeatable mission; empty by default.
  static std::map<std::string, bool> QwestStatus();
  static void SetQwestStatus(const std::map<std::string, bool>& status);
  /// The direction-arrow setting; true by default.
  static bool QwestArrow();
  static void SetQwestArrow(bool on);
  /// The starting money of a purchase that went out while the purchase has not come yet, keyed by the asking task
  /// (see `AllowanceKey`), so that a job started again after a relaunch does not pay it twice; empty by default.
  static bool AllowancePaid(const std::string& key);
  static void SetAllowancePaid(const std::string& key, bool paid);
  /// The key of a mission's task: the mission's name and the task's place in its list.
  static std::string AllowanceKey(std::string_view qwestName, size_t taskIndex);
};

}  // namespace bay
