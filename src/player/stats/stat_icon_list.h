#pragma once
/// How a stat is shown on screens: its icon and its shown name.

#include <memory>
#include <string>

#include "player/stats/stats_list.h"
#include "runtime/utils/base_list_scriptable.h"

namespace bay {

struct StatIcon {
  std::string icon;  ///< Icon name; empty for none.
  StatsList statType = StatsList::Health;
  std::string statShowName;

  const std::string& Icon() const { return icon; }
  StatsList StatType() const { return statType; }
  const std::string& ShowedName() const { return statShowName; }
};

class StatIconList : public BaseListScriptable<StatIcon> {
 public:
  /// The first entry of that stat, else an empty one (no icon, stat Health, no name).
  StatIcon GetDefinition(StatsList stat) const {
    for (const StatIcon& s : m_Details)
      if (s.statType == stat) return s;
    return {};
  }
};

}  // namespace bay
