#pragma once
/// The items on sale as the registry's tree of categories: weapons and their rounds, clothes and hats made from the
/// hero's own garment pieces, the super powers, cars for the garage, packs and money offers.

#include <memory>
#include <string>
#include <vector>

namespace bay {

class SceneObject;
class GameItem;
class GameItemBonus;
class GameItemClothes;
struct ImageData;

namespace content {

struct WeaponTemplates;

struct ShopCatalogue {
  SceneObject* root = nullptr;             ///< Carries the registry; always active.
  GameItemBonus* exchange = nullptr;       ///< The hidden gem-for-money offer.
  GameItem* weaponSlot = nullptr;          ///< Unlocks the hero's spare weapon slot; bought with gems.
  std::vector<GameItemClothes*> defaults;  ///< The garment worn in each renderer slot that nothing fills.
  /// The cards' pictures that the catalogue draws itself, by icon name.
  std::vector<std::pair<std::string, std::shared_ptr<ImageData>>> pictures;
};

/// What the catalogue sells besides the weapons: the hero (whose power buttons the powers show) and the cars, the
/// first of which is the garage's own.
struct CatalogueInputs {
  const WeaponTemplates& weapons;
  SceneObject* hero = nullptr;
  std::vector<SceneObject*> cars;
  /// The characters the changers put in control, by outfit name; none leaves the changers out.
  SceneObject* (*standIn)(const char* outfit) = nullptr;
};

/// Item ids are stable: stored loadouts and purchases refer to them.
namespace item_ids {
inline constexpr int kBat = 1101, kPistol = 1102, kShotgun = 1103, kRifle = 1104, kLauncher = 1105, kKnife = 1106,
                     kGasLauncher = 1107, kSmg = 1108, kRevolver = 1109, kLaserGun = 1110, kMinigun = 1111,
                     kFireEyes = 1112, kWeaponSlot = 1150;
inline constexpr int kRounds9mm = 1201, kRounds556 = 1202, kShells12 = 1203, kRockets = 1204, kGasShells = 1205,
                       kRounds357 = 1206, kRounds762 = 1207;
inline constexpr int kCashSmall = 1301, kCashLarge = 1302, kVip1 = 1303, kVip2 = 1304, kVip3 = 1305, kExchange = 1399;
inline constexpr int kRobotSuit = 1401;
inline constexpr int kLeatherJacket = 1411, kHoodie = 1412, kTrackTop = 1413, kPaddedVest = 1414, kTacticalVest = 1415,
                     kCargoTrousers = 1416, kShorts = 1417, kBoots = 1418, kGloves = 1419;
inline constexpr int kCap = 1451, kBeanie = 1452, kBandana = 1453, kHelmet = 1454, kSunglasses = 1455;
inline constexpr int kDefaultGarments = 1480;  ///< 1480 to 1490: one per renderer slot, never sold.
inline constexpr int kFlight = 1501, kBlastProofFlight = 1502, kCrashProofFlight = 1503, kRope = 1504,
                     kRopeInFlight = 1505, kSuperKick = 1506, kSuperLanding = 1507, kLandingBlast = 1508,
                     kWallClimb = 1509;
inline constexpr int kGarageSaloon = -65139884;  ///< The garage's own car: the main vehicle item.
inline constexpr int kHatchback = 1602, kPickup = 1603, kVan = 1604, kTaxi = 1605, kPoliceCar = 1606;
inline constexpr int kStreetPack = 1701, kSoldierPack = 1702, kGunslingerPack = 1703;
inline constexpr int kSoldierSuit = 1801, kPoliceDisguise = 1802;
}  // namespace item_ids

/// Builds the tree in the running scene.
ShopCatalogue BuildShopCatalogue(const CatalogueInputs& inputs);

}  // namespace content
}  // namespace bay
