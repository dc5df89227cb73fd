#include "combat/weapons/weapon_controller.h"

#include "economy/items/game_item_weapon.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/shop/shop_manager.h"

namespace bay {

int WeaponSet::FirstSlotOfType(WeaponSlotTypes wantedType) const {
  for (size_t i = 0; i < Slots.size(); ++i)
    if (Slots[i].WeaponSlotType == wantedType) return static_cast<int>(i);
  return -1;
}

int WeaponSet::GetEmptySlotOfTypeInt(WeaponSlotTypes wantedType) const {
  for (size_t i = 0; i < Slots.size(); ++i) {
    const WeaponSlot& s = Slots[i];
    if (s.WeaponSlotType != wantedType && s.WeaponSlotType != WeaponSlotTypes::Universal) continue;
    if (!s.Available || s.ItemId != 0 || s.WeaponPrefab) continue;
    if (GameItem* unlock = s.BuyToUnlock.Get(); unlock && !ShopManager::BoughtAlredy(*unlock)) continue;
    return static_cast<int>(i);
  }
  return -1;
}

bool WeaponSet::SlotIsEmpty(int index) const {
  if (index < 0 || index >= static_cast<int>(Slots.size())) return true;
  return Slots[static_cast<size_t>(index)].ItemId == 0;
}

int WeaponController::EquipWeapon(const GameItemWeapon& weaponItem, int slotIndex, bool temporary) {
  if (locked || slotIndex < 0 || slotIndex >= static_cast<int>(WeaponSet.Slots.size())) return -1;
  if (CurrentSlot == slotIndex) CurrentSlot = -1;
  Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
  std::string key = Loadout::KeyFromWeaponSlot(slotIndex);
  int previous = WeaponSet.Slots[static_cast<size_t>(slotIndex)].ItemId;
  loadout.Weapons.Set(key, weaponItem.ID);
  WeaponSet.Slots[static_cast<size_t>(slotIndex)].WeaponPrefab = weaponItem.Weapon;
  WeaponSet.Slots[static_cast<size_t>(slotIndex)].ItemId = weaponItem.ID;
  if (!temporary) PlayerStoreProfile::SaveLoadout();
  return previous;
}

void WeaponController::UnEquipWeapon(int slotIndex) {
  if (locked || slotIndex < 0 || slotIndex >= static_cast<int>(WeaponSet.Slots.size())) return;
  if (CurrentSlot == slotIndex) CurrentSlot = -1;
  PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(slotIndex), 0);
  WeaponSet.Slots[static_cast<size_t>(slotIndex)].WeaponPrefab = nullptr;
  WeaponSet.Slots[static_cast<size_t>(slotIndex)].ItemId = 0;
  PlayerStoreProfile::SaveLoadout();
}

void WeaponController::ChooseSlot(int slotIndex) { CurrentSlot = slotIndex; }

WeaponSlotTypes WeaponController::GetTargetSlot(const GameItemWeapon& weapon) const {
  return weapon.Weapon ? GetTargetSlot(*weapon.Weapon) : weapon.TargetSlot;
}

WeaponSlotTypes WeaponController::GetTargetSlot(const Weapon& weapon) {
  switch (weapon.Type) {
    case WeaponTypes::None:
      return WeaponSlotTypes::None;
    case WeaponTypes::Melee:
      return WeaponSlotTypes::Melee;
    case WeaponTypes::Pistol:
      return WeaponSlotTypes::Additional;
    case WeaponTypes::Rifle:
      return WeaponSlotTypes::Main;
    case WeaponTypes::Heavy:
      return WeaponSlotTypes::Heavy;
    case WeaponTypes::Shotgun:
      return WeaponSlotTypes::Main;
    case WeaponTypes::SMG:
      return WeaponSlotTypes::Additional;
  }
  return WeaponSlotTypes::Universal;
}

}  // namespace bay
