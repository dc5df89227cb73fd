#pragma once

#include <vector>

#include "combat/weapons/weapon.h"

namespace bay {

class GameItem;
class GameItemWeapon;

/// Kinds of weapon slots.
enum class WeaponSlotTypes : int { None = -1, Melee = 0, Additional = 1, Main = 2, Heavy = 3, Universal = 4 };

/// A character's weapon slots.
class WeaponSet {
 public:
  struct Slot {
    WeaponSlotTypes WeaponSlotType = WeaponSlotTypes::Universal;
    int ItemId = 0;             ///< The equipped weapon item; 0 for none.
    Ref<Weapon> WeaponPrefab;   ///< The template in the slot.
    Ref<GameItem> BuyToUnlock;  ///< The slot is usable only once this item is owned; none: always.
    bool Available = true;
  };
  std::vector<Slot> Slots;

  int FirstSlotOfType(WeaponSlotTypes wantedType) const;
  /// The first slot of the type or Universal that is available, unlocked and empty; -1 when none.
  int GetEmptySlotOfTypeInt(WeaponSlotTypes wantedType) const;
  /// No weapon item in the slot; out-of-range indexes count as empty.
  bool SlotIsEmpty(int index) const;
};

using WeaponSlot = WeaponSet::Slot;

/// A character's weapons. Only the slot handling that the loadout and the shop use exists so far.
class WeaponController : public Component {
 public:
  bay::WeaponSet WeaponSet;
  int CurrentSlot = -1;  ///< -1: fists.

  /// Writes the item into the loadout slot and saves unless `temporary`; the previous id, 0, or -1 when refused.
  int EquipWeapon(const GameItemWeapon& weaponItem, int slotIndex, bool temporary);
  void UnEquipWeapon(int slotIndex);
  void ChooseSlot(int slotIndex);
  void LockWeponSet() { locked = true; }
  void UnlockWeponSet() { locked = false; }
  bool Locked() const { return locked; }
  static WeaponSlotTypes GetTargetSlot(const Weapon& weapon);
  /// By the item's weapon template, else by the slot kind the item names.
  WeaponSlotTypes GetTargetSlot(const GameItemWeapon& weapon) const;

 private:
  bool locked = false;
};

}  // namespace bay
