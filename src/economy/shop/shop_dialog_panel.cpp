/*
 * Keeps the slot buttons of a dialog in step with the item to be placed, and passes taps back to
 * the dialog. UpdatePanel questions the panel's virtual hooks about each slot and stores the
 * answers in the slot as plain state for drawing. A tap runs the other way, from the slot to its
 * panel's buy or fill hook. The super power dialog equips currItem, so a tap there has no effect
 * until an item has been set.
 */
#include "economy/shop/shop_dialog_panel.h"

#include "combat/weapons/dialog_superpower_slot_helper.h"
#include "economy/items/game_item_ability.h"
#include "economy/loadout/player_ability_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/shop/shop_manager.h"

namespace bay {

void DialogSlotHelper::OnClick() {
  ShopDialogPanel* panel = DialogPanel.Get();
  if (!panel) return;
  if (BuyFirst)
    panel->BuySlot(*this);
  else
    panel->ProceedSlot(*this);
}

void DialogSlotHelper::UpdateSlot(bool isAvailable, const IconName& sprite, bool highlighted) {
  ButtonInteractable = isAvailable;
  // Highlighting wins over availability in the colour only; an unavailable slot still refuses
  // taps.
  ButtonIconColor = highlighted ? HighlightedColor : (isAvailable ? AvailavleColor : NotAvailavleColor);
  ItemIconShown = !sprite.empty();
  if (ItemIconShown) ItemIcon = sprite;
}

void ShopDialogPanel::UpdatePanel(GameItem* item) {
  if (item) currItem = item;
  // A copy, so a hook that changes DialogHelpers cannot upset the loop.
  std::vector<Ref<DialogSlotHelper>> helpers = DialogHelpers;
  for (const Ref<DialogSlotHelper>& ref : helpers) {
    DialogSlotHelper* slot = ref.Get();
    if (!slot) continue;
    // In this order: the availability test decides whether the slot is sold first, which picks its image.
    bool available = CheckAvailable(*slot, currItem.Get());
    IconName image = GetImage(*slot);
    bool highlighted = CheckHighlighted(*slot, currItem.Get());
    slot->UpdateSlot(available, image, highlighted);
  }
}

void ShopDialogPanel::Deinit() {
  if (ShopManager* shop = ShopManager::Instance()) shop->CloseDialogPanel();
}

IconName SkinDialogPanel::GetImage(DialogSlotHelper& slot) {
  auto* skinSlot = dynamic_cast<DialogSkinSlotHelper*>(&slot);
  if (!skinSlot) return {};
  GameItem* worn = StuffManager::ItemInSkinSlot(skinSlot->SlotType);
  return worn ? worn->ShopVariables.ItemIcon : IconName();
}

bool SuperPowerDialogPanel::CheckAvailable(DialogSlotHelper& slot, GameItem* item) {
  auto* power = dynamic_cast<DialogSuperpowerSlotHelper*>(&slot);
  auto* ability = dynamic_cast<GameItemAbility*>(item);
  if (!power || !ability) return true;
  // Active abilities fit active slots and passive ones fit passive slots. The line above lets
  // every other pairing of slot and item through as available.
  return power->Active == ability->IsActive;
}

IconName SuperPowerDialogPanel::GetImage(DialogSlotHelper& slot) {
  auto* power = dynamic_cast<DialogSuperpowerSlotHelper*>(&slot);
  if (!power) return {};
  // A negative index turns into a huge one here, so the size tests below reject it and the slot
  // shows no icon.
  size_t i = static_cast<size_t>(power->SlotIndex);
  GameItemAbility* held = nullptr;
  if (power->Active && i < PlayerAbilityManager::ActiveAbilities.size())
    held = PlayerAbilityManager::ActiveAbilities[i].Get();
  if (!power->Active && i < PlayerAbilityManager::PasiveAbilities.size())
    held = PlayerAbilityManager::PasiveAbilities[i].Get();
  return held ? held->ShopVariables.ItemIcon : IconName();
}

void SuperPowerDialogPanel::ProceedSlot(DialogSlotHelper& slot) {
  auto* power = dynamic_cast<DialogSuperpowerSlotHelper*>(&slot);
  auto* ability = dynamic_cast<GameItemAbility*>(currItem.Get());
  if (!power || !ability) return;
  // The ability goes into the slot before UpdateInfo runs, so the shop sees the new loadout; the
  // dialog closes even when no StuffManager exists.
  if (StuffManager* stuff = StuffManager::Instance()) stuff->EquipAbility(ability, power->SlotIndex);
  if (ShopManager* shop = ShopManager::Instance()) shop->UpdateInfo();
  Deinit();
}

}  // namespace bay
