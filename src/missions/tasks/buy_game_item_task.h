#pragma once
/// Asks the player to buy an item, highlighting it in the shop. Money handed over for it at the start goes out once
/// for each purchase asked for: a mission given up and started again, in this launch or the next, does not pay it
/// twice.

#include <string>

#include "missions/tasks/base_task.h"

namespace bay {

class BuyGameItemTask : public BaseTask {
 public:
  int ItemID = 0;
  int AddMoneyBeforeStartTask = 0;
  bool InGems = false;

  void TaskStart() override;
  void Release() override;
  void BuyItemEvent(GameItem* item) override;
  void DeactivateHighLights();

 private:
  /// Whether the money before the start went out and the purchase has not come yet: kept with the mission's saved
  /// values, or here for a task outside a named mission.
  bool AllowancePaid() const;
  void SetAllowancePaid(bool paid);
  std::string AllowanceKey() const;

  GameItem* targetItem = nullptr;
  bool allowancePaid = false;
};

}  // namespace bay
