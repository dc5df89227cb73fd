#pragma once
/// Stat records of the shop's vehicle screens: a stat with its value and an extra feature line (stat icons and
/// names are in stat_icon_list.h). Pictures are named, as the item records name theirs.

#include <string>
#include <utility>

#include "player/stats/stats_list.h"
#include "player/stats/stat_icon_list.h"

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

struct AdditionalFeature {
  std::string sprite;
  std::string description;

  AdditionalFeature() = default;
  AdditionalFeature(std::string s, std::string d) : sprite(std::move(s)), description(std::move(d)) {}
  const std::string& GetSprite() const { return sprite; }
  const std::string& GetDescription() const { return description; }
};

}  // namespace bay
