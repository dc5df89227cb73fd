#include <gtest/gtest.h>

#include <string>

#include "app/game_driver.h"
#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/weapon.h"
#include "content/scenes/scenes.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ammo.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_element.h"
#include "economy/shop/shop_info_panels.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace bay {
namespace {

// The facts beside a gun and beside a box of rounds name the rounds as the shop sells them, and the gun's line
// leads to the very item it names: never the kind's name in the code ("cal12", "NATO556mm"). A blade's blows read
// as melee.
TEST(ShopFacts, TheRoundsAreNamedAsTheShopSellsThem) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  auto* weaponFacts = SceneObject::FindOfType<ShopInfoPanelWeapons>(true);
  auto* ammoFacts = SceneObject::FindOfType<ShopInfoPanelAmmo>(true);
  ASSERT_TRUE(weaponFacts && weaponFacts->AmmoTypeText && ammoFacts && ammoFacts->AmmoTypeText);

  weaponFacts->ShowInfo(ItemsManager::GetItem(content::item_ids::kKnife));
  EXPECT_EQ(weaponFacts->DamageTypeText->text, "DamageType: Melee");
  int guns = 0, boxes = 0;
  for (const auto& [id, ref] : ItemsManager::Instance()->Items) {
    GameItem* item = ref.Get();
    if (auto* gun = dynamic_cast<GameItemWeapon*>(item); gun && gun->Weapon && gun->Weapon->AmmoType != AmmoTypes::None) {
      weaponFacts->ShowInfo(gun);
      ShopItem* entry = weaponFacts->ammoShopItem.Get();
      ASSERT_TRUE(entry && entry->GameItem) << gun->ShopVariables.Name << ": its rounds are for sale";
      EXPECT_EQ(weaponFacts->AmmoTypeText->text, entry->GameItem->ShopVariables.Name) << gun->ShopVariables.Name;
      ++guns;
    }
    if (auto* rounds = dynamic_cast<GameItemAmmo*>(item)) {
      ammoFacts->ShowInfo(rounds);
      EXPECT_EQ(ammoFacts->AmmoTypeText->text, "AmmoType: " + rounds->ShopVariables.Name);
      ++boxes;
    }
  }
  EXPECT_GE(guns, 5);
  EXPECT_GE(boxes, 5);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
