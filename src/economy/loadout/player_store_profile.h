#pragma once

#include <string>
#include <string_view>

namespace bay {

/// The profile of the player's equipment. Only the stored loadout key and the old weapon flags exist so far.
class PlayerStoreProfile {
 public:
  static constexpr std::string_view kLoadoutKey = "Loadout";
  static void ClearLoadout();
  /// The owned-weapon flag of an older storage scheme; an absent flag reads false and is written back.
  static bool GetOldWeapon(const std::string& weaponName);
};

}  // namespace bay
