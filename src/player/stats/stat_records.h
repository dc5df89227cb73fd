#pragma once
/// Stat records of the shop's vehicle screens: a stat with its value, a stat's icon and shown name, and an extra
/// feature line. Pictures are named, as the item records name theirs.

#include <string>
#include <utility>

#include "player/stats/stats_list.h"
#include "runtime/utils/base_list_scriptable.h"

namespace bay {

struct StatAttribute {
  StatsList statType = StatsList::None;
  float value = 0;

  StatAttribute() = default;
  StatAttribute(StatsList type, float v) : statType(type), value(v) {}
  float GetStatValue() const { return value; }
  StatsList StatType() const { return statType; }
  void SetStatValue(float v) { value = v; }
};

struct StatIcon {
  std::string icon;
  StatsList statType = StatsList::Health;
  std::string statShowName;

  const std::string& Icon() const { return icon; }
  StatsList StatType() const { return statType; }
  const std::string& ShowedName() const { return statShowName; }
};

/// A list of stat icons; the vehicle info panel looks its stats' icons and names up in it.
class StatIconList : public BaseListScriptable<StatIcon> {
 public:
  /// The first entry of the stat, else an empty one (no icon, stat Health, no name).
  StatIcon GetDefinition(StatsList stat) const {
    for (const StatIcon& entry : m_Details)
      if (entry.statType == stat) return entry;
    return {};
  }
};

struct AdditionalFeature {
  std::string sprite;
  std::string description;

  AdditionalFeature() = default;
  AdditionalFeature(std::string s, std::string d) : sprite(std::move(s)), description(std::move(d)) {}
  const std::string& GetSprite() const { return sprite; }
  const std::string& GetDescription() const { return description; }
};

}  // namespace bay
