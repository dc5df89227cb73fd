/*
 * Keeps the registry that finds items by ID: they enter it on creation and leave it on
 * destruction.
 */
#include "economy/items/game_item.h"

namespace bay {

void GameItem::OnCreate() { ItemsManager::Register(*this); }

void GameItem::OnDestroy() { ItemsManager::Unregister(*this); }

GameItem* ItemsManager::GetItem(int id) {
  if (id == 0) return nullptr;
  auto it = items.find(id);
  return it == items.end() ? nullptr : it->second.Get();
}

void ItemsManager::Register(GameItem& item) {
  if (item.ID != 0) items[item.ID] = &item;
}

void ItemsManager::Unregister(const GameItem& item) {
  auto it = items.find(item.ID);
  // A later item with the same ID replaces the entry, so destroying the earlier one must not erase
  // it.
  if (it != items.end() && it->second.Get() == &item) items.erase(it);
}

}  // namespace bay
