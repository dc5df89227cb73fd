/*
 * Decides how packs and bonuses match a catalogue search, and when a bonus may still be bought.
 */
#include "economy/items/game_item_pack.h"

#include "runtime/player_values/player_info_manager.h"

namespace bay {

bool GameItemPack::SameParametrWithOther(std::span<const ItemParam> parametrs) const {
  // Compares addresses, not contents: only a pointer to this item's own list matches, not an equal
  // copy.
  return !parametrs.empty() && std::get<const std::vector<Ref<GameItem>>*>(parametrs[0]) == &PackedItems;
}

bool GameItemBonus::CanBeBought() const {
  switch (BonusType) {
    case BonusTypes::Money: {
      // Widened, so a value near the cap cannot overflow the test.
      int64_t after = int64_t{PlayerInfoManager::Money()} + BonusValue;
      PlayerInfoManager* info = PlayerInfoManager::Instance();
      return after <= (info ? info->GetMaxValue(PlayerInfoType::Money) : PlayerInfoManager::MoneyMaxValue);
    }
    case BonusTypes::VIP:
      // A VIP bonus must raise the level: at level 2 a bonus of 2 is refused and one of 3 is
      // allowed.
      return PlayerInfoManager::VipLevel() < BonusValue;
    case BonusTypes::WeaponSlot:
      return true;
  }
  return true;
}

bool GameItemBonus::SameParametrWithOther(std::span<const ItemParam> parametrs) const {
  // One parameter matches any bonus of that type; a second one must also equal the value.
  if (parametrs.size() == 1) return std::get<int>(parametrs[0]) == static_cast<int>(BonusType);
  if (parametrs.size() == 2)
    return std::get<int>(parametrs[0]) == static_cast<int>(BonusType) && std::get<int>(parametrs[1]) == BonusValue;
  return false;
}

}  // namespace bay
