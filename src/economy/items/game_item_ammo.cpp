/*
 * Gives each ammunition item its container at initialisation and matches catalogue searches by
 * ammunition type, passed as an int.
 */
#include "economy/items/game_item_ammo.h"

#include "combat/ammo/ammo_manager.h"

namespace bay {

void GameItemAmmo::Init() {
  if (AmmoManager* ammo = AmmoManager::Instance()) ammo->CreateContainer(*this);
}

bool GameItemAmmo::SameParametrWithOther(std::span<const ItemParam> parametrs) const {
  return !parametrs.empty() && std::get<int>(parametrs[0]) == static_cast<int>(AmmoType);
}

}  // namespace bay
