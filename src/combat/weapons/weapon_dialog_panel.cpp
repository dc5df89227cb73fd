/*
 * Backs the shop dialog in which a weapon is put into one of the hero's slots or a locked slot is
 * bought. A slot button maps its index to a slot of the default weapon controller; CheckAvailable
 * then decides whether the weapon fits and marks the button BuyFirst while the slot is locked.
 * GetImage reads that mark, so CheckAvailable has to run for a button first. ProceedSlot equips
 * the current item, while BuySlot passes the slot's unlock item to BuyWeaponSlot, which the weapon
 * wheel also calls.
 */
#include "combat/weapons/weapon_dialog_panel.h"

#include <fmt/format.h>

#include "combat/weapons/weapon_controller.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "player/managers/player_manager.h"

namespace bay {
namespace {

WeaponController* DefaultWeapons() {
  PlayerManager* pm = PlayerManager::Instance();
  return pm ? pm->DefaultWeaponController.Get() : nullptr;
}

}  // namespace

// The pointer leads into the controller's own Slots storage, so use it at once rather than keep
// it. No controller, or an index outside 0 to size - 1, gives null.
WeaponSlot* DialogWeaponSlotHelper::RelatedSlot() const {
  WeaponController* controller = DefaultWeapons();
  if (!controller || SlotIndex < 0 || SlotIndex >= static_cast<int>(controller->WeaponSet.Slots.size())) return nullptr;
  return &controller->WeaponSet.Slots[static_cast<size_t>(SlotIndex)];
}

bool WeaponDialogPanel::CheckAvailable(DialogSlotHelper& slot, GameItem* item) {
  auto* button = dynamic_cast<DialogWeaponSlotHelper*>(&slot);
  auto* weapon = dynamic_cast<GameItemWeapon*>(item);
  WeaponSlot* related = button ? button->RelatedSlot() : nullptr;
  if (!related || !weapon || !weapon->Weapon) return false;
  // Refreshed before the type test, so a slot of the wrong type still learns its lock state; the
  // early return above leaves the old value in place.
  button->BuyFirst = !related->Available();
  WeaponSlotTypes target = WeaponController::GetTargetSlot(*weapon->Weapon);
  // A Universal slot takes a weapon of any target type, the others need an exact match.
  return related->WeaponSlotType == target || related->WeaponSlotType == WeaponSlotTypes::Universal;
}

IconName WeaponDialogPanel::GetImage(DialogSlotHelper& slot) {
  auto* button = dynamic_cast<DialogWeaponSlotHelper*>(&slot);
  if (!button) return {};
  if (button->BuyFirst) {
    ShopManager* shop = ShopManager::Instance();
    return shop ? shop->ShopIcons.LockedSlotSprite : IconName();
  }
  const int* id = PlayerStoreProfile::CurrentLoadout().Weapons.Find(Loadout::KeyFromWeaponSlot(button->SlotIndex));
  ItemsManager* registry = ItemsManager::Instance();
  GameItem* held = id && registry ? registry->GetItem(*id) : nullptr;
  // An icon needs both a registered item for the loadout's id and a slot that StuffManager does
  // not report as empty.
  return held && !StuffManager::WeaponSlotIsEmpty(button->SlotIndex) ? held->ShopVariables.ItemIcon : IconName();
}

void WeaponDialogPanel::ProceedSlot(DialogSlotHelper& slot) {
  auto* weapon = dynamic_cast<GameItemWeapon*>(currItem.Get());
  if (StuffManager* stuff = StuffManager::Instance(); stuff && weapon)
    stuff->EquipWeapon(weapon, slot.SlotIndex, false);
  if (ShopManager* shop = ShopManager::Instance()) shop->CloseDialogPanel();
}

void WeaponDialogPanel::BuySlot(DialogSlotHelper& slot) {
  auto* button = dynamic_cast<DialogWeaponSlotHelper*>(&slot);
  WeaponSlot* related = button ? button->RelatedSlot() : nullptr;
  if (related) BuyWeaponSlot(related->BuyToUnlock.Get(), nullptr);
}

void WeaponDialogPanel::BuyWeaponSlot(GameItem* weaponSlot, const std::function<void()>& additionalAction) {
  if (!weaponSlot) return;
  const bool canBuy = ShopManager::ItemAvailableForBuy(*weaponSlot) && ShopManager::EnoughMoneyToBuyItem(*weaponSlot);
  // The answer may come after this call has returned, so the callback holds a Ref, looks up the
  // shop and the item again, and does nothing if either is gone.
  Ref<GameItem> item(weaponSlot);
  auto buy = [item, additionalAction] {
    ShopManager* shop = ShopManager::Instance();
    GameItem* slot = item.Get();
    if (!shop || !slot) return;
    shop->Buy(slot);
    shop->UpdateDialogPanel(nullptr);
    if (additionalAction) additionalAction();
  };
  UniversalYesNoPanel* ask = UniversalYesNoPanel::Instance();
  if (!ask) {
    // No question to ask on this screen: only a purchase the player can make goes ahead.
    if (canBuy) buy();
    return;
  }
  ask->DisplayOffer("Buy slot?",
                    fmt::format("Do you realy want to buy {} for {} gems?", weaponSlot->ShopVariables.Name,
                                ShopManager::ShownPrice(*weaponSlot)),
                    buy, nullptr, !canBuy);
}

}  // namespace bay
