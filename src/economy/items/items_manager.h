#pragma once

#include <map>
#include <string>
#include <vector>

#include "economy/items/game_item.h"
#include "economy/items/insertion_map.h"

namespace bay {

/// The registry of every item of the scene's item tree, by id; built once per gameplay scene by the shop.
class ItemsManager : public Component {
 public:
  static constexpr int kExecutionOrder = -500;  ///< Registers before the shop starts.

  bool ShowDebug = false;            ///< Logs registration and look-ups.
  std::vector<IconName> ssss;        ///< Icons for the icon-linking aid.
  std::vector<Ref<GameItem>> items;  ///< Items for the icon-linking aid.
  bool inited = false;
  InsertionMap<int, Ref<GameItem>> Items;

  /// The registered registry, else the scene's one (kept); may be none.
  static ItemsManager* Instance();
  void Init();
  /// The registry's item of that id, else one registered on its own; none for an unknown id, 0 included.
  static GameItem* GetItem(int id);
  /// Registers an item outside any item tree (rewards and tasks made at run time); with a registry, in it.
  static void Register(GameItem& item);
  const InsertionMap<int, Ref<GameItem>>& AssembleGameitems();
  bool AddItem(GameItem& item);
  int GenerateID(GameItem& item);
  /// Authoring aid: links every item to the icon named after it.
  void FixLinks();

  void OnCreate() { instance = this; }
  void OnDestroy();

 private:
  static inline Ref<ItemsManager> instance;
  static inline std::map<int, Ref<GameItem>> looseItems;
};

/// Debug buttons over the registry, in the debug windows under "Items".
class TestItemSystem : public Component {
 public:
  bool ShowItems = false;   ///< Not read.
  bool ClearItems = false;  ///< Not read.
  /// Logs the number of registered items, then each item's object name and id.
  void ShowAllItems();
  /// Empties the registry, so that every look-up answers none until the next build.
  void ClearAllItems();
  void OnDebugGui();
};

}  // namespace bay
