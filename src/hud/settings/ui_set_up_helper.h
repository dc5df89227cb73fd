#pragma once
/// Holds the upgrade screen's tab panels on the HUD root; the player's set-up hands them to the upgrade manager.

#include <vector>

#include "platform/core/component.h"
#include "player/stats/upgrade_manager.h"

namespace bay {

class UISetUpHelper : public Component {
 public:
  std::vector<UpgradePanel> Panels;
};

}  // namespace bay
