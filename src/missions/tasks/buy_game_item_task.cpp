#include "missions/tasks/buy_game_item_task.h"

#include "economy/items/game_item.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/highlights/ui_highlights_manager.h"
#include "missions/engine/universal_reward.h"

namespace bay {

void BuyGameItemTask::TaskStart() {
  StartDialog(DialogData);
  targetItem = ItemsManager::GetItem(ItemID);
  if (targetItem && ShopManager::BoughtAlredy(targetItem) && targetItem->ShopVariables.MaxAmount == 1) {
    MoveTo(NextTask);
    return;
  }
  // Paid again on every start, the money would come back each time the player gave the mission up and walked into
  // its light again.
  if (AddMoneyBeforeStartTask > 0 && !allowancePaid) {
    allowancePaid = true;
    UniversalReward grant;
    grant.MoneyReward = AddMoneyBeforeStartTask;
    grant.RewardInGems = InGems;
    grant.GiveMoneyPart();
  }
  if (UIHighlightsManager* highlights = UIHighlightsManager::Instance()) {
    highlights->SetTargetItem(targetItem);
    highlights->ActivateShopButtonsHighlights(true);
  }
}

void BuyGameItemTask::BuyItemEvent(GameItem* item) {
  if (!item || item->ID != ItemID) return;
  allowancePaid = false;
  DeactivateHighLights();
  MoveTo(NextTask);
}

void BuyGameItemTask::DeactivateHighLights() {
  if (UIHighlightsManager* highlights = UIHighlightsManager::Instance()) {
    highlights->ActivateShopButtonsHighlights(false);
    highlights->SetTargetItem(nullptr);
    highlights->ActivateExitShopButtonsHighlights(true);
  }
}

void BuyGameItemTask::Release() { DeactivateHighLights(); }

}  // namespace bay
