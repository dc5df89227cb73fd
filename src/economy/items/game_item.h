#pragma once

#include <map>
#include <string>

#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/core/component.h"

namespace bay {

/// An item's shop record.
struct ShopVariables {
  std::string Name;
  std::string ItemIcon;  ///< Picture name.
  int price = 0;
  bool gemsPrice = false;  ///< The price is in gems.
  int MaxAmount = 1;       ///< How many can be owned.
};

/// An item that can be bought, owned and equipped. Only the id, the shop record and the registry exist so far.
class GameItem : public Component {
 public:
  int ID = 0;  ///< 0 is no item.
  bay::ShopVariables ShopVariables;

  virtual ~GameItem() = default;
  void OnCreate();
  void OnDestroy();
};

/// A weapon item. Only the slot kind and the ammunition kind of its weapon exist so far.
class GameItemWeapon : public GameItem {
 public:
  WeaponSlotTypes TargetSlot = WeaponSlotTypes::Universal;
  AmmoTypes AmmoType = AmmoTypes::None;
  Ref<SceneObject> Weapon;  ///< The weapon template equipped from this item; none for items without a model.
};

/// The item registry by id.
class ItemsManager {
 public:
  /// The registered item of that id, or nullptr (always for 0).
  static GameItem* GetItem(int id);
  static void Register(GameItem& item);
  static void Unregister(const GameItem& item);

 private:
  static inline std::map<int, Ref<GameItem>> items;
};

}  // namespace bay
