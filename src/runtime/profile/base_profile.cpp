/*
 * Holds the non-template half of the profile store, through which text goes to the preferences.
 * Stores end in `Write`, which saves at once unless a `SaveTogether` scope is open. The progress
 * reset clears listed keys, then calls the managers that clear their own data, all under one such
 * scope.
 */
#include "runtime/profile/base_profile.h"

#include "combat/weapons/weapon_name_list.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/shop/shop_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "missions/training/training_manager.h"
#include "player/stats/stats_list.h"
#include "population/factions/factions_manager.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {

// Inside a scope the text is set but the save is left to the outermost one: an array of 3 elements
// makes 4 writes and 1 save.
void BaseProfile::Write(std::string_view key, const std::string& text) {
  Preferences::SetString(key, text);
  if (heldSaves == 0) Preferences::Save();
}

void BaseProfile::Mismatch(std::string_view key) {
  throw ProfileTypeMismatch(fmt::format("BaseProfile: the record under {} is of another kind", key));
}

// An unreadable length comes back as 0, so only a number out of range gives nothing: 65536 passes,
// while 65537 and -1 do not.
std::optional<int32_t> BaseProfile::StoredLength(std::string_view key) {
  const int32_t n = ResolveValue<int32_t>(LengthKey(key), 0);
  if (n >= 0 && n <= kMaxArrayLength) return n;
  Log::Warning("BaseProfile: Error loading value with key = {0}", LengthKey(key));
  return std::nullopt;
}

void BaseProfile::ClearBaseProfileWithoutSystemSettings() {
  // One save for the whole reset: a game killed during it keeps the old progress whole, never half of it.
  SaveTogether oneSave;
  // `ClearValue` asks for no save itself; the end of `oneSave` does.
  for (const auto& [stat, name] : kStatsListNames) ClearValue(name);
  for (const auto& [weapon, name] : kWeaponNameListNames) ClearValue(name);
  for (std::string_view name : kQwestProfileListNames) ClearValue(name);
  ClearValue(kSkipTrainingKey);
  TrainingManager::ClearCompletedTrainingsInfo();
  ShopManager::ClearBI(false);
  PlayerStoreProfile::ClearLoadout();
  FactionsManager::ClearPlayerRelations();
  PlayerInfoManager::ClearPlayerInfo();
}

float BaseProfile::SoundVolume() { return static_cast<float>(ResolveValue<double>(kSoundVolumeKey, 1.0)); }
// Widening is exact, so the float read back equals the one stored.
void BaseProfile::SetSoundVolume(float volume) { StoreValue(static_cast<double>(volume), kSoundVolumeKey); }
float BaseProfile::MusicVolume() { return ResolveValue<float>(kMusicVolumeKey, 1.0f); }
void BaseProfile::SetMusicVolume(float volume) { StoreValue(volume, kMusicVolumeKey); }
bool BaseProfile::SkipTraining() { return ResolveValue<bool>(kSkipTrainingKey, false); }
void BaseProfile::SetSkipTraining(bool skip) { StoreValue(skip, kSkipTrainingKey); }

}  // namespace bay
