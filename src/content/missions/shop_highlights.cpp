#include "content/missions/shop_highlights.h"

#include <string>

#include "content/ui/theme.h"
#include "economy/items/game_item.h"
#include "economy/shop/shop_element.h"
#include "hud/highlights/ui_highlights_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bay::missions {

namespace {
using namespace theme;

constexpr float kFrameMargin = 14;  ///< How far a frame stands out round what it marks (layout units).

/// An accent frame filling `parent` and a little more; it takes no pointer and starts hidden.
SceneObject& Frame(SceneObject& parent, const std::string& name) {
  SceneObject& frame = Fill(name, parent, -kFrameMargin);
  Image& look = Panel(frame, Rgba(palette::kUiAccent));
  look.color.w = 0.45f;
  look.raycastTarget = false;
  frame.SetActive(false);
  return frame;
}

}  // namespace

void BuildShopHighlights(Button& shopButton, SceneObject& shopPanel, Button& exitButton) {
  SceneObject& root = SceneObject::Create("ShopHighlights");
  UIHighlightsManager& highlights = root.Add<UIHighlightsManager>();
  highlights.m_ShopButtons.emplace_back(&Frame(shopButton.Owner(), "ShopButtonHighlight"));
  highlights.m_ExitShopButton = Frame(exitButton.Owner(), "ExitShopHighlight");
  if (SceneObject* buy = shopPanel.FindDeep("BuyButton")) highlights.m_BuyShopButton = Frame(*buy, "BuyHighlight");
  // The moving frame is sized like an entry of the lists and follows the entry or category to press.
  SceneObject& moving = Element("ShopTargetHighlight", shopPanel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
  Image& look = Panel(moving, Rgba(palette::kUiAccent));
  look.color.w = 0.4f;
  look.raycastTarget = false;
  moving.SetActive(false);
  highlights.m_DinamicHighLights = moving;
  // Leaving the shop ends the call to leave it.
  Ref<UIHighlightsManager> handle(highlights);
  exitButton.authoredClick.Add(nullptr, 0, [handle] {
    if (UIHighlightsManager* h = handle.Get()) h->ActivateExitShopButtonsHighlights(false);
  });
}

}  // namespace bay::missions
