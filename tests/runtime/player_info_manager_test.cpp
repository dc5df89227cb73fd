/*
 * Checks the player's values from change to storage. A change is clamped to the limits of its
 * type, reported to callbacks, added to lifetime totals in certain scenes, and written to the
 * profile only when it has risen far enough or when everything is stored at once. The live value
 * and the stored one can therefore differ, and the tests compare both. A manager reads the profile
 * when it is created, so stored values have to be prepared before Make.
 */
#include <gtest/gtest.h>

#include <limits>

#include "hud/game/ui_game.h"
#include "platform/storage/preferences.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime_fixture.h"
#include "test_preferences.h"

namespace bay {
namespace {

using P = PlayerInfoManager;
using T = PlayerInfoType;

class PlayerValues : public StoredRuntimeFixture {
 protected:
  void SetUp() override {
    StoredRuntimeFixture::SetUp();
    SceneManager::Register("Game", [](Scene&) {});
    SceneManager::Register("Menu", [](Scene&) {});
  }
  PlayerInfoManager& Make() { return SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>(); }
  // Reads the profile, not the manager, and so shows what a relaunch would find.
  static int Stored(T type) { return BaseProfile::GetValue<int>(P::Key(type)); }
};

TEST_F(PlayerValues, ChangesAreClampedToTheLimitsWithoutWrapping) {
  P& p = Make();
  struct Case {
    T type;
    int start, change, expected;
  };
  // The gems case exceeds int: 999999 + 2147483647 = 2148483646, which would wrap to a negative
  // number and clamp to the wrong end unless added in a wider type. Money at 2147300000 still fits
  // an int but lies above its own limit. Spent money may go below zero, down to -1000000.
  const Case cases[] = {
      {T::Money, 2146800000, 500000, 2147000000},
      {T::Money, 10, -50, 0},
      {T::LvL, 1, 59, 50},
      {T::VipLvL, 0, -1, 0},
      {T::Gems, 999999, 2147483647, 1000000},
      {T::TotalSpentMoney, 0, -2000000, -1000000},
  };
  for (const Case& c : cases) {
    p.SetInfoValue(c.type, c.start);
    p.ChangeInfoValue(c.type, c.change, false);
    EXPECT_EQ(p.GetInfoValue(c.type), c.expected) << P::Key(c.type);
  }
  P::SetLevel(60);
  EXPECT_EQ(P::Level(), 50);
}

TEST_F(PlayerValues, AValueIsStoredWhenItHasRisenByItsSaveStep) {
  P& p = Make();
  // Creating the manager already writes the start values, 0 for money and 1 for level.
  EXPECT_EQ(Preferences::GetString("MoneyPlayerInfo"), R"({"$content":0,"$type":"System.Int32"})");
  EXPECT_EQ(Preferences::GetString("LvLPlayerInfo"), R"({"$content":1,"$type":"System.Int32"})");
  // Money's save step is 1000: a rise of 999 stays unsaved, and one more completes the step.
  p.ChangeInfoValue(T::Money, 999, false);
  EXPECT_EQ(Stored(T::Money), 0);
  p.ChangeInfoValue(T::Money, 1, false);
  EXPECT_EQ(Stored(T::Money), 1000);
  P::SetMoney(5000);
  EXPECT_EQ(Stored(T::Money), 5000);
  P::SetMoney(2000);  // a fall waits for the next store of all values
  EXPECT_EQ(Stored(T::Money), 5000);
  // Pausing stores all values, including those that fell.
  engine.SendPause(true);
  EXPECT_EQ(Stored(T::Money), 2000);
  // The step counts from that store: earning a step's worth after the fall is stored at once.
  p.ChangeInfoValue(T::Money, 1000, false);
  EXPECT_EQ(Stored(T::Money), 3000);
  P::SetGems(3);  // save step 1
  EXPECT_EQ(Stored(T::Gems), 3);
}

TEST_F(PlayerValues, VipBonusAppliesOnlyWhenAsked) {
  P& p = Make();
  P::SetVipLevel(3);
  p.ChangeInfoValue(T::Money, 1000, true);
  EXPECT_EQ(P::Money(), 1300);
  p.ChangeInfoValue(T::Money, 1000, false);
  EXPECT_EQ(P::Money(), 2300);
  p.ChangeInfoValue(T::Experience, 7, true);  // 20 % x 3 of 7 = 4.2, truncated with the amount: 11
  EXPECT_EQ(P::Experience(), 11);
  // The result is in percent, not a factor: 10 per level times level 3, which turned 1000 into
  // 1300 above.
  EXPECT_FLOAT_EQ(p.GetVipMult(T::Money), 30);
}

TEST_F(PlayerValues, StartReadsStoredValuesAndTheFirstRiseAboveTheStartIsStored) {
  BaseProfile::StoreValue(4000, "MoneyPlayerInfo");
  BaseProfile::StoreValue(99, "LvLPlayerInfo");  // out of limits: clamped on reading
  BaseProfile::StoreValue(std::numeric_limits<int32_t>::min(), "VipLvLPlayerInfo");
  BaseProfile::StoreValue(std::numeric_limits<int32_t>::max(), "GemsPlayerInfo");
  P& p = Make();
  EXPECT_EQ(P::Money(), 4000);
  EXPECT_EQ(P::Level(), 50);
  EXPECT_EQ(P::VipLevel(), 0) << "the lowest number is below the limit, not past the top";
  EXPECT_EQ(P::Gems(), 1000000);
  BaseProfile::StoreValue(std::numeric_limits<int32_t>::min(), "LvLPlayerInfo");
  // Reads the store again into the same manager, so the level drops from 50 to the lower limit.
  p.InitInfoDictionary();
  EXPECT_EQ(P::Level(), 1);
  p.ChangeInfoValue(T::Money, 1, false);  // 4001 is a save step above the start value 0
  EXPECT_EQ(Stored(T::Money), 4001);
}

TEST_F(PlayerValues, LifetimeTotalsFollowGainsInWalletScenesAndUnloadSavesAll) {
  P& p = Make();
  engine.LoadSceneNow("Game", false);
  P::SetGems(10);
  // Only rises count toward the total, so going from 10 to 4 leaves it at 10.
  P::SetGems(4);  // a purchase
  EXPECT_EQ(P::AllRecievedGems(), 10);
  p.ChangeInfoValue(T::Money, 300, false);
  p.ChangeInfoValue(T::Money, -100, false);
  EXPECT_EQ(P::TotalReceivedMoney(), 300);
  int seen = -1;
  p.AddOnValueChangedEvent(T::Money, [&](int v) { seen = v; });
  // The balance was 200, so this is a fall, and callbacks hear of it as well.
  P::SetMoney(150);
  EXPECT_EQ(seen, 150);

  P::SetMoney(100);  // not stored by itself: it fell
  // Opening the pause panel is another moment at which all values are stored.
  UIGame::OnPausePanelOpen.Raise();
  EXPECT_EQ(Stored(T::Money), 100);

  P::SetMoney(50);
  engine.LoadSceneNow("RuntimeTest", false);  // unloading "Game" stores all and drops the callbacks
  EXPECT_EQ(Stored(T::Money), 50);
  seen = -1;
  // A rise outside the wallet scenes: the gems change, but the lifetime total stays at 10.
  P::SetGems(20);
  P::SetMoney(70);
  EXPECT_EQ(seen, -1);
  EXPECT_EQ(P::AllRecievedGems(), 10);
}

TEST_F(PlayerValues, WalletResetKeepsLifetimeTotalsAndGivesBackEveryGemEverReceived) {
  P& p = Make();
  // The total grows only in a wallet scene, so Menu is loaded before gems are given. The reset
  // then returns 25, the total, and not the 5 still held.
  engine.LoadSceneNow("Menu", false);
  P::SetGems(25);
  P::SetGems(5);
  P::SetMoney(9000);
  P::SetLevel(7);
  p.AddSpendMoney(1500);
  P::ClearPlayerInfo();
  EXPECT_EQ(P::Gems(), 25);
  EXPECT_EQ(P::Money(), 0);
  EXPECT_EQ(P::Level(), 1);
  EXPECT_EQ(P::TotalSpentMoney(), 1500);
  EXPECT_EQ(P::AllRecievedGems(), 25);
}

TEST_F(PlayerValues, ValuesSurviveARelaunchThroughTheStore) {
  Make();
  engine.LoadSceneNow("Game", false);
  P::SetMoney(1500);
  P::SetMoney(1200);  // a fall, stored only by the unload
  P::SetLevel(4);
  BaseProfile::SetSoundVolume(0.3f);
  engine.LoadSceneNow("RuntimeTest", false);
  // Ends the first run completely; the scene is registered again and the new manager has only the
  // store to read from.
  engine.Shutdown();
  prefs->Reopen();
  SceneManager::Register("RuntimeTest", [](Scene&) {});
  engine.LoadSceneNow("RuntimeTest", false);
  Make();
  EXPECT_EQ(P::Money(), 1200);
  EXPECT_EQ(P::Level(), 4);
  EXPECT_EQ(BaseProfile::SoundVolume(), 0.3f);
}

TEST_F(PlayerValues, ASecondManagerDestroysItselfAndTheFirstKeepsItsValues) {
  P& first = Make();
  // 700 is below the save step, so the store still holds 0. If the second manager read the store
  // over the shared values, Money() would show it.
  P::SetMoney(700);
  Ref<SceneObject> second = SceneObject::Create("Again");
  second->Add<PlayerInfoManager>();
  engine.Frame(0.02f);
  EXPECT_EQ(P::Instance(), &first);
  EXPECT_EQ(P::Money(), 700);
  EXPECT_TRUE(second.IsNone());
}

}  // namespace
}  // namespace bay
