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
using IconName = std::string;

/// How the shop sells an item.
struct ShopVariables {
  bool isDivision = false;  ///< A shop category: its children are its entries; never offered itself.
  bool HideInShop = false;  ///< Never listed and never put on sale.
  int price = 0;            ///< In money, or in gems with `gemPrice`; 0 is given for free when selected.
  bool gemPrice = false;
  bool InstantEquip = false;  ///< Equipped as soon as obtained; never offers an equip button.
  std::string Name;
  IconName ItemIcon;
  int MaxAmount = 1;       ///< Ownership limit: 1 once only, 0 no limit.
  int PerStackAmount = 1;  ///< Units (for ammunition, rounds) added per purchase.
  std::string Description;
  int playerLvl = 1;  ///< Minimum player level for the first purchase.
  int VipLvl = 0;     ///< Minimum VIP level for the first purchase.
};

/// Camera spots of the shop room (`Counter` is the counter at the room's front).
enum class PreviewCameraPositions : int {
  Counter = 0,
  Wardrobe = 1,
  Weaponry = 2,
  Garage = 3,
  WardrobeHead = 4,
  WardrobeLegs = 5,
  GarageRobot = 6,
  CounterHigh = 7
};
/// Where the dummy stands; `None` keeps it out of sight.
enum class PreviewDummyPositions : int { None = 0, Wardrobe = 1, Weaponry = 2, Garage = 3 };
/// Where a stand model is shown.
enum class PreviewItemPositions : int { None = 0, Counter = 1, Garage = 2 };
/// The dummy's pose, sent to its animator as the int "AnimationType".
enum class PreviewAnimType : int {
  None = -1,
  Idle = 0,
  Rifle = 1,
  Pistol = 2,
  Melee = 3,
  Shotgun = 4,
  Minigun = 5,
  RPG = 6,
  Braslet = 7,
  Body = 8,
  Hands = 9,
  Legs = 10,
  Knife = 11,
  BaseBoll = 12,
  ShowOff = 13,
  AXE = 14,
  IronFly = 15,
  ShootRope = 16,
  SuperLanding = 17,
  ClimbWalls = 18,
  SuperKick = 19
};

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
