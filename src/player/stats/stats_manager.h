#pragma once
/// The player's stat set: per stat an upgrade level 0..5 kept in the profile under the stat's name, and an authored
/// table of six values, one per level, that the player, its vehicles and weapons read as the stat's value.

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "player/stats/stats_list.h"

namespace bay {

class CharacterStat;

/// One stat's table: the value at each upgrade level, and the level reached.
struct StatsMas {
  static constexpr int kLevels = 6;

  std::string name;
  StatsList stat = StatsList::None;
  std::array<float, kLevels> values{};
  int SpentPoints = 0;  ///< The stat's current upgrade level.

  float ActualValue() const;
};

class StatsManager {
 public:
  static constexpr int kMaxStatLevel = StatsMas::kLevels - 1;

  int TimeForFullStaminaRegeneration = 60;  ///< A refill from empty takes this long (s).
  std::vector<StatsMas> upgradeValues;

  /// Ties the set to the component that holds it and to the stamina bar it rebuilds. `Instance` reads none once
  /// the holder is destroyed; the holder binds again after it has been copied.
  void Bind(Component& holder, CharacterStat& staminaBar);
  /// Registers this set as the one upgrades refresh (every call does, so a reloaded or switched player takes
  /// over), then reads the stored levels and rebuilds the stamina bar.
  void Init();
  void UpdateSpentPoints();
  /// Full stamina at the Stamina stat's value, refilled from empty in `TimeForFullStaminaRegeneration`. A set
  /// that does not list Stamina leaves the bar as authored.
  void UpdateStats();
  /// The value of the last entry for the stat; 0 when none lists it.
  float GetPlayerStat(StatsList stat) const;
  bool Lists(StatsList stat) const;

  /// The set registered last whose holder still exists; nullptr otherwise.
  static StatsManager* Instance();
  /// The stored upgrade level, clamped to 0..5; a missing one is stored as 0.
  static int GetStat(StatsList stat);
  /// Stores the level and refreshes the registered set.
  static void SaveStat(StatsList stat, int value);
  static std::string Key(StatsList stat);

 private:
  Ref<Component> holder;
  CharacterStat* stamina = nullptr;

  static inline StatsManager* instance = nullptr;
  static inline Ref<Component> instanceHolder;
};

}  // namespace bay
