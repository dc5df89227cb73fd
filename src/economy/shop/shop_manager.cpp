#include "economy/shop/shop_manager.h"

#include <cstdint>

#include "economy/items/game_item.h"
#include "missions/events/game_event_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"

namespace bay {

void ShopManager::ClearBI(bool coinsOnly) {
  BaseProfile::ClearArray<int32_t>(kBoughtItemsKey);
  if (!coinsOnly) BaseProfile::ClearArray<int32_t>(kGemsBoughtItemsKey);
  owned.clear();
}

int ShopManager::OwnedAmount(const GameItem* item) {
  if (!item) return 0;
  auto it = owned.find(item->ID);
  return it == owned.end() ? 0 : it->second;
}

bool ShopManager::BoughtAlredy(const GameItem* item) { return OwnedAmount(item) > 0; }

void ShopManager::Give(GameItem* item, bool /*purchase*/) {
  if (item) ++owned[item->ID];
}

bool ShopManager::Buy(GameItem* item) {
  if (!item || OwnedAmount(item) >= item->ShopVariables.MaxAmount) return false;
  const int price = item->ShopVariables.price;
  const bool gems = item->ShopVariables.gemsPrice;
  if ((gems ? PlayerInfoManager::Gems() : PlayerInfoManager::Money()) < price) return false;
  if (gems) {
    PlayerInfoManager::SetGems(PlayerInfoManager::Gems() - price);
  } else {
    PlayerInfoManager::SetMoney(PlayerInfoManager::Money() - price);
  }
  GameEventManager* events = GameEventManager::TryInstance();
  if (events) events->Event().GetShopEvent();
  Give(item, true);
  // Tasks hear of the purchase only once the item is owned, so a follow-up that asks for it sees it bought.
  if (events) events->Event().BuyItemEvent(item);
  return true;
}

}  // namespace bay
