#pragma once

#include "platform/core/event.h"

namespace bay {

/// The in-game HUD root. Only the callbacks run when the pause panel opens exist so far.
class UIGame {
 public:
  static inline Event<> OnPausePanelOpen;
};

}  // namespace bay
