#include "economy/shop/shop_element.h"

#include <fmt/format.h>

#include "economy/items/game_item.h"
#include "economy/shop/sales_manager.h"
#include "economy/shop/shop_manager.h"
#include "economy/shop/shop_sprites.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bay {

void ShopElement::SetUP() {
  bay::GameItem* item = GameItem.Get();
  if (!item) return;
  shop_sprites::Apply(Icon.Get(), item->ShopVariables.ItemIcon);
  if (Text* t = NameText.Get()) t->text = item->ShopVariables.Name;
}

void ShopItem::SetUP() {
  ShopElement::SetUP();
  ShowPrice();
  CheckSale();
}

void ShopItem::ShowPrice() {
  bay::GameItem* item = GameItem.Get();
  ShopManager* shop = ShopManager::Instance();
  if (!item) return;
  const ShopVariables& v = item->ShopVariables;
  // A one-off the player already has is not for sale again: its card says so instead of asking a price.
  const bool owned = OwnedOneOff();
  if (Text* t = PriceText.Get()) {
    t->text = owned ? "Owned" : v.price == 0 ? "FREE" : std::to_string(ShopManager::ShownPrice(*item));
    // The price stands beside its currency icon; with no icon the word is centred under the name.
    t->alignment = owned ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft;
    if (RectTransform* r = t->Owner().Get<RectTransform>()) {
      if (!priceAtKnown) priceAt = r->AnchoredPosition();
      priceAtKnown = true;
      r->SetAnchoredPosition(owned ? Vec2(0, priceAt.y) : priceAt);
    }
  }
  if (Image* icon = PriceIcon.Get()) icon->Owner().SetActive(!owned);
  if (shop) shop_sprites::Apply(PriceIcon.Get(), v.gemPrice ? shop->ShopIcons.Gems : shop->ShopIcons.Money);
  ShowSaleBadge();
}

bool ShopItem::OwnedOneOff() const {
  const bay::GameItem* item = GameItem.Get();
  return item && item->ShopVariables.MaxAmount == 1 && ShopManager::BoughtAlredy(*item);
}

// The item keeps its sale until the next draw, but an "Owned" card offers nothing to take the percent off.
void ShopItem::ShowSaleBadge() {
  if (Image* image = SaleImage.Get()) image->Owner().SetActive(salePercent > 0 && !OwnedOneOff());
}

void ShopCategory::OnClick() {
  if (ShopManager* shop = ShopManager::Instance()) shop->ChangeCategory(this);
}

void ShopCategory::SetUP() {
  ShopElement::SetUP();
  if (SceneObject* c = Container.Get()) c->SetActive(false);
}

SceneObject* ShopCategory::Content() const {
  SceneObject* c = Container.Get();
  if (!c || c->transform.ChildCount() == 0) return nullptr;
  SceneObject& viewport = c->transform.Child(0)->Owner();
  if (viewport.transform.ChildCount() == 0) return nullptr;
  return &viewport.transform.Child(0)->Owner();
}

void ShopItem::OnClick() {
  if (ShopManager* shop = ShopManager::Instance()) shop->SelectItem(this);
}

void ShopItem::CheckSale() {
  IconName badge;
  SalesManager* sales = SalesManager::Instance();
  salePercent = sales && GameItem ? sales->GetSale(GameItem->ID, badge) : 0;
  Image* image = SaleImage.Get();
  if (!image) return;
  if (salePercent > 0) shop_sprites::Apply(image, badge);
  if (Text* t = SaleText.Get(); t && salePercent > 0) t->text = fmt::format("-{}%", salePercent);
  ShowSaleBadge();
}

}  // namespace bay

#include "economy/shop/shop_dialog_panel.h"
#include "platform/ui/button.h"

namespace bay {

void DialogSlotView::OnLateFrame() {
  DialogSlotHelper* slot = Slot.Get();
  if (!slot) return;
  if (bay::Button* b = Button.Get()) {
    b->interactable = slot->ButtonInteractable;
    // A slot that must be bought first still takes a tap, which offers it for sale, but it does not look free: it
    // is as dim as a slot that cannot take the item, under its bright lock.
    b->colors.colorMultiplier = slot->ButtonInteractable && slot->BuyFirst ? b->colors.disabled.x : 1;
  }
  if (Image* icon = Icon.Get()) {
    icon->color = slot->ButtonIconColor;
    icon->Owner().SetActive(slot->ItemIconShown);
    if (slot->ItemIconShown) shop_sprites::Apply(icon, slot->ItemIcon);
  }
}

}  // namespace bay
