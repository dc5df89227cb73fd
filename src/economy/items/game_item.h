#pragma once

#include <span>
#include <variant>
#include <vector>

#include "economy/items/items_types.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

class Weapon;
class GameItem;

/// One value of the identifying parameters a catalogue search passes to `SameParametrWithOther`; reading it as the
/// wrong alternative throws, as a wrong cast would.
using ItemParam = std::variant<int, const SceneObject*, const Weapon*, const std::vector<Ref<GameItem>>*>;

/// Something the player can buy, own, equip or be given, known everywhere by its integer `ID` (0 is no item).
class GameItem : public Component {
 public:
  int ID = 0;
  ItemsTypes Type = ItemsTypes::None;
  bay::ShopVariables ShopVariables;
  bay::PreviewVariables PreviewVariables;

  virtual bool CanBeBought() const { return true; }
  virtual bool CanBeEquiped() const { return true; }
  /// Runs once, right after the registry tried to register the item.
  virtual void Init() {}
  /// Runs each time the shop selects the item.
  virtual void UpdateItem() {}
  /// Runs after the shop handed the item over.
  virtual void OnBuy() {}
  virtual void OnEquip() {}
  virtual void OnUnequip() {}
  virtual bool SameParametrWithOther(std::span<const ItemParam> /*parametrs*/) const { return false; }
};

}  // namespace bay
