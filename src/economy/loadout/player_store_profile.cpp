/*
 * Holds the one loadout in memory and exchanges it with the profile store. The static functions
 * need no component; only Instance() does.
 */
#include "economy/loadout/player_store_profile.h"

#include <stdexcept>

#include "runtime/profile/base_profile.h"

namespace bay {

PlayerStoreProfile& PlayerStoreProfile::Instance() {
  if (PlayerStoreProfile* p = instance.Get()) return *p;
  throw std::runtime_error("PlayerStoreProfile is not initialized");
}

void PlayerStoreProfile::OnDestroy() {
  // A component that is no longer the registered one leaves the reference alone, so a newer one
  // stays registered.
  if (instance.Get() == this) instance = nullptr;
}

Loadout& PlayerStoreProfile::CurrentLoadout() {
  if (!currentLoadout) LoadLoadout();
  return *currentLoadout;
}

void PlayerStoreProfile::LoadLoadout() {
  std::optional<Loadout> stored;
  if (BaseProfile::HasKey(loadoutSavingKey)) {
    try {
      JsonValue json = json::Parse(Preferences::GetString(loadoutSavingKey, ""));
      // Text that parses but carries a missing or different $type is treated like unreadable text
      // and ends in a fresh loadout.
      const JsonValue* type = json.IsObject() ? json.Find("$type") : nullptr;
      if (type && type->IsString() && type->AsString() == Loadout::kProfileType)
        stored = CorsavaSerializier::FromJson<Loadout>(json);
    } catch (const JsonParseError&) {
    }
    if (!stored) Log::Warning("BaseProfile: Error loading value with key = {0}", loadoutSavingKey);
  }
  if (!stored) {
    Log::Warning("Cant find saved loadout. Creating new one.");
    stored.emplace();
  }
  // The old object is destroyed here, so a reference kept from an earlier CurrentLoadout() call
  // must not be used afterwards.
  currentLoadout = std::make_unique<Loadout>(std::move(*stored));
}

void PlayerStoreProfile::SaveLoadout() { BaseProfile::StoreValue(CurrentLoadout(), loadoutSavingKey); }

void PlayerStoreProfile::ClearLoadout() { BaseProfile::ClearValue(loadoutSavingKey); }

bool PlayerStoreProfile::GetOldWeapon(const std::string& weaponName) {
  return BaseProfile::ResolveValue<bool>(weaponName, false);
}

}  // namespace bay
