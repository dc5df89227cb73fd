#pragma once

#include "platform/core/component.h"

namespace bay {

class GameItem;

/// Singles out shop buttons and an item's shop entry to guide the player. Only the switches exist so far; the
/// highlights themselves come with the shop screen.
class UIHighlightsManager : public Component {
 public:
  static bool InstanceExist() { return instance.Get() != nullptr; }
  static UIHighlightsManager* Instance() { return instance.Get(); }

  void SetTargetItem(GameItem* item) { targetItem = item; }
  void ActivateShopButtonsHighlights(bool on) { shopButtons = on; }
  void ActivateExitShopButtonsHighlights(bool on) { exitShopButtons = on; }
  GameItem* TargetItem() const { return targetItem; }
  bool ShopButtonsHighlighted() const { return shopButtons; }
  bool ExitShopButtonsHighlighted() const { return exitShopButtons; }

  void OnCreate() {
    if (!instance) instance = this;
  }
  void OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
  }

 private:
  GameItem* targetItem = nullptr;
  bool shopButtons = false;
  bool exitShopButtons = false;
  static inline Ref<UIHighlightsManager> instance;
};

}  // namespace bay
