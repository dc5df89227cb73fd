#pragma once
/// Asks the player to buy an item, highlighting it in the shop.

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
  GameItem* targetItem = nullptr;
};

}  // namespace bay
