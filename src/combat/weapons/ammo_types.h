/*
 * Numbers the kinds of ammunition and gives their names as text. The name table is indexed by the
 * enum's value, so a new kind needs its name at the matching place and a higher bound.
 */
#pragma once

#include <string_view>

namespace bay {

/// The kinds of ammunition; -1 is none.
enum class AmmoTypes : int {
  None = -1,
  mm9 = 0,
  Magnum357 = 1,
  NATO556mm = 2,
  mm762 = 3,
  cal12 = 4,
  Rocket = 5,
  HomingRocket = 6,
  Grenade = 7,
  Battery = 8,
  HVBattery = 9,
};

inline std::string_view EnumName(AmmoTypes value) {
  constexpr std::string_view names[] = {"mm9",    "Magnum357",    "NATO556mm", "mm762",   "cal12",
                                        "Rocket", "HomingRocket", "Grenade",   "Battery", "HVBattery"};
  int i = static_cast<int>(value);
  return i >= 0 && i < 10 ? names[i] : std::string_view("None");
}

}  // namespace bay
