#include "economy/menu_profile/coins_store.h"
#include "economy/menu_profile/save_data.h"
#include <functional>

#include "platform/storage/preferences.h"
#include "runtime/profile/base_profile.h"
#include "runtime/runtime_fixture.h"
#include "runtime/test_preferences.h"

namespace bay {
namespace {

class CoinsStoreTest : public StoredRuntimeFixture {};

TEST_F(CoinsStoreTest, EveryRequiredViewCountsAndTheLastPays) {
  CoinsStore& store = SceneObject::Create("Store").Add<CoinsStore>();
  store.storeItems = {{"pack", 500, 3}, {"single", 50, 1}, {"zero", 10, 0}};
  store.InitializeStore();
  CoinsStoreItem& pack = store.storeItems[0];
  EXPECT_EQ(pack.progressText, "Get Free (0/3)");
  EXPECT_EQ(pack.rewardAmountText, "500Coins");
  const char* expected[] = {"Get Free (1/3)", "Get Free (2/3)", "Get Free (0/3)"};
  for (const char* text : expected) {
    store.OnWatchAdButtonClicked(pack);
    EXPECT_EQ(pack.progressText, text);
  }
  EXPECT_EQ(SaveData::Coins(), 500);
  EXPECT_EQ(store.coinsText, "500");
  store.OnWatchAdButtonClicked(store.storeItems[1]);
  store.OnWatchAdButtonClicked(store.storeItems[2]);
  EXPECT_EQ(SaveData::Coins(), 560) << "one required view or none: every view pays";
  EXPECT_EQ(CountLogged(LogLevel::Info, "Successfully rewarded 500 coins!"), 1);
  prefs->Reopen();
  EXPECT_EQ(CoinsStore::GetWatchedAds("pack"), 0);
  store.OnWatchAdButtonClicked(pack);
  prefs->Reopen();
  EXPECT_EQ(Preferences::GetInt("StoreItem_AdsWatched_pack", -1), 1) << "the count is saved at once";
}

TEST_F(CoinsStoreTest, PlainValuesHaveTheirDefaultsAndLimits) {
  EXPECT_TRUE(SaveData::Music());
  EXPECT_TRUE(SaveData::Sound());
  EXPECT_EQ(SaveData::Level(), 1);
  EXPECT_EQ(SaveData::SelectedCountry(), 1);
  SaveData::SetCoins(100000000);
  EXPECT_EQ(SaveData::Coins(), 99999999);
  SaveData::SetCoins(-5);
  EXPECT_EQ(SaveData::Coins(), 0);
  SaveData::SetMusic(false);
  EXPECT_FALSE(SaveData::Music());
  std::string a = SaveData::PlayerID(), b = SaveData::PlayerID();
  EXPECT_NE(a, b) << "a missing identifier is drawn anew";
  EXPECT_EQ(a.size(), 13u);
  EXPECT_EQ(a.substr(0, 4), "ID: ");
  EXPECT_FALSE(Preferences::HasKey("PlayerID"));
  SaveData::SetPlayerID("42");
  EXPECT_EQ(SaveData::PlayerID(), "ID: 42");
  SaveData::SetOwned(3, true);
  EXPECT_TRUE(SaveData::IsOwned(3));
  Preferences::SetInt("SHOP_ITEM_4", 2);
  EXPECT_FALSE(SaveData::IsOwned(4));
}

TEST_F(CoinsStoreTest, IntegerListsRoundTripAndDamagedOnesReadEmpty) {
  SaveData::SaveIntList("levels", {3, 1, 2});
  EXPECT_EQ(Preferences::GetString("levels", ""), R"({"list":[3,1,2]})");
  EXPECT_EQ(SaveData::LoadIntList("levels"), (std::vector<int>{3, 1, 2}));
  EXPECT_TRUE(SaveData::LoadIntList("missing").empty());
  Preferences::SetString("broken", "{\"list\":");
  EXPECT_TRUE(SaveData::LoadIntList("broken").empty());
}

TEST_F(CoinsStoreTest, AStoredValueOfTheWrongKindIsToldOnceAndItsDefaultServes) {
  struct Case {
    const char* key;
    std::function<void()> damage;
    std::function<bool()> defaulted;
    int toldAtMost = 1;  ///< Over two reads.
  } cases[] = {
      {"Music", [] { Preferences::SetString("Music", "off"); }, [] { return SaveData::Music(); }},
      {"Coins", [] { Preferences::SetFloat("Coins", 12.5f); }, [] { return SaveData::Coins() == 0; }},
      {"PlayerName", [] { Preferences::SetInt("PlayerName", 7); }, [] { return SaveData::PlayerName().empty(); }},
      {"Level", [] { Preferences::SetString("Level", "{}"); }, [] { return SaveData::Level() == 1; }},
      {"Rewards", [] { Preferences::SetString("Rewards", "{\"list\":[1,"); },
       [] { return SaveData::LoadIntList("Rewards").empty(); }, 2},
      {"Rewards2", [] { Preferences::SetString("Rewards2", "[1, 2]"); },
       [] { return SaveData::LoadIntList("Rewards2").empty(); }, 2},
      // A profile entry is a text: a plain number under its key reads as its default too.
      {"MoneyPlayerInfo", [] { Preferences::SetInt("MoneyPlayerInfo", 5); },
       [] { return BaseProfile::ResolveValue<int32_t>("MoneyPlayerInfo", 0) == 0; }},
  };
  for (const Case& c : cases) {
    c.damage();
    logged.clear();
    EXPECT_TRUE(c.defaulted()) << c.key;
    c.defaulted();  // read again, as a screen does each time it shows: a plain value is told once
    int told = 0;
    for (const auto& [level, text] : logged)
      if (level == LogLevel::Warning && text.find(c.key) != std::string::npos) ++told;
    EXPECT_GE(told, 1) << c.key << " fell back without a word";
    EXPECT_LE(told, c.toldAtMost) << c.key << " is told at each read";
  }
}

}  // namespace
}  // namespace bay
