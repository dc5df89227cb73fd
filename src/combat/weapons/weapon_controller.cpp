#include "combat/weapons/weapon_controller.h"

#include "economy/items/game_item.h"

namespace bay {

int WeaponSet::FirstSlotOfType(WeaponSlotTypes wantedType) const {
  for (size_t i = 0; i < Slots.size(); ++i)
    if (Slots[i].WeaponSlotType == wantedType) return static_cast<int>(i);
  return -1;
}

bool WeaponSet::SlotIsEmpty(int index) const {
  return index < 0 || index >= static_cast<int>(Slots.size()) || Slots[static_cast<size_t>(index)].ItemId == 0;
}

WeaponSlotTypes WeaponController::GetTargetSlot(const GameItemWeapon& weapon) const { return weapon.TargetSlot; }

int WeaponController::EquipWeapon(const GameItemWeapon& weaponItem, int slotIndex, bool /*temporary*/) {
  if (locked || slotIndex < 0 || slotIndex >= static_cast<int>(WeaponSet.Slots.size())) return -1;
  auto& slot = WeaponSet.Slots[static_cast<size_t>(slotIndex)];
  int previous = slot.ItemId;
  slot.ItemId = weaponItem.ID;
  return previous;
}

void WeaponController::UnEquipWeapon(int slotIndex) {
  if (locked || slotIndex < 0 || slotIndex >= static_cast<int>(WeaponSet.Slots.size())) return;
  if (CurrentSlot == slotIndex) CurrentSlot = -1;
  WeaponSet.Slots[static_cast<size_t>(slotIndex)].ItemId = 0;
}

void WeaponController::ChooseSlot(int slotIndex) { CurrentSlot = slotIndex; }

}  // namespace bay
