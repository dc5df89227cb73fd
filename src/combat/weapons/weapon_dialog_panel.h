#pragma once

#include <functional>

#include "combat/weapons/weapon_controller.h"
#include "economy/shop/shop_dialog_panel.h"

namespace bay {

/// A weapon-slot button of the shop's weapon dialog; its slot is the one at its index in the hero's weapon set.
class DialogWeaponSlotHelper : public DialogSlotHelper {
 public:
  WeaponSlot* RelatedSlot() const;
};

/// The shop dialog that puts a weapon into one of the hero's weapon slots, or sells a locked slot.
class WeaponDialogPanel : public ShopDialogPanel {
 public:
  void ProceedSlot(DialogSlotHelper& slot) override;
  void BuySlot(DialogSlotHelper& slot) override;
  bool CheckAvailable(DialogSlotHelper& slot, GameItem* item) override;
  IconName GetImage(DialogSlotHelper& slot) override;
  /// Buys the slot's unlock item when the shop sells it and the player can pay, then refreshes the dialog.
  static void BuyWeaponSlot(GameItem* weaponSlot, const std::function<void()>& additionalAction);
};

}  // namespace bay
