#pragma once

#include <map>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "player/stats/stats_list.h"

namespace bay {

/// The player's upgradeable stats. Only the listed values and their lookup exist so far.
class StatsManager : public Component {
 public:
  std::map<StatsList, float> stats;

  /// The current value of a stat, 0 when it is not listed.
  float GetPlayerStat(StatsList stat) const;

  /// The scene's manager, the last one created; nullptr when there is none.
  static StatsManager* Instance() { return instance.Get(); }
  void OnCreate() { instance = this; }

 private:
  static inline Ref<StatsManager> instance;
};

}  // namespace bay
