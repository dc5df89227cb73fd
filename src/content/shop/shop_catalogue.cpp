#include "content/shop/shop_catalogue.h"

#include <string>

#include "combat/weapons/weapon.h"
#include "content/weapons/weapon_templates.h"
#include "economy/items/game_item_ammo.h"
#include "economy/items/game_item_pack.h"
#include "economy/items/game_item_power_up.h"
#include "content/player/hero_template.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "platform/core/scene_object.h"

namespace bay::content {
namespace {

template <class T>
T& Item(SceneObject& parent, const std::string& name, int id, int price, const std::string& description,
        const std::string& icon) {
  T& item = SceneObject::Create(name, &parent).Add<T>();
  item.ID = id;
  item.ShopVariables.Name = name;
  item.ShopVariables.price = price;
  item.ShopVariables.Description = description;
  item.ShopVariables.ItemIcon = icon;
  return item;
}

/// A category: a division item whose children are its entries.
SceneObject& Division(SceneObject& root, const std::string& name, ItemsTypes type, int id, const std::string& icon) {
  GameItem& d = Item<GameItem>(root, name, id, 0, "", icon);
  d.Type = type;
  d.ShopVariables.isDivision = true;
  return d.Owner();
}

struct WeaponRow {
  const char* name;
  int id, price, level;
  SceneObject* weapon;
  PreviewAnimType pose;
  const char* description;
};

struct AmmoRow {
  const char* name;
  int id, price, rounds;
  AmmoTypes type;
  const char* description;
};

}  // namespace

ShopCatalogue BuildShopCatalogue(const WeaponTemplates& w) {
  using namespace item_ids;
  ShopCatalogue out;
  SceneObject& root = SceneObject::Create("ShopItems");
  out.root = &root;

  SceneObject& weapons = Division(root, "Weapons", ItemsTypes::Weapon, 1100, "weapon_Pistol");
  const WeaponRow weaponRows[] = {
      {"Knife", kKnife, 250, 1, w.knife, PreviewAnimType::Knife, "Quick and quiet. A chain of kills sharpens it."},
      {"Baseball Bat", kBat, 150, 1, w.bat, PreviewAnimType::BaseBoll, "A solid swing that settles arguments."},
      {"Pistol", kPistol, 300, 1, w.pistol, PreviewAnimType::Pistol, "Twelve rounds, quick to draw, easy to aim."},
      {"Shotgun", kShotgun, 900, 2, w.shotgun, PreviewAnimType::Shotgun, "A wide spread that clears a doorway."},
      {"Assault Rifle", kRifle, 1500, 3, w.rifle, PreviewAnimType::Rifle, "Fast, accurate fire at long range."},
      {"Rocket Launcher", kLauncher, 3000, 5, w.launcher, PreviewAnimType::RPG, "One shot turns a car to scrap."},
      {"Gas Launcher", kGasLauncher, 2200, 4, w.gasLauncher, PreviewAnimType::RPG,
       "Lobs shells that leave a poison cloud behind."},
  };
  for (const WeaponRow& r : weaponRows) {
    auto& item = Item<GameItemWeapon>(weapons, r.name, r.id, r.price, r.description,
                                      std::string("weapon_") + (r.weapon ? r.weapon->name : ""));
    item.ShopVariables.playerLvl = r.level;
    if (r.weapon) {
      item.Weapon = r.weapon->Get<Weapon>();
      item.PreviewVariables.PreviewModel = r.weapon->FindDeep(r.weapon->name + "Model");
    }
    item.PreviewVariables.CameraPosition = PreviewCameraPositions::Weaponry;
    item.PreviewVariables.DummyPosition = PreviewDummyPositions::Weaponry;
    item.PreviewVariables.PreviewAnimation = r.pose;
  }

  SceneObject& ammo = Division(root, "Ammo", ItemsTypes::PatronContainer, 1200, "ammo");
  const AmmoRow ammoRows[] = {
      {"9mm Rounds", kRounds9mm, 60, 24, AmmoTypes::mm9, "Two magazines for the pistol."},
      {"5.56 Rounds", kRounds556, 120, 60, AmmoTypes::NATO556mm, "Two belts for the assault rifle."},
      {"12 Gauge Shells", kShells12, 90, 12, AmmoTypes::cal12, "A box of shells for the shotgun."},
      {"Rockets", kRockets, 250, 3, AmmoTypes::Rocket, "Three rockets for the launcher."},
      {"Gas Shells", kGasShells, 200, 4, AmmoTypes::Grenade, "Four gas shells for the gas launcher."},
  };
  for (const AmmoRow& r : ammoRows) {
    auto& item = Item<GameItemAmmo>(ammo, r.name, r.id, r.price, r.description, "ammo");
    item.AmmoType = r.type;
    item.ShopVariables.MaxAmount = 0;
    item.ShopVariables.PerStackAmount = r.rounds;
    item.ShopVariables.InstantEquip = true;
    item.PreviewVariables.CameraPosition = PreviewCameraPositions::Wardrobe;
    item.PreviewVariables.DummyPosition = PreviewDummyPositions::Weaponry;
    item.PreviewVariables.PreviewAnimation = PreviewAnimType::Idle;
  }

  SceneObject& money = Division(root, "Money", ItemsTypes::Bonus, 1300, "cash");
  auto bonus = [&](const char* name, int id, int gems, BonusTypes type, int value, const char* description,
                   const char* icon) -> GameItemBonus& {
    auto& b = Item<GameItemBonus>(money, name, id, gems, description, icon);
    b.BonusType = type;
    b.BonusValue = value;
    b.ShopVariables.gemPrice = true;
    b.ShopVariables.InstantEquip = true;
    b.ShopVariables.MaxAmount = type == BonusTypes::VIP ? 1 : 0;
    b.PreviewVariables.CameraPosition = PreviewCameraPositions::Wardrobe;
    b.PreviewVariables.DummyPosition = PreviewDummyPositions::Weaponry;
    b.PreviewVariables.PreviewAnimation = PreviewAnimType::ShowOff;
    return b;
  };
  bonus("Roll of Cash", kCashSmall, 5, BonusTypes::Money, 500, "500 money for your wallet.", "cash");
  bonus("Case of Cash", kCashLarge, 20, BonusTypes::Money, 2500, "2 500 money, the best rate.", "cash");
  bonus("VIP Pass", kVip1, 50, BonusTypes::VIP, 1, "VIP level 1: opens VIP offers.", "vip");
  // Each pass lifts the VIP level by one, from the level below; the HUD's crown takes the pass's colour.
  bonus("VIP Silver", kVip2, 150, BonusTypes::VIP, 2, "VIP level 2: more money and experience from everything.",
        "vip2")
      .ShopVariables.VipLvl = 1;
  bonus("VIP Gold", kVip3, 400, BonusTypes::VIP, 3, "VIP level 3: the most money and experience.", "vip3")
      .ShopVariables.VipLvl = 2;
  GameItemBonus& exchange = bonus("Exchange", kExchange, 0, BonusTypes::Money, 0, "", "cash");
  exchange.ShopVariables.HideInShop = true;
  out.exchange = &exchange;

  // The robot suit: for a while the hero is the transforming robot, a car at the press of a button.
  SceneObject& powerUps = Division(root, "Power-ups", ItemsTypes::PowerUp, 1400, "robot");
  auto& suit = Item<GameItemPlayerChanger>(powerUps, "Robot Suit", kRobotSuit, 2000,
                                           "Be the robot for two minutes: TRANSFORM folds you into a car.", "robot");
  suit.NewPlayerPrefab = &RobotHeroTemplate();
  suit.Duration = 120;
  suit.ModelSizeVector = Vec3(2.2f, 2.4f, 4.8f);
  suit.PreviewVariables.CameraPosition = PreviewCameraPositions::GarageRobot;
  suit.PreviewVariables.DummyPosition = PreviewDummyPositions::Weaponry;
  suit.PreviewVariables.PreviewAnimation = PreviewAnimType::Idle;

  root.Add<ItemsManager>();
  return out;
}

}  // namespace bay::content
