#pragma once
/// Guides the player through buying one item: highlights on the buttons that open the shop, only the categories
/// that matter left visible, a frame over the category and then the entry to press, the buy button once the entry
/// is selected, and the exit button afterwards.

#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class GameItem;
class ShopCategory;
class ShopItem;

class UIHighlightsManager : public Component {
 public:
  static constexpr const char* kTaskText = "buy this item";

  std::vector<Ref<SceneObject>> m_ShopButtons;  ///< Overlays on the buttons that open the shop.
  Ref<SceneObject> m_ExitShopButton, m_BuyShopButton;
  Ref<SceneObject> m_DinamicHighLights;  ///< The movable frame; it takes the size of what it points at.
  float DinamicHighLightMargin = 14;      ///< How far the frame stands out round its target (layout units).
  Ref<ShopCategory> m_TargetShopCategory;
  Ref<ShopItem> m_TargetShopItem;

  static bool InstanceExist() { return instance.Get() != nullptr; }
  static UIHighlightsManager* Instance() { return instance.Get(); }

  /// Targets an item; none ends the targeting.
  void SetTargetItem(GameItem* gameItem);
  void ActivateShopButtonsHighlights(bool on);
  void ActivateExitShopButtonsHighlights(bool on);
  void ActivateBuyShopButtonsHighlights(bool on);
  void ActivateDinamicHighLight(bool on);
  void SetPositionDinamicHighLight(Vec3 pos);
  /// Sizes the frame to go round `target` (a tab or an entry), so it crosses none of the target's text.
  void FitDinamicHighLight(const SceneObject& target);

  GameItem* TargetItem() const { return targetItem.Get(); }
  bool ShopButtonsHighlighted() const { return shopButtons; }
  bool ExitShopButtonsHighlighted() const { return exitShopButtons; }

  void OnCreate() {
    if (!instance) instance = this;
  }
  void OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
  }
  void OnFrame();

 private:
  Ref<GameItem> targetItem;
  bool shopButtons = false;
  bool exitShopButtons = false;
  static inline Ref<UIHighlightsManager> instance;
};

}  // namespace bay
