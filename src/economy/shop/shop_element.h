#pragma once
/// The shop screen's buttons: a category tab and a catalogue entry, both showing an item's icon.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace bay {

class GameItem;
class Image;
class Text;

/// Base of the shop screen's buttons: the item shown, a background and an icon.
class ShopElement : public Component {
 public:
  Ref<bay::GameItem> GameItem;
  Ref<Image> Back;
  Ref<Image> Icon;
  Ref<Text> NameText;   ///< The item's name under its icon.
  Ref<Text> PriceText;  ///< The shown price; entries only.
  Ref<Image> PriceIcon;  ///< The price's currency sign.

  virtual void OnClick() {}
  /// Shows the item's icon.
  virtual void SetUP();
};

/// A category tab; its entries lie under its container at "Viewport/Content".
class ShopCategory : public ShopElement {
 public:
  Ref<SceneObject> Container;

  void OnClick() override;
  /// Also hides the container.
  void SetUP() override;
  /// The object that holds the entries: the container's first child's first child; none when missing.
  SceneObject* Content() const;
};

/// A catalogue entry; a badge shows its sale.
class ShopItem : public ShopElement {
 public:
  Ref<Image> SaleImage;
  Ref<Text> SaleText;  ///< The badge's "-20%".

  void OnClick() override;
  /// Also writes the price in the item's currency.
  void SetUP() override;
  void CheckSale();
  /// Entries are made before their item is set and before the day's sales are drawn, so the sale and the price
  /// are checked again once the entry first runs.
  void OnCreate() {
    if (!GameItem) return;
    ShowPrice();
    CheckSale();
  }
  void ShowPrice();

 private:
  /// A one-off the player already has: no longer for sale, whatever the day's sales say.
  bool OwnedOneOff() const;
  void ShowSaleBadge();
  int salePercent = 0;  ///< The day's sale on the item, 0 when none.
  Vec2 priceAt{};  ///< Where the screen placed the price text, beside its icon.
  bool priceAtKnown = false;
};

}  // namespace bay

namespace bay {

class Button;
class DialogSlotHelper;

/// Draws a slot dialog button from its helper's state: interactable, tinted, with the held item's icon.
class DialogSlotView : public Component {
 public:
  Ref<DialogSlotHelper> Slot;
  Ref<bay::Button> Button;
  Ref<Image> Icon;

  void OnLateFrame();
};

}  // namespace bay
