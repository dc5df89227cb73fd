/*
 * Translates weapon values to text and back by searching one shared table; the way back needs an
 * exact, case-sensitive match.
 */
#include "economy/items/weapon_name_list.h"

#include <string>

namespace bay {

std::string EnumName(WeaponNameList value) {
  for (auto& e : kWeaponNames)
    if (e.value == value) return std::string(e.name);
  return std::to_string(static_cast<int>(value));
}

std::optional<WeaponNameList> ParseWeaponName(std::string_view name) {
  for (auto& e : kWeaponNames)
    if (e.name == name) return e.value;
  return std::nullopt;
}

}  // namespace bay
