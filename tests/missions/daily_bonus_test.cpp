/*
 * Checks the daily bonus screen against a fixed wall clock: when it opens, what it shows, what a
 * claim pays and what is stored. The fixture builds a panel and seven days of rewards, and the
 * tests move between days by setting the clock and relaunching. What lasts between launches is the
 * profile, where "BonusIndex" holds the day due next and "BonusReceiving" the local day of the
 * last claim. The last test repeats a claim with the game killed at its saves.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "economy/items/game_item.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_manager.h"
#include "mission_fixture.h"
#include "missions/daily_bonus/daily_bonuses_manager.h"
#include "platform/core/wall_clock.h"
#include "runtime/profile/base_profile.h"
#include "runtime/session/gameplay_utils.h"
#include "runtime/session/time_manager.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"

namespace bay {
namespace {

/// Local noon of a day of December 2026, as Unix milliseconds.
int64_t LocalMs(int day, int hour, int minute) {
  // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. With
  // tm_isdst at -1, mktime works out by itself whether summer time applies. Its result is in
  // seconds, hence the factor of 1000.
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t)) * 1000;
}

// Fixes the time at noon on the 10th and adds the bonus screen to the mission scene. The clock is
// set before the base set-up, so that what it builds already sees that day, and let go after the
// base teardown.
class DailyBonuses : public MissionFixture {
 protected:
  void SetUp() override {
    WallClock::Set(LocalMs(10, 12, 0));
    MissionFixture::SetUp();
  }
  void TearDown() override {
    MissionFixture::TearDown();
    WallClock::Set(-1);
  }
  void BuildScene() override {
    MissionFixture::BuildScene();
    SceneObject& button = SceneObject::CreateTemplate("Day");
    button.Add<DailyBonusUIButton>().DayText = SceneObject::CreateTemplate("DayText", &button).Add<Text>();
    SceneObject& line = SceneObject::CreateTemplate("Line");
    line.Add<BonusInfoPrimitive>();
    panelObject = &SceneObject::Create("BonusPanel");
    // Closed at first, so a test that finds it open knows the manager opened it.
    panelObject->SetActive(false);
    SceneObject& list = SceneObject::Create("List", panelObject);
    content = &SceneObject::Create("Content", &list);
    lines = &SceneObject::Create("Lines", panelObject);
    SceneObject& holder = SceneObject::Create("Bonus");
    holder.SetActive(false);
    manager = &holder.Add<DailyBonusesManager>();
    manager->BonusListRect = list;
    manager->BonusListContent = content;
    manager->EmptyBonus = button;
    manager->InfoPrimitivePrefab = line;
    manager->ContentContainer = lines;
    hat = &SceneObject::Create("Hat").Add<GameItem>();
    hat->ID = 5;
    hat->ShopVariables.Name = "Hat";
    hat->ShopVariables.ItemIcon = "hat.png";
    // Day i pays 100 * (i + 1), so days 0 to 5 give 100 to 600 and no gems or item. The last day
    // is then replaced by one with all three kinds of reward: 10 money, 5 gems and the hat.
    for (int i = 0; i < 7; ++i) manager->Bonuses.push_back({"day", "got", 100 * (i + 1), 0, nullptr});
    manager->Bonuses[6] = {"day", "got", 10, 5, hat};
    holder.SetActive(true);
  }
  std::string DayText(int index) const { return manager->BonusButtonByIndex(index)->DayText->text; }
  // Reads the reward lines in child order, so the comparisons also check the order in which they
  // are listed.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (int i = 0; i < lines->ChildCount(); ++i) out.push_back(lines->Child(i)->Get<BonusInfoPrimitive>()->InfoText);
    return out;
  }
  SceneObject* panelObject = nullptr;
  SceneObject* content = nullptr;
  SceneObject* lines = nullptr;
  DailyBonusesManager* manager = nullptr;
  GameItem* hat = nullptr;
};

TEST_F(DailyBonuses, AFreshProfileClaimsDayZeroOncePerLocalDay) {
  Steps(1);
  EXPECT_EQ(BaseProfile::GetValue<int32_t>("BonusIndex"), 0);  // defaults written back
  EXPECT_EQ(BaseProfile::GetValue<int64_t>("BonusReceiving"), 0);
  ASSERT_TRUE(panelObject->ActiveSelf());
  ASSERT_EQ(content->ChildCount(), 7);
  EXPECT_EQ(manager->CurrentSelected(), manager->BonusButtonByIndex(0));
  EXPECT_EQ(manager->CurrentSelected()->GetTransform().LocalScale(), Vec3(1.3f, 1.3f, 1));
  // Day 0 has no gems and no item, and neither gets a line of its own.
  EXPECT_EQ(Lines(), std::vector<std::string>{"Money: 100"});
  EXPECT_EQ(DayText(0), "Today");
  EXPECT_EQ(DayText(6), "Day 7");
  // Selecting the last day moves the enlarged scale and the reward lines to it, but leaves the day
  // that can be claimed as it was.
  manager->SelectBonusUIButton(manager->BonusButtonByIndex(6));
  EXPECT_EQ(manager->BonusButtonByIndex(0)->GetTransform().LocalScale(), Vec3(1));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Gems: 5", "Money: 10", "Hat"}));

  int money = PlayerInfoManager::Money();
  manager->ProceedCurrentBonus();  // pays the current day whatever is selected
  EXPECT_EQ(PlayerInfoManager::Money(), money + 100);
  EXPECT_EQ(BaseProfile::GetValue<int32_t>(PlayerInfoManager::Key(PlayerInfoType::Money)), money + 100)
      << "the money is stored with the day's mark, not left for the next pause";
  EXPECT_FALSE(panelObject->ActiveSelf());
  EXPECT_EQ(BaseProfile::GetValue<int32_t>("BonusIndex"), 1);
  // The mark is the start of the local day, not the moment of the claim: noon on the 10th is
  // stored as midnight of the 10th.
  EXPECT_EQ(BaseProfile::GetValue<int64_t>("BonusReceiving"), TimeManager::FromUnixMs(LocalMs(10, 0, 0)));

  WallClock::Set(LocalMs(10, 23, 59));
  Relaunch();
  Steps(1);
  EXPECT_FALSE(panelObject->ActiveSelf()) << "same day";

  // Two minutes after the previous launch but on the next date, so the calendar day decides and
  // not 24 hours since the claim.
  WallClock::Set(LocalMs(11, 0, 1));
  Relaunch();
  Steps(1);
  ASSERT_TRUE(panelObject->ActiveSelf());
  EXPECT_EQ(manager->BonusButtonByIndex(0)->Image, "got");
  EXPECT_EQ(manager->BonusButtonByIndex(1)->Image, "day");
  EXPECT_EQ(DayText(0), "Day 1");
  EXPECT_EQ(DayText(1), "Today");
}

TEST_F(DailyBonuses, TheLastDayWrapsToTheFirstAndGivesItsItem) {
  BaseProfile::StoreValue(int32_t{6}, "BonusIndex");
  Relaunch();
  Steps(1);
  // Clears the owned items first, so the amount of 1 below comes from this claim alone.
  ShopManager::ForgetOwnedItems();
  int gems = PlayerInfoManager::Gems();
  manager->ProceedCurrentBonus();
  EXPECT_EQ(PlayerInfoManager::Gems(), gems + 5);
  EXPECT_EQ(ShopManager::OwnedAmount(hat), 1);
  // Index 6 is the last of seven, so the next is (6 + 1) % 7 = 0.
  EXPECT_EQ(BaseProfile::GetValue<int32_t>("BonusIndex"), 0);
}

TEST_F(DailyBonuses, TheScreenHoldsARunningGameAndLeavesAnEarlierPauseAlone) {
  struct Case {
    const char* why;
    bool pausedBefore;
  };
  for (Case c : {Case{"running", false}, Case{"already paused", true}}) {
    SCOPED_TRACE(c.why);
    // Removes the mark of the previous case's claim; without this the second case would count as
    // the same day and the screen would stay closed.
    BaseProfile::StoreValue(int64_t{0}, "BonusReceiving");
    Time::SetScale(1);
    if (c.pausedBefore) GameplayUtils::PauseGame();
    Relaunch();
    Steps(1);
    ASSERT_TRUE(panelObject->ActiveSelf());
    EXPECT_EQ(Time::Scale(), 0);
    manager->ProceedCurrentBonus();
    // The claim sets time going again only if the screen itself had stopped it.
    EXPECT_EQ(Time::Scale(), c.pausedBefore ? 0 : 1);
    Time::SetScale(1);
  }
}

// A claim pays and marks the day in one save: wherever the game is killed, the next launch finds either the day
// unclaimed with nothing paid, or the day claimed with all of its reward, never the money without its mark.
TEST_F(DailyBonuses, AKilledClaimKeepsThePayAndTheMarkTogether) {
  struct Case {
    const char* day;
    int index, money, gems, hats;
  };
  for (Case c : {Case{"money only", 2, 300, 0, 0}, Case{"money, gems and an item", 6, 10, 5, 1}}) {
    SCOPED_TRACE(c.day);
    // Both balances start above zero, so a lost balance cannot pass for an unpaid one.
    constexpr int kMoney = 5000, kGems = 40;
    // The four functions, in order: prepare the profile, launch up to the open screen, make the
    // claim, and check what a later launch finds. The last one is told whether the claim was cut
    // short.
    KillAtEverySave(
        [&] {
          BaseProfile::StoreValue(int32_t{c.index}, "BonusIndex");
          BaseProfile::StoreValue(int32_t{kMoney}, PlayerInfoManager::Key(PlayerInfoType::Money));
          BaseProfile::StoreValue(int32_t{kGems}, PlayerInfoManager::Key(PlayerInfoType::Gems));
        },
        [&] {
          ShopManager::LoadBI();
          Steps(1);
          ASSERT_TRUE(panelObject->ActiveSelf());
        },
        [&] { manager->ProceedCurrentBonus(); },
        [&](bool cutShort) {
          ShopManager::LoadBI();
          Steps(1);
          // A moved index is the sign of a claim, and it works for the last day too, where 6
          // becomes 0. The reward, the mark and the panel must then agree with it.
          const bool claimed = BaseProfile::GetValue<int32_t>("BonusIndex") != c.index;
          if (!cutShort) {
            EXPECT_TRUE(claimed) << "a claim that had ended is kept";
          }
          // Scales the whole reward: for the last day the profile must hold either 5000 money, 40
          // gems and no hat, or 5010, 45 and one hat.
          const int paid = claimed ? 1 : 0;
          EXPECT_EQ(BaseProfile::GetValue<int32_t>("BonusIndex"), claimed ? (c.index + 1) % 7 : c.index);
          EXPECT_EQ(BaseProfile::GetValue<int64_t>("BonusReceiving"), claimed ? TimeManager::FromUnixMs(LocalMs(10, 0, 0)) : 0);
          EXPECT_EQ(PlayerInfoManager::Money(), kMoney + paid * c.money) << (claimed ? "claimed" : "not claimed");
          EXPECT_EQ(PlayerInfoManager::Gems(), kGems + paid * c.gems);
          EXPECT_EQ(ShopManager::OwnedAmount(hat), paid * c.hats);
          EXPECT_EQ(panelObject->ActiveSelf(), !claimed) << "the bonus is offered again only when it was not paid";
          // An unclaimed bonus leaves its screen open with time stopped, so the scale is put back
          // for the next round.
          Time::SetScale(1);
        });
  }
}

}  // namespace
}  // namespace bay
