#pragma once

#include <string>

#include "platform/core/component.h"

namespace bay {

class GameItem;
class ShopItem;

/// Draws attention to a shop entry the player has never selected: its mark (a shining card and a "NEW" tag)
/// shows until the entry is first selected or its item is bought. Seen items are kept as plain preferences.
class NewItemMark : public Component {
 public:
  static constexpr const char* kSeenPrefix = "ShopItemSeen_";

  Ref<ShopItem> entry;
  Ref<SceneObject> mark;
  Ref<Component> shine;  ///< On while the mark shows.

  static bool Seen(const GameItem& item);
  static void MarkSeen(const GameItem& item);

  void OnLateFrame();
};

}  // namespace bay
