/*
 * Matches an accessory in a catalogue search by its model prefab's address.
 */
#include "economy/items/game_item_skin.h"

namespace bay {

bool GameItemAccessory::SameParametrWithOther(std::span<const ItemParam> parametrs) const {
  return !parametrs.empty() && std::get<const SceneObject*>(parametrs[0]) == ModelPrefab.Get();
}

}  // namespace bay
