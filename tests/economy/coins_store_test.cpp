/*
 * Follows coins from a watched advert to the wallet, the shop and the stored profile, and checks
 * how saved values behave when they are missing, out of range or of the wrong kind. SaveData's
 * coins and PlayerInfoManager's money are two views of one balance, so tests change it through one
 * and read it through the other. The manager has to exist before coins are used, which is why
 * tests that touch them begin with Launch. Reopening the preferences stands in for a restart and
 * shows what was really saved.
 */
#include "economy/menu_profile/coins_store.h"
#include "economy/menu_profile/save_data.h"
#include <algorithm>
#include <functional>

#include "economy/items/game_item.h"
#include "economy/shop/shop_manager.h"
#include "platform/storage/preferences.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/runtime_fixture.h"
#include "runtime/test_preferences.h"

namespace bay {
namespace {

class CoinsStoreTest : public StoredRuntimeFixture {
 protected:
  /// The wallet, made as the first scene of a launch makes it.
  static void Launch() { SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>(); }
};

TEST_F(CoinsStoreTest, EveryRequiredViewCountsAndTheLastPaysIntoTheWalletTheShopSpends) {
  Launch();
  CoinsStore& store = SceneObject::Create("Store").Add<CoinsStore>();
  // Each entry holds an id, the reward and the number of views it takes. The zero entry covers a
  // requirement that a count can never start below.
  store.storeItems = {{"pack", 500, 3}, {"single", 50, 1}, {"zero", 10, 0}};
  store.InitializeStore();
  CoinsStoreItem& pack = store.storeItems[0];
  EXPECT_EQ(pack.progressText, "Get Free (0/3)");
  EXPECT_EQ(pack.rewardAmountText, "500Coins");
  // The third view pays and starts the count over, so the text goes from 2/3 to 0/3 and never
  // shows 3/3.
  const char* expected[] = {"Get Free (1/3)", "Get Free (2/3)", "Get Free (0/3)"};
  for (const char* text : expected) {
    store.OnWatchAdButtonClicked(pack);
    EXPECT_EQ(pack.progressText, text);
  }
  EXPECT_EQ(SaveData::Coins(), 500);
  EXPECT_EQ(store.coinsText, "500");
  store.OnWatchAdButtonClicked(store.storeItems[1]);
  store.OnWatchAdButtonClicked(store.storeItems[2]);
  // 500 from the pack, 50 from the single and 10 from the zero entry make 560.
  EXPECT_EQ(SaveData::Coins(), 560) << "one required view or none: every view pays";
  EXPECT_EQ(CountLogged(LogLevel::Info, "Successfully rewarded 500 coins!"), 1);
  EXPECT_EQ(PlayerInfoManager::Money(), 560) << "the coins are the wallet's money";
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>(PlayerInfoManager::Key(PlayerInfoType::Money), 0), 560)
      << "and stored at once";
  auto& gun = SceneObject::Create("Gun").Add<GameItem>();
  gun.ID = 77;
  gun.ShopVariables.price = 250;
  ShopManager::ForgetOwnedItems();
  EXPECT_TRUE(ShopManager::Buy(&gun)) << "the shop spends them";
  // 560 less the price of 250.
  EXPECT_EQ(SaveData::Coins(), 310);
  // Set through the manager, which does not apply the store's cap. A payout of 50 must then leave
  // the balance as it is, neither adding to it nor pulling it down to the cap.
  PlayerInfoManager::SetMoney(SaveData::kMaxCoins + 5);
  store.OnWatchAdButtonClicked(store.storeItems[1]);
  EXPECT_EQ(SaveData::Coins(), SaveData::kMaxCoins + 5) << "a wallet past the store's cap is never cut down";
  prefs->Reopen();
  EXPECT_EQ(CoinsStore::GetWatchedAds("pack"), 0);
  store.OnWatchAdButtonClicked(pack);
  prefs->Reopen();
  // The default of -1 tells a missing key from a stored 0, so only a count that was really written
  // passes.
  EXPECT_EQ(Preferences::GetInt("StoreItem_AdsWatched_pack", -1), 1) << "the count is saved at once";
}

// A profile from the time the coins store paid into a balance of its own keeps those coins, once, in the wallet.
TEST_F(CoinsStoreTest, CoinsKeptApartJoinTheWalletOnceAtTheNextLaunch) {
  // Sets up the old layout before any manager exists: 300 in the wallet and 700 under the separate
  // key. The launch must join them to 1000 and remove the key, since a key left behind would pay
  // again next time.
  BaseProfile::StoreValue(int32_t{300}, PlayerInfoManager::Key(PlayerInfoType::Money));
  Preferences::SetInt("Coins", 700);
  Preferences::Save();
  Launch();
  EXPECT_EQ(PlayerInfoManager::Money(), 1000);
  EXPECT_FALSE(Preferences::HasKey("Coins"));
  auto relaunch = [&] {
    // The old managers go first, at once, so that the new launch starts with no wallet object in
    // memory and has to read the stored one.
    for (PlayerInfoManager* m : SceneObject::FindAllOfType<PlayerInfoManager>()) SceneObject::DestroyImmediate(m->Owner());
    prefs->Reopen();
    Launch();
  };
  relaunch();
  EXPECT_EQ(PlayerInfoManager::Money(), 1000) << "kept, and not paid twice";
  Preferences::SetFloat("Coins", 12.5f);
  // Drops earlier lines, so the warning found below can only come from this relaunch.
  logged.clear();
  relaunch();
  EXPECT_EQ(PlayerInfoManager::Money(), 1000) << "a balance of the wrong kind adds nothing";
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const auto& line) {
    return line.first == LogLevel::Warning && line.second.find("Coins") != std::string::npos;
  })) << "and is told";
  // The unusable balance is removed as well, although it paid nothing.
  EXPECT_FALSE(Preferences::HasKey("Coins"));
}

TEST_F(CoinsStoreTest, PlainValuesHaveTheirDefaultsAndLimits) {
  Launch();
  EXPECT_TRUE(SaveData::Music());
  EXPECT_TRUE(SaveData::Sound());
  EXPECT_EQ(SaveData::Level(), 1);
  EXPECT_EQ(SaveData::SelectedCountry(), 1);
  // SetCoins keeps the balance between 0 and 99999999, so one coin more is cut to the limit and -5
  // becomes 0.
  SaveData::SetCoins(100000000);
  EXPECT_EQ(SaveData::Coins(), 99999999);
  SaveData::SetCoins(-5);
  EXPECT_EQ(SaveData::Coins(), 0);
  SaveData::SetMusic(false);
  EXPECT_FALSE(SaveData::Music());
  // With nothing stored, each read draws a new identifier and saves none, so two reads differ. The
  // 13 characters are the 4 of the "ID: " prefix and 9 more.
  std::string a = SaveData::PlayerID(), b = SaveData::PlayerID();
  EXPECT_NE(a, b) << "a missing identifier is drawn anew";
  EXPECT_EQ(a.size(), 13u);
  EXPECT_EQ(a.substr(0, 4), "ID: ");
  EXPECT_FALSE(Preferences::HasKey("PlayerID"));
  // Only the bare value is passed in; the prefix is put on when it is read.
  SaveData::SetPlayerID("42");
  EXPECT_EQ(SaveData::PlayerID(), "ID: 42");
  SaveData::SetOwned(3, true);
  EXPECT_TRUE(SaveData::IsOwned(3));
  // A stored 2 does not count as owned, so the test for ownership is stricter than "not zero".
  Preferences::SetInt("SHOP_ITEM_4", 2);
  EXPECT_FALSE(SaveData::IsOwned(4));
}

TEST_F(CoinsStoreTest, IntegerListsRoundTripAndDamagedOnesReadEmpty) {
  SaveData::SaveIntList("levels", {3, 1, 2});
  EXPECT_EQ(Preferences::GetString("levels", ""), R"({"list":[3,1,2]})");
  EXPECT_EQ(SaveData::LoadIntList("levels"), (std::vector<int>{3, 1, 2}));
  EXPECT_TRUE(SaveData::LoadIntList("missing").empty());
  // The text breaks off inside the object; the reader must give an empty list instead of failing.
  Preferences::SetString("broken", "{\"list\":");
  EXPECT_TRUE(SaveData::LoadIntList("broken").empty());
}

TEST_F(CoinsStoreTest, AStoredValueOfTheWrongKindIsToldOnceAndItsDefaultServes) {
  // One way to spoil a stored value: damage writes it, and defaulted reads it and says whether the
  // default came back. The key is also the text looked for in the warnings.
  struct Case {
    const char* key;
    std::function<void()> damage;
    std::function<bool()> defaulted;
    int toldAtMost = 1;  ///< Over two reads.
  } cases[] = {
      {"Music", [] { Preferences::SetString("Music", "off"); }, [] { return SaveData::Music(); }},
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
    // Cleared after the damage is done and before the first read, so only warnings from the two
    // reads are counted. It also keeps cases apart: "Rewards" is part of "Rewards2" and would
    // match its lines too.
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
