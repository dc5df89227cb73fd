/*
 * Keeps the game's items in a registry keyed by id, filled from the objects below the registry and
 * queried through static calls. `Init` builds it once: each item found passes through `AddItem`,
 * which settles id clashes, and then runs its own `Init`. Look-ups and late registrations reach
 * the registry through `Instance` and use a static map of loose items when there is none. The
 * debug component at the end lists or empties the same registry.
 */
#include "economy/items/items_manager.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/debug_gui.h"

namespace bay {

std::string_view EnumName(ItemsTypes value) {
  switch (value) {
    case ItemsTypes::None:
      return "None";
    case ItemsTypes::Weapon:
      return "Weapon";
    case ItemsTypes::PatronContainer:
      return "PatronContainer";
    case ItemsTypes::Clothes:
      return "Clothes";
    case ItemsTypes::Accessory:
      return "Accessory";
    case ItemsTypes::Ability:
      return "Ability";
    case ItemsTypes::Pack:
      return "Pack";
    case ItemsTypes::Bonus:
      return "Bonus";
    case ItemsTypes::PowerUp:
      return "PowerUp";
    case ItemsTypes::Vehicle:
      return "Vehicle";
    case ItemsTypes::Money:
      return "Money";
    case ItemsTypes::Animal:
      return "Animal";
  }
  return "";
}

ItemsManager* ItemsManager::Instance() {
  // The scene is searched only while the kept reference answers null, so a search that finds
  // nothing is repeated on the next call.
  if (ItemsManager* m = instance.Get()) return m;
  instance = SceneObject::FindOfType<ItemsManager>();
  return instance.Get();
}

void ItemsManager::OnDestroy() {
  // Another registry may have taken over since; its registration must survive the destruction of
  // this one.
  if (instance.Get() == this) instance = nullptr;
}

void ItemsManager::Init() {
  if (inited) return;
  // Must come before assembling, because `AssembleGameitems` adds to the registered instance,
  // which could still be another object.
  instance = this;
  AssembleGameitems();
  inited = true;
}

const InsertionMap<int, Ref<GameItem>>& ItemsManager::AssembleGameitems() {
  Items.Clear();
  std::vector<GameItem*> found;
  Owner().GetAllInChildren<GameItem>(found, false);
  ItemsManager& registry = instance ? *instance : *this;
  for (GameItem* item : found) {
    registry.AddItem(*item);
    item->Init();
  }
  return Items;
}

bool ItemsManager::AddItem(GameItem& item) {
  // A taken id gets one replacement: an item with id 7, when 7 is in use and its object has slot
  // 42, becomes -42 and is refused only if -42 is taken too.
  if (Items.Contains(item.ID)) {
    if (ShowDebug)
      Log::Warning("{0} - предмет с таким ID уже сеществует. Пытаюсь переполучить ID.", item.ShopVariables.Name);
    GenerateID(item);
  }
  if (Items.Contains(item.ID)) {
    if (ShowDebug) Log::Error("{0} не добавлен. Предмет с таким ID уже сеществует.", item.ShopVariables.Name);
    return false;
  }
  Items.Set(item.ID, Ref<GameItem>(item));
  if (ShowDebug) Log::Info("{0} Added item name : {1}", item.ID, item.Owner().Name());
  return true;
}

int ItemsManager::GenerateID(GameItem& item) {
  // The object's slot is unique among live objects; negative keeps it apart from authored ids.
  item.ID = -static_cast<int>(item.Owner().Id().slot);
  return item.ID;
}

GameItem* ItemsManager::GetItem(int id) {
  // A loadout stores 0 for an empty slot, so 0 answers none without a search.
  if (id == 0) return nullptr;
  if (ItemsManager* registry = Instance()) {
    const Ref<GameItem>* found = registry->Items.Find(id);
    if (registry->ShowDebug) {
      for (const auto& [key, item] : registry->Items)
        Log::Info("{0} {1} {2}", key, item ? item->ShopVariables.Name : std::string(), item ? "False" : "True");
    }
    // An id known to the registry decides the answer even if its reference is empty; loose items
    // serve only ids it lacks.
    if (found) return found->Get();
  }
  auto loose = looseItems.find(id);
  return loose == looseItems.end() ? nullptr : loose->second.Get();
}

void ItemsManager::Register(GameItem& item) {
  if (ItemsManager* registry = Instance()) {
    registry->AddItem(item);
    return;
  }
  // A later loose item replaces an earlier one with the same id; no new id is generated here.
  if (item.ID != 0) looseItems[item.ID] = &item;
}

void ItemsManager::FixLinks() {
  for (const Ref<GameItem>& ref : items) {
    GameItem* item = ref.Get();
    if (!item) continue;
    for (const IconName& sprite : ssss) {
      std::string name = sprite;
      // Turns "PreviewImgAxe" into "Axe"; the 10 is the length of the removed text. If several
      // icons match one item, the last wins.
      for (size_t at; (at = name.find("PreviewImg")) != std::string::npos;) name.erase(at, 10);
      if (name == item->ShopVariables.Name) item->ShopVariables.ItemIcon = sprite;
    }
  }
}

void TestItemSystem::ShowAllItems() {
  ItemsManager* registry = ItemsManager::Instance();
  if (!registry) return;
  Log::Info("{0}", registry->Items.size());
  for (const auto& [id, item] : registry->Items)
    if (item) Log::Info("name {0} ID {1}", item->Owner().Name(), id);
}

void TestItemSystem::ClearAllItems() {
  ItemsManager* registry = ItemsManager::Instance();
  if (!registry) return;
  // `inited` stays set, so calling `Init` again does not refill the registry.
  registry->Items.Clear();
  Log::Info("{0}", registry->Items.size());
}

void TestItemSystem::OnDebugGui() {
  if (Gui::Begin("Debug tools") && Gui::CollapsingHeader("Items")) {
    ItemsManager* registry = ItemsManager::Instance();
    Gui::TextF("{} items registered", registry ? registry->Items.size() : 0);
    if (Gui::Button("Log all items")) ShowAllItems();
    Gui::SameLine();
    if (Gui::Button("Clear the registry")) ClearAllItems();
  }
  Gui::End();
}

}  // namespace bay
