/*
 * Keeps the live ammunition counts and the shop's stored values in step. Work on a type goes
 * through GetContainer, which runs Init first, so containers placed in the scene are listed and
 * loaded before a count is read or changed. AddAmmo and a repeated AddContainer write the store at
 * once, while Consume changes memory alone and leaves the write to a later SaveAmmo. UpdateAmmo
 * runs the other way and replaces the live count, so unsaved changes are lost to it.
 */
#include "combat/ammo/ammo_manager.h"

#include <algorithm>

#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "economy/items/game_item_ammo.h"
#include "economy/shop/shop_manager.h"
#include "platform/core/scene_object.h"
#include "player/managers/player_manager.h"

namespace bay {

AmmoTypes JointAmmoContainer::AmmoType() const {
  const GameItemAmmo* item = Item.Get();
  return item ? item->AmmoType : AmmoTypes::None;
}

void JointAmmoContainer::SaveAmmo() const {
  // Saving goes through the virtual GetAmmoCount, so a subclass can store another number than
  // Amount; loading writes Amount directly.
  if (const GameItemAmmo* item = Item.Get()) ShopManager::SetBIValue(item->ID, GetAmmoCount());
}

void JointAmmoContainer::UpdateAmmo() {
  const GameItemAmmo* item = Item.Get();
  if (!item) return;
  Amount = ShopManager::GetBIValue(item->ID, false);
  PlayerManager* pm = PlayerManager::Instance();
  WeaponController* weapons = pm ? pm->GetWeaponController() : nullptr;
  // The cast gives null for a weapon that is not ranged, and then the HUD is left alone.
  if (auto* gun = weapons ? dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon()) : nullptr;
      gun && gun->AmmoContainer.Get() == this)
    weapons->UpdateAmmoText(*gun);
}

AmmoManager* AmmoManager::Instance() {
  if (AmmoManager* m = instance.Get()) return m;
  instance = SceneObject::FindOfType<AmmoManager>();
  return instance.Get();
}

void AmmoManager::OnDestroy() {
  // A second manager that goes away must not unregister the one in use.
  if (instance.Get() == this) instance = nullptr;
}

void AmmoManager::Init() {
  if (inited) return;
  // Set before the loading, so a call that comes back to Init meanwhile returns at once.
  inited = true;
  std::vector<JointAmmoContainer*> placed;
  Owner().GetAllInChildren<JointAmmoContainer>(placed, true);
  for (JointAmmoContainer* c : placed) {
    if (std::any_of(containers.begin(), containers.end(), [c](auto& r) { return r.Get() == c; })) continue;
    containers.emplace_back(c);
    c->UpdateAmmo();
  }
}

JointAmmoContainer* AmmoManager::GetContainer(AmmoTypes type) {
  Init();
  // Containers without an item are passed over, which is why callers may use the result's Item
  // unchecked.
  for (auto& r : containers)
    if (JointAmmoContainer* c = r.Get(); c && c->Item && c->AmmoType() == type) return c;
  return nullptr;
}

void AmmoManager::CreateContainer(GameItemAmmo& item) {
  Init();
  if (item.AmmoType == AmmoTypes::None || GetContainer(item.AmmoType)) return;
  SceneObject& o = SceneObject::Create(std::string(EnumName(item.AmmoType)), &Owner());
  auto& c = o.Add<JointAmmoContainer>();
  c.Item = &item;
  // A reserve already stored is the player's; starting from one stack would overwrite it at the next save.
  c.Amount = ShopManager::BoughtAlredy(item) ? ShopManager::GetBIValue(item.ID, item.ShopVariables.gemPrice)
                                             : item.ShopVariables.PerStackAmount;
  containers.emplace_back(&c);
}

void AmmoManager::AddContainer(GameItemAmmo& item) {
  Init();
  // Matched by item id, not by type. With 45 rounds in reserve and a stack of 30, the count
  // becomes 75 and is stored.
  for (auto& r : containers)
    if (JointAmmoContainer* c = r.Get(); c && c->Item && c->Item->ID == item.ID) {
      c->Amount += item.ShopVariables.PerStackAmount;
      c->SaveAmmo();
      return;
    }
  CreateContainer(item);
}

void AmmoManager::AddAmmo(AmmoTypes type) {
  if (type == AmmoTypes::None) return;
  // Counted even when the type has no container; Stacks then rises while Reserve stays 0.
  ++stacks[type];
  if (JointAmmoContainer* c = GetContainer(type)) {
    c->Amount += c->Item->ShopVariables.PerStackAmount;
    // Saved at once: rounds only in memory would be lost by the next purchase or an exit.
    c->SaveAmmo();
  }
  RefreshHud(type);
}

void AmmoManager::RefreshHud(AmmoTypes type) {
  PlayerManager* pm = PlayerManager::Instance();
  WeaponController* weapons = pm ? pm->GetWeaponController() : nullptr;
  if (auto* gun = weapons ? dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon()) : nullptr;
      gun && gun->AmmoType == type)
    weapons->UpdateAmmoText(*gun);
}

void AmmoManager::UpdateAmmo(AmmoTypes type) {
  if (JointAmmoContainer* c = GetContainer(type)) c->UpdateAmmo();
}

void AmmoManager::SaveAmmo(AmmoTypes type) {
  if (JointAmmoContainer* c = GetContainer(type)) c->SaveAmmo();
}

int AmmoManager::Reserve(AmmoTypes type) {
  JointAmmoContainer* c = GetContainer(type);
  return c ? c->Amount : 0;
}

void AmmoManager::Consume(AmmoTypes type, int rounds) {
  // Firing 8 with 5 in reserve leaves 0, not -3.
  if (JointAmmoContainer* c = GetContainer(type)) c->Amount = std::max(0, c->Amount - rounds);
}

}  // namespace bay
