#include "missions/tasks/buy_game_item_task.h"

#include "economy/items/game_item.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/highlights/ui_highlights_manager.h"
#include "missions/engine/qwest.h"
#include "missions/engine/universal_reward.h"
#include "missions/qwest/qwest_profile.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"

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
  if (AddMoneyBeforeStartTask > 0 && !AllowancePaid()) {
    // The money and the mark that it went out reach the disk together, or a relaunch would pay it again or never.
    BaseProfile::SaveTogether together;
    SetAllowancePaid(true);
    UniversalReward grant;
    grant.MoneyReward = AddMoneyBeforeStartTask;
    grant.RewardInGems = InGems;
    grant.GiveMoneyPart();
    if (PlayerInfoManager* info = PlayerInfoManager::Instance()) info->SaveAllInfoValues();
  }
  if (UIHighlightsManager* highlights = UIHighlightsManager::Instance()) {
    highlights->SetTargetItem(targetItem);
    highlights->ActivateShopButtonsHighlights(true);
  }
}

void BuyGameItemTask::BuyItemEvent(GameItem* item) {
  if (!item || item->ID != ItemID) return;
  SetAllowancePaid(false);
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

std::string BuyGameItemTask::AllowanceKey() const {
  if (!CurrentQwest || CurrentQwest->Name.empty()) return {};
  const auto& tasks = CurrentQwest->TasksList;
  for (size_t i = 0; i < tasks.size(); ++i)
    if (tasks[i].get() == this) return QwestProfile::AllowanceKey(CurrentQwest->Name, i);
  return {};
}

bool BuyGameItemTask::AllowancePaid() const {
  std::string key = AllowanceKey();
  return key.empty() ? allowancePaid : QwestProfile::AllowancePaid(key);
}

void BuyGameItemTask::SetAllowancePaid(bool paid) {
  std::string key = AllowanceKey();
  if (key.empty())
    allowancePaid = paid;
  else
    QwestProfile::SetAllowancePaid(key, paid);
}

}  // namespace bay
