// The shop's two ways to the offers that lift what holds the player back, tapped in the built city: the money
// counter selects the money offers, and the VIP badge on a locked item selects the VIP pass it asks for.

#include <gtest/gtest.h>

#include <string>

#include "app/game_driver.h"
#include "content/shop/shop_catalogue.h"
#include "economy/shop/shop_element.h"
#include "economy/shop/shop_manager.h"
#include "platform/core/scene_object.h"
#include "platform/storage/preferences.h"
#include "platform/ui/image.h"
#include "play_support.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/profile/base_profile.h"

namespace bay {
namespace {

using play::TapOn;

TEST(PlayShopJumps, TheMoneyCounterAndTheVipBadgeSelectTheirOffers) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  BaseProfile::StoreValue(true, PerformanceDetecting::kPerformanceDetectedKey);
  driver.Step(3);
  std::string why;
  ASSERT_TRUE(driver.Tap("ShopButton", &why)) << why;
  driver.Wait(1);
  ShopManager* shop = ShopManager::Instance();
  ASSERT_NE(shop, nullptr);
  SceneObject* shopPanel = SceneObject::Find("ShopPanel");
  ASSERT_NE(shopPanel, nullptr);
  SceneObject* money = shopPanel->FindDeep("Money");
  ASSERT_NE(money, nullptr);

  auto selected = [&](int id) {
    ShopItem* item = nullptr;
    ShopCategory* category = nullptr;
    return shop->GetShopItem(id, item, category) && shop->currentItem.Get() == item &&
           shop->activeCategory.Get() == category;
  };
  TapOn(driver, *money);
  EXPECT_TRUE(selected(content::item_ids::kCashSmall)) << "the first money offer";

  // The silver pass asks for the first VIP level, which a new player lacks.
  ShopItem* silver = nullptr;
  ShopCategory* tab = nullptr;
  ASSERT_TRUE(shop->GetShopItem(content::item_ids::kVip2, silver, tab));
  shop->SelectItem(silver);
  driver.Step(2);
  ASSERT_TRUE(play::Shows("VIPImage"));
  // The badge shows that pass as its own card does, so it is not taken for the gold one.
  ShopItem* pass = nullptr;
  ASSERT_TRUE(shop->GetShopItem(content::item_ids::kVip1, pass, tab));
  const Image* badge = SceneObject::Find("VIPImage")->Get<Image>();
  EXPECT_EQ(badge->sprite, pass->Icon->sprite);
  EXPECT_EQ(badge->color, pass->Icon->color);
  ASSERT_TRUE(driver.Tap("VIPImage", &why)) << why;
  EXPECT_TRUE(selected(content::item_ids::kVip1)) << "the pass that lifts the lock";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
