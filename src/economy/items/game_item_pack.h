#pragma once

#include <vector>

#include "economy/items/game_item.h"

namespace bay {

/// A bundle: equipping it gives each packed item in turn.
class GameItemPack : public GameItem {
 public:
  std::vector<Ref<GameItem>> PackedItems;

  GameItemPack() { Type = ItemsTypes::Pack; }
  bool SameParametrWithOther(std::span<const ItemParam> parametrs) const override;
};

enum class BonusTypes : int { VIP = 0, Money = 1, WeaponSlot = 2 };

/// Money, a VIP level, or the unlock of a weapon slot.
class GameItemBonus : public GameItem {
 public:
  BonusTypes BonusType = BonusTypes::Money;
  int BonusValue = 1;

  GameItemBonus() { Type = ItemsTypes::Bonus; }
  bool CanBeBought() const override;
  bool SameParametrWithOther(std::span<const ItemParam> parametrs) const override;
};

}  // namespace bay
