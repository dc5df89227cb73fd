#pragma once

#include "combat/ammo/ammo_manager.h"
#include "economy/items/game_item.h"

namespace bay {

/// A stack of rounds of one ammunition type; its owned amount in the store is the live reserve.
class GameItemAmmo : public GameItem {
 public:
  AmmoTypes AmmoType = AmmoTypes::None;
  Ref<SceneObject> ammoPrefab;  ///< Not read.

  GameItemAmmo() { Type = ItemsTypes::PatronContainer; }
  void Init() override;
  bool SameParametrWithOther(std::span<const ItemParam> parametrs) const override;
};

}  // namespace bay
