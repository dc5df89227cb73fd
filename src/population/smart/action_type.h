#pragma once

namespace bay {

/// How a combat NPC answers an enemy.
enum class ActionType : int {
  Coward = 0,     ///< Always flees.
  Neutral = 1,    ///< Fights above 30% of its health, then flees.
  Agressive = 2,  ///< Always fights.
};

}  // namespace bay
