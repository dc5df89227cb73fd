/*
 * Exercises the shop from price to payout: what a card shows, what a purchase charges, what is
 * then owned, stored, equipped or refused, and how the open screen follows. Owned counts live in
 * two static stores keyed by item ID, one for coin items and one for gem items, and SaveBI and
 * LoadBI carry them to and from the preferences. Tests that need a running shop create their items
 * first, start it and then wire its links by hand.
 */
#include <map>

#include "economy_fixture.h"
#include "economy/shop/shop_info_panels.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bay {
namespace {

class Shop : public EconomyFixture {
 protected:
  // Makes an item the current one through a bare entry, without building the category tabs around
  // it.
  void Select(GameItem& item) {
    ShopItem& entry = SceneObject::Create("Entry").Add<ShopItem>();
    entry.GameItem = &item;
    shop->currentItem = &entry;
  }
};

// The sale price is cut to a whole number, not rounded: 7 less 30 % is 4.9 and sells at 4, 25 less
// 10 % is 22.5 and sells at 22, while 990 less 20 % is exactly 792. Shown and charged prices are
// checked apart, because a difference of one would overcharge or turn away a player who holds just
// the sum he sees.
TEST_F(Shop, TheSalePriceShownIsThePriceTestedAndCharged) {
  struct Case {
    int price, sale, sold;
  };
  // 7 at 30 % and 15 at 10 % fall on a half or more: the shop says 4 and 13 and must take no more.
  const Case cases[] = {{7, 30, 4}, {15, 10, 13}, {25, 10, 22}, {5, 30, 3},
                        {0, 20, 0}, {1000, 0, 1000}, {990, 20, 792}};
  GameItem& item = Item<GameItem>("Thing", 5);
  for (const Case& c : cases) {
    item.ShopVariables.price = c.price;
    SalesManager::currentSales = {{5, c.sale}};
    EXPECT_EQ(ShopManager::ShownPrice(item), c.sold) << c.price << " at " << c.sale;
    EXPECT_EQ(ShopManager::ChargedPrice(item), c.sold) << c.price << " at " << c.sale;
  }
}

TEST_F(Shop, BuyingChargesTheItemsCurrencyAndGivesIt) {
  GameItemWeapon& pistol = Item<GameItemWeapon>("Pistol", 1, 7);
  pistol.Weapon = &WeaponTemplate(WeaponTypes::Pistol);
  GameItem& gemmed = Item<GameItem>("Gemmed", 2, 3);
  GameItem& owned = Item<GameItem>("Owned", 3, 1);
  gemmed.ShopVariables.gemPrice = true;
  StartShop();
  // 7 less 30 % sells at 4 and the wallet gets just 4, so a check or a charge made at the full
  // price would fail here.
  SalesManager::currentSales = {{1, 30}};
  PlayerInfoManager::SetMoney(4);
  PlayerInfoManager::SetGems(5);
  ASSERT_TRUE(ShopManager::EnoughMoneyToBuyItem(pistol));
  shop->Buy(&pistol);
  shop->Buy(&gemmed);
  EXPECT_EQ(PlayerInfoManager::Money(), 0) << "shown 4, charged 4";
  // Spending is recorded as a negative total.
  EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), -4);
  EXPECT_EQ(PlayerInfoManager::Gems(), 2);
  // The flag picks the store, true for gems. Item 2 costs gems, so it is counted in that store and
  // not among the coin items.
  EXPECT_EQ(ShopManager::GetBIValue(1, false), 1);
  EXPECT_EQ(ShopManager::GetBIValue(2, true), 1);
  EXPECT_EQ(ShopManager::GetBIValue(2, false), 0);
  EXPECT_EQ(*PlayerStoreProfile::CurrentLoadout().Weapons.Find("WeaponSlot1"), 1) << "a bought pistol is equipped";
  // 10 - 1 = 9 after the first copy; the refused second one must leave the 9 untouched.
  PlayerInfoManager::SetMoney(10);
  ASSERT_TRUE(shop->Buy(&owned));
  EXPECT_FALSE(shop->Buy(&owned)) << "a second copy of a one-off would take money and give nothing";
  EXPECT_EQ(PlayerInfoManager::Money(), 9);
}

// For a stackable item the owned amount plus one more stack must stay strictly below MaxAmount. A
// one-off stays at a count of 1 however often it is given, a limit of 0 means no limit, and
// reaching the required level exactly is enough.
TEST_F(Shop, AvailabilityFollowsLimitsStacksAndLevels) {
  GameItem& stack = Item<GameItem>("Stack", 1);
  stack.ShopVariables.MaxAmount = 10;
  stack.ShopVariables.PerStackAmount = 5;
  GameItem& once = Item<GameItem>("Once", 2);
  GameItem& unlimited = Item<GameItem>("Unlimited", 3);
  unlimited.ShopVariables.MaxAmount = 0;
  GameItem& high = Item<GameItem>("High", 4);
  high.ShopVariables.playerLvl = 5;
  StartShop();
  EXPECT_TRUE(ShopManager::ItemAvailableForBuy(stack));
  shop->Give(&stack, false);
  EXPECT_FALSE(ShopManager::ItemAvailableForBuy(stack)) << "5 owned + 5 is not below 10";
  shop->Give(&once, false);
  shop->Give(&once, false);
  EXPECT_EQ(ShopManager::GetBIValue(2, false), 1);
  EXPECT_FALSE(ShopManager::ItemAvailableForBuy(once));
  for (int i = 0; i < 3; ++i) shop->Give(&unlimited, false);
  EXPECT_TRUE(ShopManager::ItemAvailableForBuy(unlimited));
  EXPECT_FALSE(ShopManager::ItemAvailableForBuy(high));
  PlayerInfoManager::SetLevel(5);
  EXPECT_TRUE(ShopManager::ItemAvailableForBuy(high));
}

// Keys and values are stored as two parallel arrays, so the order of insertion, 30 before 10, has
// to survive the reload. Each element has its own preference key, the array's name plus the index,
// and the element count is stored under the name plus Length.
TEST_F(Shop, TheStoreKeepsBothCurrenciesInOrderAcrossLaunches) {
  StartShop();
  ShopManager::BoughtItemsCoins.Set(30, 1);
  ShopManager::BoughtItemsCoins.Set(10, 250);
  ShopManager::BoughtItemsGems.Set(30, 2);
  ShopManager::SaveBI();
  EXPECT_EQ(Preferences::GetString("BoughtItemsKeys0", ""), R"({"$content":30,"$type":"System.Int32"})");
  EXPECT_EQ(Preferences::GetString("GemsBoughtItemsValuesLength", ""), R"({"$content":1,"$type":"System.Int32"})");
  prefs->Reopen();
  ShopManager::LoadBI();
  EXPECT_EQ(ShopManager::BoughtItemsCoins.Keys(), (std::vector<int>{30, 10}));
  EXPECT_EQ(ShopManager::GetBIValue(10, false), 250);
  EXPECT_EQ(ShopManager::GetBIValue(30, true), 2);

  // The flag runs the other way from GetBIValue's: true clears the coin store here, while true
  // there reads gems. The reload after each clear shows that the stored arrays went too, and not
  // just the memory.
  ShopManager::ClearBI(true);
  ShopManager::LoadBI();
  EXPECT_TRUE(ShopManager::BoughtItemsCoins.empty());
  EXPECT_EQ(ShopManager::GetBIValue(30, true), 2);
  ShopManager::ClearBI(false);
  ShopManager::LoadBI();
  EXPECT_TRUE(ShopManager::BoughtItemsGems.empty());
}

// Keys and values pair up by position: 4 with 40 and 5 with 50 load, the second 4 does not replace
// the first one's value, and 6 has no value and is dropped.
TEST_F(Shop, DisagreeingStoredArraysLoseOnlyTheUnpairedEntries) {
  BaseProfile::StoreArray(std::vector<int32_t>{4, 5, 4, 6}, "BoughtItemsKeys");
  BaseProfile::StoreArray(std::vector<int32_t>{40, 50, 99}, "BoughtItemsValues");
  ShopManager::LoadBI();
  EXPECT_EQ(ShopManager::BoughtItemsCoins.Keys(), (std::vector<int>{4, 5}));
  EXPECT_EQ(ShopManager::GetBIValue(4, false), 40);
}

// One gem brings 100 money, and the missing sum is rounded up to whole gems: 1000 - 250 = 750
// takes 8 gems, which pay 800. The wallet goes to 250 + 800 = 1050 and the gems to 10 - 8 = 2, too
// few for a second exchange at 8.
TEST_F(Shop, TheExchangeTurnsGemsIntoTheMissingMoney) {
  GameItem& car = Item<GameItem>("Car", 1, 1000);
  GameItemBonus& exchange = Item<GameItemBonus>("Exchange", 2, 0);
  exchange.ShopVariables.gemPrice = true;
  exchange.ShopVariables.InstantEquip = true;
  exchange.ShopVariables.MaxAmount = 0;
  exchange.ShopVariables.HideInShop = true;
  StartShop();
  SceneObject& panel = SceneObject::Create("ExchangePanel");
  panel.SetActive(false);
  shop->Links.ExchangePanel = &panel;
  shop->ExchangeItem = &exchange;
  Select(car);
  PlayerInfoManager::SetMoney(250);
  PlayerInfoManager::SetGems(10);
  shop->OpenExchangePanel();
  EXPECT_EQ(shop->NeedMoneyText, "To buy this product you need 750 money more");
  EXPECT_EQ(shop->GemText, "8");
  EXPECT_EQ(shop->MoneyText, "800");
  EXPECT_TRUE(panel.ActiveSelf());
  shop->Exchange();
  EXPECT_EQ(PlayerInfoManager::Money(), 1050);
  EXPECT_EQ(PlayerInfoManager::Gems(), 2);
  shop->Exchange();
  EXPECT_EQ(PlayerInfoManager::Money(), 1050) << "short of gems, the exchange pays nothing";
}

// UpdateInfo runs once, at 100 money. The change to 300 must reach the buttons by itself, and
// holding exactly the price counts as enough.
TEST_F(Shop, TheBuyBarFollowsTheWalletWhileTheScreenIsOpen) {
  GameItem& car = Item<GameItem>("Car", 1, 300);
  StartShop();
  SceneObject& categories = SceneObject::Create("Categories");
  SceneObject& buy = SceneObject::Create("Buy");
  SceneObject& getMoney = SceneObject::Create("GetMoney");
  SceneObject& panel = SceneObject::Create("ExchangePanel");
  panel.SetActive(false);
  shop->Links.Categories = &categories;
  shop->Links.BuyButton = &buy;
  shop->Links.OpenExchangePanelButton = &getMoney;
  shop->Links.ExchangePanel = &panel;
  Steps(1);
  Select(car);
  PlayerInfoManager::SetMoney(100);
  shop->UpdateInfo();
  ASSERT_FALSE(buy.ActiveSelf());
  PlayerInfoManager::SetMoney(300);  // a bonus claimed over the open screen
  EXPECT_TRUE(buy.ActiveSelf());
  EXPECT_FALSE(getMoney.ActiveSelf());
  shop->OpenExchangePanel();
  EXPECT_FALSE(panel.ActiveSelf()) << "nothing is missing, so there is nothing to exchange";
  EXPECT_EQ(shop->NeedMoneyText, "");
}

TEST_F(Shop, OpeningShowsTheFirstCategoryOnItsFirstEntry) {
  SceneObject& categories = SceneObject::Create("Categories");
  SceneObject& elements = SceneObject::Create("Elements");
  // A tab per division, its entries under its container's "Viewport/Content", as the screen lays them out.
  auto category = [&](GameItem& division, std::vector<GameItem*> items) {
    // Tabs become children of Categories in the order of the calls to this lambda, so the first
    // call decides which category opens first.
    ShopCategory& tab = SceneObject::Create(division.Owner().Name(), &categories).Add<ShopCategory>();
    SceneObject& container = SceneObject::Create("Container", &elements);
    // The inner Create runs first and supplies the Viewport that Content is placed under.
    SceneObject& content = SceneObject::Create("Content", &SceneObject::Create("Viewport", &container));
    tab.GameItem = &division;
    tab.Container = &container;
    std::vector<ShopItem*> entries;
    for (GameItem* item : items) {
      ShopItem& entry = SceneObject::Create(item->Owner().Name(), &content).Add<ShopItem>();
      entry.GameItem = item;
      entries.push_back(&entry);
    }
    return std::pair(&tab, entries);
  };
  GameItem& guns = Item<GameItem>("Guns", 1);
  GameItem& clothes = Item<GameItem>("Clothes", 2);
  guns.Type = ItemsTypes::Weapon;
  clothes.Type = ItemsTypes::Clothes;
  auto [gunsTab, gunEntries] = category(guns, {&Item<GameItem>("Knife", 3), &Item<GameItem>("Bat", 4)});
  auto [clothesTab, clothesEntries] = category(clothes, {&Item<GameItemClothes>("Jacket", 5)});
  StartShop();
  shop->Links.Categories = &categories;
  shop->Enable();
  EXPECT_EQ(shop->activeCategory.Get(), gunsTab);
  EXPECT_EQ(shop->currentItem.Get(), gunEntries[0]);
  // Leaves the screen on the other tab before closing, so that showing the guns again proves a
  // real return to the first category.
  shop->ChangeCategory(clothesTab);
  shop->Disable();
  shop->Enable();
  EXPECT_EQ(shop->activeCategory.Get(), gunsTab) << "a reopened screen starts again on the first category";
  EXPECT_EQ(shop->currentItem.Get(), gunEntries[0]);
  EXPECT_FALSE(clothesTab->Container->ActiveSelf());
}

// Owned replaces the price only where no more can be bought. Pistol and Packed are one-offs, while
// Rounds and Free have no limit and keep 60 less 10 % = 54 and FREE. SetUP runs once for each
// card, before the purchases, so the cards must pick up the changes on their own.
TEST_F(Shop, ACardOfAOneOffThePlayerHasSaysOwnedInsteadOfItsPriceAndSale) {
  GameItem& guns = Item<GameItem>("Guns", 1);
  guns.Type = ItemsTypes::Weapon;
  GameItem& pistol = Item<GameItem>("Pistol", 2, 300);
  GameItem& packed = Item<GameItem>("Packed", 3, 150);
  GameItemAmmo& rounds = Item<GameItemAmmo>("Rounds", 4, 60);
  rounds.ShopVariables.MaxAmount = 0;
  GameItem& free = Item<GameItem>("Free", 5, 0);
  free.ShopVariables.MaxAmount = 0;
  SceneObject& categories = SceneObject::Create("Categories");
  ShopCategory& tab = SceneObject::Create("Guns", &categories).Add<ShopCategory>();
  SceneObject& container = SceneObject::Create("Container");
  SceneObject& content = SceneObject::Create("Content", &SceneObject::Create("Viewport", &container));
  tab.GameItem = &guns;
  tab.Container = &container;
  std::map<GameItem*, ShopItem*> cards;
  // The braced list needs one element type; without the cast the GameItemAmmo pointer would stop
  // the loop from compiling.
  for (GameItem* item : {&pistol, &packed, static_cast<GameItem*>(&rounds), &free}) {
    SceneObject& o = SceneObject::Create(item->Owner().Name(), &content);
    ShopItem& card = o.Add<ShopItem>();
    card.GameItem = item;
    card.PriceText = &SceneObject::Create("Price", &o).Add<Text>();
    card.PriceIcon = &SceneObject::Create("PriceIcon", &o).Add<Image>();
    card.SaleImage = &SceneObject::Create("Sale", &o).Add<Image>();
    cards[item] = &card;
  }
  SceneObject::Create("Sales").Add<SalesManager>();
  // Set after the manager exists, because creating one draws or reloads the day's sales into this
  // same static map.
  SalesManager::currentSales = {{pistol.ID, 20}, {rounds.ID, 10}};
  StartShop();
  shop->Links.Categories = &categories;
  shop->FillShopStuffDictionary();
  for (auto& [item, card] : cards) card->SetUP();
  EXPECT_EQ(cards[&pistol]->PriceText->text, "240");
  EXPECT_TRUE(cards[&pistol]->SaleImage->Owner().ActiveSelf());
  PlayerInfoManager::SetMoney(1000);
  ASSERT_TRUE(shop->Buy(&pistol));
  ASSERT_TRUE(shop->Buy(&rounds));
  shop->Give(&packed, false);  // as a pack hands over its contents, without selecting their cards
  EXPECT_EQ(cards[&pistol]->PriceText->text, "Owned");
  EXPECT_FALSE(cards[&pistol]->PriceIcon->Owner().ActiveSelf());
  EXPECT_FALSE(cards[&pistol]->SaleImage->Owner().ActiveSelf()) << "nothing left to take the percent off";
  EXPECT_EQ(cards[&packed]->PriceText->text, "Owned");
  EXPECT_EQ(cards[&rounds]->PriceText->text, "54") << "more rounds are still for sale, at the day's price";
  EXPECT_TRUE(cards[&rounds]->PriceIcon->Owner().ActiveSelf());
  EXPECT_TRUE(cards[&rounds]->SaleImage->Owner().ActiveSelf()) << "still on sale";
  EXPECT_EQ(cards[&free]->PriceText->text, "FREE");
}

// The container and the stored count drift apart during play: 30 stored, plus a stack of 24, less
// 4 used makes 50 in the container. The purchase must start from that 50 and store 50 + 24 = 74;
// adding to the stored 30 would give 54 and lose 20 rounds.
TEST_F(Shop, AmmunitionKeepsTheStoredReserveAndRoundsNotYetStored) {
  GameItemAmmo& shells = Item<GameItemAmmo>("Shells", 7, 50);
  shells.AmmoType = AmmoTypes::cal12;
  shells.ShopVariables.MaxAmount = 0;
  shells.ShopVariables.PerStackAmount = 24;
  shells.ShopVariables.InstantEquip = true;
  // Has to come before the shop starts, so that the container finds the 30 when it is first
  // filled.
  ShopManager::SetBIValue(7, 30);
  StartShop();
  EXPECT_EQ(ammo->Reserve(AmmoTypes::cal12), 30) << "the container starts from the stored reserve";
  ammo->AddAmmo(AmmoTypes::cal12);
  ammo->Consume(AmmoTypes::cal12, 4);
  PlayerInfoManager::SetMoney(49);
  EXPECT_FALSE(shop->Buy(&shells)) << "short of money: nothing is charged or given";
  EXPECT_EQ(PlayerInfoManager::Money(), 49);
  PlayerInfoManager::SetMoney(50);
  EXPECT_TRUE(shop->Buy(&shells));
  EXPECT_EQ(ammo->Reserve(AmmoTypes::cal12), 30 + 24 - 4 + 24);
  EXPECT_EQ(ShopManager::GetBIValue(7, false), 74);
}

// With nothing stored, the container starts with one stack of 12. Giving another must count that
// stack as well, 12 + 12 = 24, although the store had no entry for it.
TEST_F(Shop, AFirstAmmunitionContainerHoldsOneStack) {
  GameItemAmmo& rounds = Item<GameItemAmmo>("Rounds", 8, 50);
  rounds.AmmoType = AmmoTypes::mm9;
  rounds.ShopVariables.PerStackAmount = 12;
  rounds.ShopVariables.MaxAmount = 0;
  StartShop();
  EXPECT_EQ(ammo->Reserve(AmmoTypes::mm9), 12);
  // The shop's line tells the rounds the gun will find, though no save has stored them yet.
  SceneObject& panel = SceneObject::Create("AmmoInfo");
  auto& info = panel.Add<ShopInfoPanelAmmo>();
  info.CurrAmmoAmountText = &SceneObject::Create("Owned", &panel).Add<Text>();
  info.ShowInfo(&rounds);
  EXPECT_EQ(info.CurrAmmoAmountText->text, "Current amount: 12");
  shop->Give(&rounds, false);
  EXPECT_EQ(ShopManager::GetBIValue(8, false), 24) << "the starting stack is kept";
}

// The counters catch an event raised twice as well as one that never comes. IsOpen is static, so a
// shop that closed without resetting it would still be reported as open to later callers.
TEST_F(Shop, OpeningAndClosingRaiseTheirEvents) {
  StartShop();
  SceneObject& categories = SceneObject::Create("Categories");
  shop->Links.Categories = &categories;
  int opened = 0, closed = 0;
  shop->ShopOpeningEvent.Add(nullptr, 0, [&] { ++opened; });
  shop->ShopCloseningEvent.Add(nullptr, 0, [&] { ++closed; });
  shop->Enable();
  EXPECT_TRUE(ShopManager::IsOpen());
  categories.SetActive(false);
  shop->Disable();
  EXPECT_FALSE(ShopManager::IsOpen());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(Shop, ThePreviewRoomLoadsOnceAtGameplayStartBesideTheGameplayScene) {
  static int built = 0;  // the registration outlives the test
  // A repeated run in the same process would otherwise start from the earlier count.
  built = 0;
  SceneManager::Register("ShopRoom", [](Scene&) { ++built; });
  StartShop();
  // Several steps, so that a room loaded again on a later step would show in the count.
  Steps(5);
  EXPECT_EQ(built, 1);
  ASSERT_NE(SceneManager::Loaded("ShopRoom"), nullptr);
  EXPECT_NE(SceneManager::Loaded("RuntimeTest"), nullptr) << "loaded additively";
  // The room is loaded, but it must not take over as the active scene.
  EXPECT_EQ(SceneManager::Active()->Name(), "RuntimeTest");
}

}  // namespace
}  // namespace bay
