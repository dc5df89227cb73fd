/*
 * Drives a weapon booth's counter from trigger events: a collider whose owner has a
 * `CharacterSensor` opens the panel, and its exit or the disabling of this component closes it. In
 * between, `atTheBooth` gates browsing and buying. `offered` indexes `ItemIds` and goes unchanged
 * to the booth's `ShowWeapon`, so both lists must keep the same order. Each offer or purchase ends
 * in `Refresh`, which rebuilds the card from the shop's current state.
 */
#include "economy/booth/weapon_booth.h"

#include <fmt/format.h>

#include "economy/booth/ammo_shop.h"
#include "economy/items/game_item.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_manager.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "player/character/player.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {

GameItem* WeaponBooth::Offered() const {
  if (offered < 0 || offered >= static_cast<int>(ItemIds.size())) return nullptr;
  return ItemsManager::GetItem(ItemIds[static_cast<size_t>(offered)]);
}

void WeaponBooth::OnTriggerEnter(Collider& other) {
  if (atTheBooth || ShopManager::IsOpen() || !other.Owner().Get<CharacterSensor>()) return;
  atTheBooth = true;
  // The booth's view stands where the head of a customer at the counter is: it leaves him out of the picture.
  if (AmmoShop* booth = Booth.Get()) {
    Player* customer = other.Owner().GetInParent<Player>();
    booth->playerController = customer ? &customer->Owner() : nullptr;
  }
  // Only controls found active are recorded, so `Leave` does not switch on one that was already
  // off.
  hidden.clear();
  for (const Ref<SceneObject>& control : HiddenWhileOffered)
    if (SceneObject* c = control.Get(); c && c->ActiveSelf()) {
      c->SetActive(false);
      hidden.push_back(control);
    }
  if (SceneObject* p = Panel.Get()) p->SetActive(true);
  Offer(offered);
}

void WeaponBooth::OnTriggerExit(Collider& other) {
  if (other.Owner().Get<CharacterSensor>()) Leave();
}

void WeaponBooth::OnDisable() { Leave(); }

void WeaponBooth::Leave() {
  // Makes a second call harmless, such as `OnDisable` after the customer has already walked out.
  if (!atTheBooth) return;
  atTheBooth = false;
  if (AmmoShop* booth = Booth.Get(); booth && booth->Active()) booth->DeInitShop();
  if (SceneObject* p = Panel.Get()) p->SetActive(false);
  for (const Ref<SceneObject>& control : hidden)
    if (SceneObject* c = control.Get()) c->SetActive(true);
  hidden.clear();
}

void WeaponBooth::Next(int by) {
  int n = static_cast<int>(ItemIds.size());
  if (!atTheBooth || n == 0) return;
  // The added `n` handles a negative remainder: from 0 with `by` -1 and 3 weapons, -1 % 3 is -1,
  // which becomes 2, the last one.
  Offer(((offered + by) % n + n) % n);
}

void WeaponBooth::Offer(int index) {
  offered = index;
  if (AmmoShop* booth = Booth.Get()) booth->ShowWeapon(index);
  Refresh();
}

void WeaponBooth::BuyOffered() {
  GameItem* item = Offered();
  if (!atTheBooth || !item) return;
  ShopManager::Buy(item);
  Refresh();
}

void WeaponBooth::Refresh() {
  GameItem* item = Offered();
  if (Text* t = NameText.Get()) t->text = item ? item->ShopVariables.Name : "";
  Text* price = PriceText.Get();
  if (!price || !item) return;
  price->color = PriceColor;
  // The order matters: an owned weapon says so whatever its level or price, and a missing level is
  // reported before missing money.
  if (ShopManager::BoughtAlredy(*item)) {
    price->text = "Owned";
  } else if (item->ShopVariables.playerLvl > PlayerInfoManager::Level()) {
    price->text = fmt::format("Reach level {}", item->ShopVariables.playerLvl);
    price->color = OutOfReachColor;
  } else if (!ShopManager::EnoughMoneyToBuyItem(*item)) {
    // A tap on Buy is then refused: the card says why, and by how much.
    const int cost = ShopManager::ShownPrice(*item);
    // With a cost of 500 and 320 in hand this reads "500: 180 more needed".
    price->text = fmt::format("{}: {} more needed", cost, cost - PlayerInfoManager::Money());
    price->color = OutOfReachColor;
  } else {
    price->text = std::to_string(ShopManager::ShownPrice(*item));
  }
}

}  // namespace bay
