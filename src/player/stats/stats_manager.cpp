#include "player/stats/stats_manager.h"

namespace bay {

float StatsManager::GetPlayerStat(StatsList stat) const {
  auto it = stats.find(stat);
  return it == stats.end() ? 0 : it->second;
}

}  // namespace bay
