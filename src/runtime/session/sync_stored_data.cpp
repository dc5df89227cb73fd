#include "runtime/session/sync_stored_data.h"

#include <fmt/format.h>

#include "combat/weapons/weapon_name_list.h"
#include "economy/loadout/player_store_profile.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "platform/storage/preferences.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/quality/quality_manager.h"

namespace bay {

void SyncStoredData::OnStart() {
  if (!work) return;
  MendSettings();
  Migrate();
  Invoke("DisablePanel", kPanelTime, [this] { DisablePanel(); });
}

void SyncStoredData::Migrate() {
  if (Preferences::HasKey(VersionKeyHesh) && Preferences::GetString(VersionKeyHesh) == VersionKey) {
    debug = "User already have version actual key";
    return;
  }
  currentMoney = PlayerInfoManager::Money();
  currentExp = PlayerInfoManager::Experience();
  currentSP = PlayerInfoManager::UpgradePoints();
  for (const auto& [weapon, name] : kWeaponNameListNames)
    if (PlayerStoreProfile::GetOldWeapon(std::string(name))) currentMoney += kOldWeaponPayback;
  if (currentMoney == 0 && currentExp == 0) {
    // Nothing to carry over; keeping the key stops a later start from wiping progress earned in this build.
    Preferences::SetString(VersionKeyHesh, VersionKey);
    Preferences::Save();
    return;
  }
  {
    // The reset, the converted values and the key land in one save: a game killed in between keeps the old progress
    // and migrates it again at the next start, never converting money twice nor losing what was converted.
    BaseProfile::SaveTogether oneSave;
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    newMoney = FloatToInt(static_cast<float>(currentMoney) * MoneyExchangeRate);
    newExp = FloatToInt(static_cast<float>(currentExp) * ExpExchangeRate);
    PlayerInfoManager::SetMoney(newMoney);
    PlayerInfoManager::SetExperience(newExp);
    PlayerInfoManager::SetUpgradePoints(currentSP);
    // A value that rose less than its save step would otherwise wait in memory for the next pause.
    if (PlayerInfoManager* values = PlayerInfoManager::Instance()) values->SaveAllInfoValues();
    Preferences::SetString(VersionKeyHesh, VersionKey);
  }
  debug = fmt::format("old money {0}, new money {1} \n old exp {2}, new exp {3}", currentMoney, newMoney, currentExp,
                      newExp);
}

void SyncStoredData::MendSettings() {
  if (Preferences::GetInt(kSettingsMendedKey, 0) >= kSettingsMends) return;
  // Earlier builds stored the view-distance slider's lowest mark the first time the settings opened, though nobody
  // had moved it, and that haze stayed for good. A profile from then forgets that one value, so the city's own haze
  // comes back; any other stored distance was the player's and stays.
  constexpr std::string_view farClip = SystemSettingName(SystemSettingsList::FarClipPlane);
  BaseProfile::SaveTogether oneSave;
  if (BaseProfile::HasKey(farClip) && QualityManager::FarClipPlane() == FloatToInt(QualitySlider::kMinValue))
    BaseProfile::ClearValue(farClip);
  Preferences::SetInt(kSettingsMendedKey, kSettingsMends);
}

void SyncStoredData::ClearAllPrefs() { BaseProfile::ClearBaseProfileWithoutSystemSettings(); }

void SyncStoredData::DisablePanel() {
  if (SceneObject* panel = Panel.Get()) panel->SetActive(false);
}

}  // namespace bay
