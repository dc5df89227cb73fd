/*
 * Turns stored upgrade levels into stat values and rebuilds the stamina bar from them. Bind comes
 * before Init, since an unbound set neither registers itself nor has a bar to fill. SaveStat
 * writes to the profile and then runs Init on the registered set, which reads the levels back.
 */
#include "player/stats/stats_manager.h"

#include <algorithm>

#include "player/stats/character_stat.h"
#include "runtime/profile/base_profile.h"

namespace bay {

float StatsMas::ActualValue() const { return values[static_cast<size_t>(std::clamp(SpentPoints, 0, kLevels - 1))]; }

void StatsManager::Bind(Component& owner, CharacterStat& staminaBar) {
  holder = &owner;
  // Kept as a plain pointer, so the bar must live as long as the set uses it.
  stamina = &staminaBar;
}

void StatsManager::Init() {
  if (holder) {
    instance = this;
    instanceHolder = holder;
  }
  // Levels come first because UpdateStats picks its value by SpentPoints.
  UpdateSpentPoints();
  UpdateStats();
}

void StatsManager::UpdateSpentPoints() {
  for (StatsMas& entry : upgradeValues) entry.SpentPoints = GetStat(entry.stat);
}

void StatsManager::UpdateStats() {
  if (!stamina || !Lists(StatsList::Stamina)) return;
  float s = GetPlayerStat(StatsList::Stamina);
  stamina->Setup(s, s);
  // A Stamina value of 120 over 60 s gives 2 per second.
  stamina->SetRegenPerSecond(TimeForFullStaminaRegeneration > 0 ? s / static_cast<float>(TimeForFullStaminaRegeneration)
                                                                 : 0);
}

float StatsManager::GetPlayerStat(StatsList stat) const {
  for (auto it = upgradeValues.rbegin(); it != upgradeValues.rend(); ++it)
    if (it->stat == stat) return it->ActualValue();
  return 0;
}

bool StatsManager::Lists(StatsList stat) const {
  return std::any_of(upgradeValues.begin(), upgradeValues.end(), [stat](const StatsMas& e) { return e.stat == stat; });
}

StatsManager* StatsManager::Instance() { return instanceHolder ? instance : nullptr; }

std::string StatsManager::Key(StatsList stat) {
  for (const auto& [member, name] : kStatsListNames)
    if (member == stat) return std::string(name);
  return std::to_string(static_cast<int>(stat));
}

int StatsManager::GetStat(StatsList stat) {
  return std::clamp(BaseProfile::ResolveValue<int>(Key(stat), 0), 0, kMaxStatLevel);
}

void StatsManager::SaveStat(StatsList stat, int value) {
  // Stored as given and clamped on reading: a stored 7 reads as 5.
  BaseProfile::StoreValue(value, Key(stat));
  if (StatsManager* set = Instance()) set->Init();
}

}  // namespace bay
