#pragma once

#include <vector>

#include "platform/core/component.h"

namespace bay {

class GameItemWeapon;

/// Kinds of weapon slots.
enum class WeaponSlotTypes : int { None = -1, Melee = 0, Additional = 1, Main = 2, Heavy = 3, Universal = 4 };

/// The weapon slots of a character. Only the slots' kinds and equipped item ids exist so far.
class WeaponSet {
 public:
  struct Slot {
    WeaponSlotTypes WeaponSlotType = WeaponSlotTypes::Universal;
    int ItemId = 0;  ///< The equipped weapon item; 0 for none.
  };
  std::vector<Slot> Slots;

  /// The index of the first slot of exactly that kind, -1 when none.
  int FirstSlotOfType(WeaponSlotTypes wantedType) const;
  bool SlotIsEmpty(int index) const;
};

/// The per-character controller of weapons. Only equipping into slots, choosing and locking exist so far.
class WeaponController : public Component {
 public:
  bay::WeaponSet WeaponSet;
  int CurrentSlot = -1;

  WeaponSlotTypes GetTargetSlot(const GameItemWeapon& weapon) const;
  /// The id that was in the slot before, or 0; -1 and no change while locked or for a missing slot.
  int EquipWeapon(const GameItemWeapon& weaponItem, int slotIndex, bool temporary);
  void UnEquipWeapon(int slotIndex);
  void ChooseSlot(int slotIndex);
  void LockWeponSet() { locked = true; }
  void UnlockWeponSet() { locked = false; }
  bool Locked() const { return locked; }

 private:
  bool locked = false;
};

}  // namespace bay
