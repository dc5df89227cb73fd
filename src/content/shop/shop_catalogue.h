#pragma once
/// The items on sale: weapons, their rounds and money offers, as the registry's tree of categories.

namespace bay {

class SceneObject;
class GameItemBonus;

namespace content {

struct WeaponTemplates;

struct ShopCatalogue {
  SceneObject* root = nullptr;             ///< Carries the registry; always active.
  GameItemBonus* exchange = nullptr;       ///< The hidden gem-for-money offer.
};

/// Item ids are stable: stored loadouts and purchases refer to them.
namespace item_ids {
inline constexpr int kBat = 1101, kPistol = 1102, kShotgun = 1103, kRifle = 1104, kLauncher = 1105, kKnife = 1106,
                       kGasLauncher = 1107;
inline constexpr int kRounds9mm = 1201, kRounds556 = 1202, kShells12 = 1203, kRockets = 1204, kGasShells = 1205;
inline constexpr int kCashSmall = 1301, kCashLarge = 1302, kVip1 = 1303, kVip2 = 1304, kVip3 = 1305, kExchange = 1399;
inline constexpr int kRobotSuit = 1401;
}  // namespace item_ids

/// Builds the tree in the running scene from the weapon templates.
ShopCatalogue BuildShopCatalogue(const WeaponTemplates& weapons);

}  // namespace content
}  // namespace bay
