#include "economy/loadout/player_store_profile.h"

#include "runtime/profile/base_profile.h"

namespace bay {

void PlayerStoreProfile::ClearLoadout() { BaseProfile::ClearValue(kLoadoutKey); }

bool PlayerStoreProfile::GetOldWeapon(const std::string& weaponName) {
  return BaseProfile::ResolveValue<bool>(weaponName, false);
}

}  // namespace bay
