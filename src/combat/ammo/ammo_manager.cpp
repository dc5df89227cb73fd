#include "combat/ammo/ammo_manager.h"

#include <algorithm>

#include "economy/items/game_item_ammo.h"
#include "economy/shop/shop_manager.h"
#include "platform/core/scene_object.h"

namespace bay {

AmmoManager* AmmoManager::Instance() {
  if (AmmoManager* m = instance.Get()) return m;
  instance = SceneObject::FindOfType<AmmoManager>();
  return instance.Get();
}

void AmmoManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

AmmoManager::AmmoContainer* AmmoManager::Container(AmmoTypes type) {
  for (AmmoContainer& c : containers)
    if (c.AmmoType == type && c.Item) return &c;
  return nullptr;
}

void AmmoManager::CreateContainer(GameItemAmmo& item) {
  if (item.AmmoType == AmmoTypes::None || Container(item.AmmoType)) return;
  // Bought rounds live in the store; one stack only for a type never bought.
  int amount = ShopManager::BoughtAlredy(item) ? ShopManager::GetBIValue(item.ID, item.ShopVariables.gemPrice)
                                               : item.ShopVariables.PerStackAmount;
  containers.push_back({item.AmmoType, Ref<GameItemAmmo>(item), amount});
}

void AmmoManager::AddAmmo(AmmoTypes type) {
  if (type == AmmoTypes::None) return;
  ++stacks[type];
  AmmoContainer* c = Container(type);
  if (!c) return;
  c->Amount += c->Item->ShopVariables.PerStackAmount;
  SaveAmmo(type);
}

void AmmoManager::UpdateAmmo(AmmoTypes type) {
  if (AmmoContainer* c = Container(type))
    c->Amount = ShopManager::GetBIValue(c->Item->ID, c->Item->ShopVariables.gemPrice);
}

void AmmoManager::SaveAmmo(AmmoTypes type) {
  if (AmmoContainer* c = Container(type)) ShopManager::SetBIValue(c->Item->ID, c->Amount);
}

int AmmoManager::Reserve(AmmoTypes type) {
  AmmoContainer* c = Container(type);
  return c ? c->Amount : 0;
}

void AmmoManager::Consume(AmmoTypes type, int rounds) {
  if (AmmoContainer* c = Container(type)) c->Amount = std::max(0, c->Amount - rounds);
}

}  // namespace bay
