/*
 * Checks the daily draw of sales. Creating a SalesManager draws new sales or reloads the stored
 * ones, depending on whether the stored stamp is today's, and the result sits in the static
 * currentSales map from item ID to percent. Each test starts the shop before the manager, so the
 * items are in place when the draw runs.
 */
#include "economy_fixture.h"

namespace bay {
namespace {

class Sales : public EconomyFixture {
 protected:
  void Catalogue(int count) {
    GameItem& category = Item<GameItem>("Category", 1, 0);
    category.ShopVariables.isDivision = true;
    for (int i = 0; i < count; ++i) Item<GameItem>("Item" + std::to_string(i), 100 + i, 50, &category.Owner());
  }
  // The draw has already run when Add returns, so the sprite names set afterwards matter only for
  // the badge that GetSale hands out.
  SalesManager& StartSales() {
    SalesManager& s = SceneObject::Create("Sales").Add<SalesManager>();
    s.SalesSprites = {"Sale10", "Sale20", "Sale30"};
    return s;
  }
};

TEST_F(Sales, AFirstLaunchDrawsTwoDifferentItemsThatHoldForTheDay) {
  Catalogue(6);
  StartShop();
  StartSales();
  ASSERT_EQ(SalesManager::currentSales.size(), 2u);
  for (const auto& [id, percent] : SalesManager::currentSales) {
    EXPECT_GE(id, 100);
    EXPECT_TRUE(percent == 10 || percent == 20 || percent == 30) << percent;
  }
  EXPECT_EQ(BaseProfile::GetValue<int64_t>("SalesUpdateTime"), SalesManager::TodayStamp());
  auto first = SalesManager::currentSales;
  // The map is static and would survive the second manager, so it is emptied to show that its
  // content came from the store.
  SalesManager::currentSales.clear();
  prefs->Reopen();
  WallClock::Advance(3 * 3600 * 1000);
  SceneObject::Create("Sales2").Add<SalesManager>();
  EXPECT_EQ(SalesManager::currentSales, first) << "the same day reloads the stored sales";
}

// First carries yesterday's stored sale, Free costs nothing, Hidden is kept out of the shop and
// Owned is already bought, which leaves Left.
TEST_F(Sales, ANewDayRedrawsAndSkipsItemsThatCannotBeOnSale) {
  GameItem& first = Item<GameItem>("First", 1, 50);
  GameItem& free = Item<GameItem>("Free", 2, 0);
  GameItem& hidden = Item<GameItem>("Hidden", 3, 50);
  hidden.ShopVariables.HideInShop = true;
  GameItem& owned = Item<GameItem>("Owned", 4, 50);
  GameItem& left = Item<GameItem>("Left", 5, 50);
  StartShop();
  shop->Give(&owned, false);
  BaseProfile::StoreValue(SalesManager::TodayStamp() - 24 * 3600 * TimeManager::kTicksPerSecond, "SalesUpdateTime");
  BaseProfile::StoreValue(std::map<int, int>{{1, 30}}, "CurrentSales");
  StartSales();
  // Only one item can be drawn: the day ends with one sale instead of drawing for ever.
  EXPECT_EQ(SalesManager::currentSales, (std::map<int, int>{{left.ID, SalesManager::currentSales[left.ID]}}));
  IconName badge;
  SalesManager& sales = *SalesManager::Instance();
  // An item without a sale yields 0 and the first sprite; 30 percent picks the third.
  EXPECT_EQ(sales.GetSale(first.ID, badge), 0);
  EXPECT_EQ(badge, "Sale10");
  SalesManager::currentSales = {{5, 30}};
  EXPECT_EQ(sales.GetSale(5, badge), 30);
  EXPECT_EQ(badge, "Sale30");
  (void)free;
}

TEST_F(Sales, WithNothingDrawableThereAreNoSales) {
  Item<GameItem>("Only", 1, 50);
  StartShop();
  StartSales();
  EXPECT_TRUE(SalesManager::currentSales.empty());
  // The stamp is written for an empty draw too, so the day counts as drawn.
  EXPECT_EQ(BaseProfile::GetValue<int64_t>("SalesUpdateTime"), SalesManager::TodayStamp());
}

}  // namespace
}  // namespace bay
