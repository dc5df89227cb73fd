/*
 * Tests the item registry and the items' own rules: registration order and ids, shared weapon
 * maximums, matching by parameters, and whether a bonus may be bought. No shop is started; tests
 * that need registration call Init on the registry themselves.
 */
#include "economy_fixture.h"

namespace bay {
namespace {

using Items = EconomyFixture;

TEST_F(Items, RegistryKeepsHierarchyOrderRepairsADuplicateAndSkipsInactiveItems) {
  registry->ShowDebug = true;
  GameItem& category = Item<GameItem>("Weapons", 10, 0);
  category.ShopVariables.isDivision = true;
  GameItemWeapon& pistol = Item<GameItemWeapon>("Pistol", 11, 100, &category.Owner());
  GameItemWeapon& copy = Item<GameItemWeapon>("PistolCopy", 11, 100, &category.Owner());
  GameItemWeapon& hidden = Item<GameItemWeapon>("Hidden", 12, 100, &category.Owner());
  // A damage of 50 would raise maxDamage if this item were initialised, so the 0 checked below
  // shows that it was skipped.
  hidden.Weapon = &WeaponTemplate(WeaponTypes::Pistol, 50);
  hidden.Owner().SetActive(false);
  registry->Init();

  ASSERT_EQ(registry->Items.size(), 3u);
  EXPECT_EQ(registry->Items.At(0).second.Get(), &category);
  EXPECT_EQ(registry->Items.At(1).second.Get(), &pistol);
  EXPECT_EQ(registry->GetItem(11), &pistol);
  // The first holder keeps id 11 and the later one gets a new id, so both stay reachable.
  EXPECT_NE(copy.ID, 11);
  EXPECT_EQ(registry->GetItem(copy.ID), &copy);
  EXPECT_EQ(registry->GetItem(12), nullptr);
  EXPECT_EQ(GameItemWeapon::maxDamage, 0) << "an inactive item's Init must not run";
  EXPECT_EQ(registry->GetItem(0), nullptr);
  EXPECT_EQ(CountLogged(LogLevel::Warning, "PistolCopy - предмет с таким ID уже сеществует. Пытаюсь переполучить ID."),
            1);
}

// Damage goes 40, then 450 capped to 300, and 20 changes nothing. For the delay, 0 counts as not
// set: it goes 0, 0.8, then 0.3.
TEST_F(Items, WeaponFiguresGrowToTheLargestDamageCappedAndTheSmallestDelay) {
  Item<GameItemWeapon>("A", 1).Weapon = &WeaponTemplate(WeaponTypes::Pistol, 40, 0);
  Item<GameItemWeapon>("B", 2).Weapon = &WeaponTemplate(WeaponTypes::Rifle, 450, 0.8f);
  Item<GameItemWeapon>("C", 3).Weapon = &WeaponTemplate(WeaponTypes::Rifle, 20, 0.3f);
  registry->Init();
  EXPECT_EQ(GameItemWeapon::maxDamage, 300);
  EXPECT_FLOAT_EQ(GameItemWeapon::minAttackDelay, 0.3f) << "a zero delay first leaves the minimum for the next";
}

TEST_F(Items, CataloguesMatchKindsByTheirIdentifyingParameters) {
  GameItemBonus& bonus = Item<GameItemBonus>("Bonus", 1);
  bonus.BonusType = BonusTypes::Money;
  bonus.BonusValue = 500;
  struct Case {
    std::vector<ItemParam> params;
    bool expected;
  };
  // The first parameter is the bonus type and the optional second its value. An empty list or a
  // third entry never matches.
  const Case cases[] = {{{1}, true},       {{0}, false},         {{1, 500}, true},
                        {{1, 499}, false}, {{1, 500, 0}, false}, {{}, false}};
  for (const Case& c : cases) EXPECT_EQ(bonus.SameParametrWithOther(c.params), c.expected) << c.params.size();

  GameItemAmmo& ammoItem = Item<GameItemAmmo>("Ammo", 2);
  ammoItem.AmmoType = AmmoTypes::cal12;
  const ItemParam cal12[] = {static_cast<int>(AmmoTypes::cal12)};
  EXPECT_TRUE(ammoItem.SameParametrWithOther(cal12));
  // A parameter of the wrong kind throws instead of simply not matching.
  const ItemParam wrongType[] = {static_cast<const SceneObject*>(nullptr)};
  EXPECT_THROW(ammoItem.SameParametrWithOther(wrongType), std::bad_variant_access);
  EXPECT_TRUE(Item<GameItemFly>("Fly", 3).SameParametrWithOther({}));
  EXPECT_FALSE(Item<GameItemClothes>("Shirt", 4).SameParametrWithOther(cal12));
}

TEST_F(Items, BonusesCanBeBoughtOnlyWhileTheyStillAddSomething) {
  GameItemBonus& money = Item<GameItemBonus>("Money", 1);
  money.BonusValue = 1000;
  GameItemBonus& vip = Item<GameItemBonus>("Vip", 2);
  vip.BonusType = BonusTypes::VIP;
  vip.BonusValue = 2;
  // 999 below the limit, a bonus of 1000 would overshoot by 1 and is refused; 1000 below, it lands
  // exactly on the limit and is allowed.
  PlayerInfoManager::SetMoney(PlayerInfoManager::MoneyMaxValue - 999);
  EXPECT_FALSE(money.CanBeBought());
  PlayerInfoManager::SetMoney(PlayerInfoManager::MoneyMaxValue - 1000);
  EXPECT_TRUE(money.CanBeBought());
  PlayerInfoManager::SetVipLevel(1);
  EXPECT_TRUE(vip.CanBeBought());
  // A level equal to the bonus adds nothing, so it is refused.
  PlayerInfoManager::SetVipLevel(2);
  EXPECT_FALSE(vip.CanBeBought());
}

}  // namespace
}  // namespace bay
