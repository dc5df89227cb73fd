#pragma once
/// The kinds of items and the two records every item carries: its shop record and its preview record.

#include <string>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class SceneObject;

/// An item's kind; decides how equipping treats it. Stored as int.
enum class ItemsTypes : int {
  None = -1,
  Weapon = 0,
  PatronContainer = 1,
  Clothes = 2,
  Accessory = 3,
  Ability = 4,
  Pack = 5,
  Bonus = 6,
  PowerUp = 7,
  Vehicle = 8,
  Money = 9,
  Animal = 10,
};

std::string_view EnumName(ItemsTypes value);

/// Icons are named pictures of the content's icon set; the empty name is no icon.
using Sprite = std::string;

/// How the shop sells an item.
struct ShopVariables {
  bool isDivision = false;  ///< A shop category: its children are its entries; never offered itself.
  bool HideInShop = false;  ///< Never listed and never put on sale.
  int price = 0;            ///< In money, or in gems with `gemPrice`; 0 is given for free when selected.
  bool gemPrice = false;
  bool InstantEquip = false;  ///< Equipped as soon as obtained; never offers an equip button.
  std::string Name;
  Sprite ItemIcon;
  int MaxAmount = 1;       ///< Ownership limit: 1 once only, 0 no limit.
  int PerStackAmount = 1;  ///< Units (for ammunition, rounds) added per purchase.
  std::string Description;
  int playerLvl = 1;  ///< Minimum player level for the first purchase.
  int VipLvl = 0;     ///< Minimum VIP level for the first purchase.
};

enum class PreviewCameraPositions : int { Weaponry = 0, Clothes = 1, Vehicles = 2, Abilities = 3, Stand = 4 };
enum class PreviewDummyPositions : int { None = -1, Weaponry = 0, Clothes = 1, Vehicles = 2, Abilities = 3 };
enum class PreviewItemPositions : int { None = -1, Hands = 0, Stand = 1, Vehicle = 2 };
enum class PreviewAnimType : int { Idle = 0, Pistol = 1, Rifle = 2, Heavy = 3, Melee = 4, Fly = 5 };

/// How the shop's 3D preview shows an item.
struct PreviewVariables {
  Ref<SceneObject> PreviewModel;  ///< Shown instead of the item; none shows the item itself.
  PreviewCameraPositions CameraPosition = PreviewCameraPositions::Weaponry;
  float AdditionalCameraDistance = 0;  ///< Metres.
  PreviewDummyPositions DummyPosition = PreviewDummyPositions::Weaponry;
  PreviewItemPositions ItemPosition = PreviewItemPositions::None;
  Vec3 PositionOffset{0};
  PreviewAnimType PreviewAnimation = PreviewAnimType::Idle;
};

}  // namespace bay
