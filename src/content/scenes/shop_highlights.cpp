#include "content/scenes/shop_highlights.h"

#include "content/ui/theme.h"
#include "economy/shop/shop_manager.h"
#include "hud/highlights/ui_highlights_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bay {
namespace {

using namespace theme;

constexpr float kGuideSize = 150;  ///< The moving frame's size before it first fits a target (layout units).

/// A gold ring just outside a round button; it takes no pointers, so the button under it still works.
SceneObject& Ring(SceneObject& over, const char* name) {
  SceneObject& o = Fill(name, over, -12);
  Image& ring = o.Add<Image>();
  ring.sprite = RingSprite();
  ring.color = Rgba(palette::kUiStar);
  ring.raycastTarget = false;
  o.SetActive(false);
  return o;
}

}  // namespace

void BuildShopHighlights(SceneObject& canvas, SceneObject& shopButton, SceneObject& shopPanel, ShopManager& shop,
                         Button& shopClose) {
  UIHighlightsManager& highlights = canvas.Add<UIHighlightsManager>();
  highlights.m_ShopButtons.push_back(Ring(shopButton, "ShopButtonHighlight"));
  highlights.m_ExitShopButton = Ring(shopClose.Owner(), "ExitShopHighlight");
  if (SceneObject* buy = shop.Links.BuyButton.Get()) {
    SceneObject& glow = Fill("BuyHighlight", *buy, -10);
    Panel(glow, Vec4(1, 0.78f, 0.24f, 0.35f)).raycastTarget = false;
    glow.SetActive(false);
    highlights.m_BuyShopButton = glow;
  }
  // Last under the shop's screen, so it draws over the tabs and the cards it points at.
  // A frame round the tab or the entry to press, rather than a ring over it: it crosses none of their words.
  SceneObject& guide = Element("ShopGuide", shopPanel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kGuideSize, kGuideSize});
  Image& frame = guide.Add<Image>();
  frame.sprite = FrameSprite();
  frame.type = ImageType::Sliced;
  frame.color = Rgba(palette::kUiStar);
  frame.raycastTarget = false;
  guide.SetActive(false);
  highlights.m_DinamicHighLights = guide;
  // Nothing else turns the way-out ring off: leaving the shop does.
  Ref<UIHighlightsManager> h(highlights);
  shopClose.authoredClick.Add(nullptr, 0, [h] {
    if (UIHighlightsManager* x = h.Get()) x->ActivateExitShopButtonsHighlights(false);
  });
}

}  // namespace bay
