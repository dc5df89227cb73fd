#pragma once
/// A step of a mission. Each kind of task overrides the game-event handlers it reacts to.

#include <string>

#include "missions/events/i_event.h"

namespace bay {

class GameItem;
class Qwest;

class BaseTask : public IEvent {
 public:
  /// A bought item; raised only towards mission tasks.
  virtual void BuyItemEvent(GameItem* /*item*/) {}
  std::string TaskText;  ///< Shown in the HUD feed; respawners match it too.
  Qwest* CurrentQwest = nullptr;
};

}  // namespace bay
