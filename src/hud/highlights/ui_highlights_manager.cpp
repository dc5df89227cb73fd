/*
 * Leads the player to one shop item by switching overlays and hiding categories. SetTargetItem
 * finds the item's entry and category in the shop and stores both; OnFrame compares the shop's
 * current entry with them and shows either the movable frame or the buy highlight. The highlights
 * for opening and leaving the shop are not touched by OnFrame: they stay as last set, and their
 * flags record the request even when an overlay is absent.
 */
#include "hud/highlights/ui_highlights_manager.h"

#include "economy/items/game_item.h"
#include "economy/shop/shop_element.h"
#include "economy/shop/shop_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace bay {
namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void UIHighlightsManager::SetTargetItem(GameItem* gameItem) {
  targetItem = gameItem;
  ShopManager* shop = ShopManager::Instance();
  if (!gameItem) {
    // Ending the targeting brings back every category that an earlier target had hidden.
    if (shop)
      for (ShopCategory* c : shop->GetShopCategores()) c->Owner().SetActive(true);
    m_TargetShopCategory = nullptr;
    m_TargetShopItem = nullptr;
    return;
  }
  if (!shop) return;
  ShopItem* entry = nullptr;
  ShopCategory* category = nullptr;
  // For an item the shop does not list, both are emptied, so no category matches below and only
  // those of Money and Bonus stay visible.
  if (!shop->GetShopItem(gameItem->ID, entry, category)) entry = nullptr, category = nullptr;
  m_TargetShopItem = entry;
  m_TargetShopCategory = category;
  for (ShopCategory* c : shop->GetShopCategores()) {
    GameItem* item = c->GameItem.Get();
    bool keep = c == category ||
                (item && (item->Type == ItemsTypes::Money || item->Type == ItemsTypes::Bonus));
    c->Owner().SetActive(keep);
    // Switched off for the kept categories too, the target's included.
    if (SceneObject* container = c->Container.Get()) container->SetActive(false);
  }
}

void UIHighlightsManager::ActivateShopButtonsHighlights(bool on) {
  shopButtons = on;
  for (const Ref<SceneObject>& b : m_ShopButtons) SetShown(b, on);
}

void UIHighlightsManager::ActivateExitShopButtonsHighlights(bool on) {
  exitShopButtons = on;
  SetShown(m_ExitShopButton, on);
}

void UIHighlightsManager::ActivateBuyShopButtonsHighlights(bool on) { SetShown(m_BuyShopButton, on); }

void UIHighlightsManager::ActivateDinamicHighLight(bool on) { SetShown(m_DinamicHighLights, on); }

void UIHighlightsManager::SetPositionDinamicHighLight(Vec3 pos) {
  if (SceneObject* frame = m_DinamicHighLights.Get()) frame->transform.SetPosition(pos);
}

void UIHighlightsManager::FitDinamicHighLight(const SceneObject& target) {
  SceneObject* frame = m_DinamicHighLights.Get();
  RectTransform* rect = frame ? frame->Get<RectTransform>() : nullptr;
  const RectTransform* around = target.Get<RectTransform>();
  if (!rect || !around) return;
  // The two lie under different parents: the frame's own size on screen gives its units per pixel.
  const Rect shown = rect->ScreenRect();
  // A frame with no size on screen gives no scale, and would divide by zero below.
  if (shown.width <= 0 || shown.height <= 0) return;
  // A frame 200 units wide that covers 400 pixels has 0.5 units per pixel. A target 300 pixels
  // wide then needs 150 units, and the margin of 14 on both sides makes it 178.
  const Vec2 unitsPerPixel = rect->SizeDelta() / Vec2(shown.width, shown.height);
  const Rect goal = around->ScreenRect();
  rect->SetSizeDelta(Vec2(goal.width, goal.height) * unitsPerPixel + Vec2(2 * DinamicHighLightMargin));
}

void UIHighlightsManager::OnFrame() {
  ShopManager* shop = ShopManager::Instance();
  ShopItem* target = m_TargetShopItem.Get();
  ShopItem* current = shop ? shop->currentItem.Get() : nullptr;
  SceneObject* categories = shop ? shop->Links.Categories.Get() : nullptr;
  bool applies = target && shop && current && categories && categories->ActiveInHierarchy();
  if (applies) {
    GameItem* currentItem = current->GameItem.Get();
    GameItem* targetItemNow = target->GameItem.Get();
    // A missing item counts as id 0, so an entry without one differs from any target whose id is
    // not 0.
    int currentId = currentItem ? currentItem->ID : 0, targetId = targetItemNow ? targetItemNow->ID : 0;
    if (currentId != targetId) {
      ActivateDinamicHighLight(true);
      ShopCategory* targetCategory = m_TargetShopCategory.Get();
      bool onTargetCategory = shop->activeCategory.Get() == targetCategory;
      // The frame goes over the entry once its category is the active one, and over the category
      // before that. If no category is known, it goes straight to the entry.
      SceneObject& over = onTargetCategory || !targetCategory ? target->Owner() : targetCategory->Owner();
      SetPositionDinamicHighLight(over.transform.Position());
      FitDinamicHighLight(over);
      // Frame and buy highlight exclude each other: while another entry is selected, buying would
      // get the wrong item.
      ActivateBuyShopButtonsHighlights(false);
      return;
    }
  }
  // Reached when there is nothing to guide or when the target is already selected. The frame goes
  // in both cases; the buy highlight shows only in the second, where `applies` is true.
  ActivateDinamicHighLight(false);
  ActivateBuyShopButtonsHighlights(applies);
}

}  // namespace bay
