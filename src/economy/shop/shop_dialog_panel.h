#pragma once

#include <vector>

#include "economy/items/items_types.h"
#include "economy/loadout/loadout.h"
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class GameItem;
class ShopDialogPanel;

/// One slot button of a slot dialog: what it holds and whether it can take the dialog's item.
class DialogSlotHelper : public Component {
 public:
  Ref<ShopDialogPanel> DialogPanel;
  bool BuyFirst = false;  ///< A tap buys the slot instead of filling it.
  int SlotIndex = 0;
  IconName EmptySlotIcon;
  Vec4 AvailavleColor{1, 1, 1, 1};
  Vec4 NotAvailavleColor{0.5f, 0.5f, 0.5f, 1};
  Vec4 HighlightedColor{1, 0.85f, 0.2f, 1};

  /// The button's state as the screen draws it.
  bool ButtonInteractable = true;
  Vec4 ButtonIconColor{1, 1, 1, 1};
  IconName ItemIcon;
  bool ItemIconShown = false;

  void OnClick();
  virtual void UpdateSlot(bool isAvailable, const IconName& sprite, bool highlighted);
};

/// A skin-slot button.
class DialogSkinSlotHelper : public DialogSlotHelper {
 public:
  SkinSlot SlotType = SkinSlot::Head;
};

/// The base of the dialogs that place an item into one of several slots.
class ShopDialogPanel : public Component {
 public:
  std::vector<ItemsTypes> DialogPanelTypes;  ///< Item kinds this dialog serves.
  std::vector<Ref<DialogSlotHelper>> DialogHelpers;
  Ref<GameItem> currItem;

  virtual void ProceedSlot(DialogSlotHelper& /*slot*/) {}
  virtual void BuySlot(DialogSlotHelper& /*slot*/) {}
  virtual bool CheckAvailable(DialogSlotHelper& /*slot*/, GameItem* /*item*/) { return true; }
  virtual bool CheckHighlighted(DialogSlotHelper& /*slot*/, GameItem* /*item*/) { return false; }
  virtual IconName GetImage(DialogSlotHelper& /*slot*/) { return {}; }

  /// None keeps the item it holds.
  void UpdatePanel(GameItem* item);
  void Deinit();
};

/// Shows what the player wears per skin slot; nothing can be placed.
class SkinDialogPanel : public ShopDialogPanel {
 public:
  bool CheckAvailable(DialogSlotHelper&, GameItem*) override { return false; }
  IconName GetImage(DialogSlotHelper& slot) override;
};

/// Places a super power into an active or passive ability slot.
class SuperPowerDialogPanel : public ShopDialogPanel {
 public:
  void ProceedSlot(DialogSlotHelper& slot) override;
  bool CheckAvailable(DialogSlotHelper& slot, GameItem* item) override;
  IconName GetImage(DialogSlotHelper& slot) override;
};

}  // namespace bay
