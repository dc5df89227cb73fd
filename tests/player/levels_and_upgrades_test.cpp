/*
 * Follows experience into player levels and upgrade points, and the points into stored stat
 * levels. The first fixture sets up the player values and the level manager over test preferences;
 * the second adds a hero's stat set and one upgrade button. An upgrade spends a point, stores the
 * new level under the stat's name and refreshes the bound stamina from the value table. The tests
 * change stored values directly to reach a starting state, so whatever a manager caches must be
 * brought in line by hand.
 */
#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "../runtime/test_preferences.h"
#include "platform/storage/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "player/level/level_manager.h"
#include "player/stats/character_stat.h"
#include "player/stats/stats_manager.h"
#include "player/stats/upgrade_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"

namespace bay {
namespace {

using P = PlayerInfoManager;

/// Holds a stat set as the player does.
struct StatsHolder : Component {
  StatsManager stats;
  CharacterStat stamina{"Stamina", 100, 10};
};

class Levels : public StoredRuntimeFixture {
 protected:
  void SetUp() override {
    StoredRuntimeFixture::SetUp();
    SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>();
    levels = &SceneObject::Create("Levels").Add<LevelManager>();
    // Counts the callbacks, to be compared with the points handed out.
    levels->OnLevelUpAction = [this] { ++levelUps; };
  }
  LevelManager* levels = nullptr;
  int levelUps = 0;
};

// Each threshold is a tenth above the one before, with the fraction cut off before the next step,
// so the losses add up: level 10 needs 2591, where 1000 * 1.1^10 would give 2593.
TEST_F(Levels, ThresholdsGrowByTenPercentInSinglePrecision) {
  const std::pair<int, int> rows[] = {{1, 1100},  {2, 1210},  {3, 1331},   {4, 1464},   {5, 1610},  {10, 2591},
                                      {20, 6715}, {30, 17409}, {40, 45145}, {49, 106443}, {50, 117087}};
  for (auto [level, exp] : rows) EXPECT_EQ(levels->ThresholdOfLevel(level), exp) << "level " << level;
}

TEST_F(Levels, GainsCarryOverThresholdsAndGiveAPointPerLevel) {
  struct Case {
    int level, experience, gain, expectLevel, expectExperience, expectPoints;
  } cases[] = {
      {1, 1000, 300, 2, 200, 1},  // 1300 - 1100
      {1, 0, 2500, 3, 190, 2},    // 2500 - 1100 - 1210
      {1, 0, 1099, 1, 1099, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    P::SetLevel(c.level);
    P::SetExperience(c.experience);
    P::SetUpgradePoints(0);
    // Setting the level through the player values does not go through the level manager, so its
    // threshold is set here to match, or the gain would be measured against the previous case's
    // level.
    levels->ExpForNextLevel = levels->ThresholdOfLevel(c.level);
    levelUps = 0;
    levels->AddExperience(c.gain, false);
    EXPECT_EQ(P::Level(), c.expectLevel);
    EXPECT_EQ(P::Experience(), c.expectExperience);
    EXPECT_EQ(P::UpgradePoints(), c.expectPoints);
    EXPECT_EQ(levelUps, c.expectPoints);
  }
}

TEST_F(Levels, AtTheTopLevelPointsKeepComing) {
  P::SetLevel(50);
  P::SetExperience(0);
  P::SetUpgradePoints(0);
  levels->ExpForNextLevel = levels->ThresholdOfLevel(50);
  // The gain equals the threshold exactly, which is enough for a point and leaves 0 experience,
  // while the level stays at 50.
  levels->AddExperience(117087, false);
  EXPECT_EQ(P::Level(), 50);
  EXPECT_EQ(P::UpgradePoints(), 1);
  EXPECT_EQ(P::Experience(), 0);
}

class Upgrades : public Levels {
 protected:
  void SetUp() override {
    Levels::SetUp();
    holder = &SceneObject::Create("Hero").Add<StatsHolder>();
    // Each row holds six values, indexed by stat levels 0 to 5. Health is listed twice on purpose,
    // to show which entry is read.
    holder->stats.upgradeValues = {{"Stamina", StatsList::Stamina, {100, 120, 140, 165, 190, 220}},
                                   {"Health", StatsList::Health, {800, 900, 1000, 1150, 1300, 1500}},
                                   {"Health again", StatsList::Health, {1, 2, 3, 4, 5, 6}}};
    // Stamina is bound before Init, so that the level 0 value of the table can reach it.
    holder->stats.Bind(*holder, holder->stamina);
    holder->stats.Init();
    SceneObject& screen = SceneObject::Create("Upgrades");
    manager = &screen.Add<UpgradeManager>();
    SceneObject& button = SceneObject::Create("StaminaButton", &screen);
    element = &button.Add<UpgradeElement>();
    element->stat = StatsList::Stamina;
    element->ButtonImage = &button.Add<Image>();
    Steps(1);
  }
  StatsHolder* holder = nullptr;
  UpgradeManager* manager = nullptr;
  UpgradeElement* element = nullptr;
};

TEST_F(Upgrades, BuyingALevelRefillsStaminaAtTheNewMaximumAndItIsStored) {
  EXPECT_FLOAT_EQ(holder->stamina.Max, 100);
  EXPECT_FLOAT_EQ(holder->stats.GetPlayerStat(StatsList::Health), 1) << "the later entry of a stat counts";
  EXPECT_FLOAT_EQ(holder->stats.GetPlayerStat(StatsList::CarHealth), 0) << "an unlisted stat reads 0";
  P::SetUpgradePoints(2);
  // Nearly empty stamina makes the refill visible: two purchases raise the maximum from 100
  // through 120 to 140, and the current value must follow to 140 rather than stay at 3.
  // Regeneration follows the maximum too, filling it in 60 s.
  holder->stamina.Set(3);
  element->Upgrade();
  element->Upgrade();
  EXPECT_EQ(StatsManager::GetStat(StatsList::Stamina), 2);
  EXPECT_EQ(P::UpgradePoints(), 0);
  EXPECT_FLOAT_EQ(holder->stamina.Max, 140);
  EXPECT_FLOAT_EQ(holder->stamina.Current, 140);
  EXPECT_FLOAT_EQ(holder->stamina.RegenPerSecond(), 140.0f / 60);
  EXPECT_EQ(BaseProfile::GetValue<int>("Stamina"), 2);
  element->Upgrade();
  EXPECT_EQ(StatsManager::GetStat(StatsList::Stamina), 2) << "no points, no change";
}

// The point spent and the stat level it bought land in one save: a game killed during an upgrade keeps both or
// neither, never the level with the point still to spend.
TEST_F(Upgrades, AKilledUpgradeKeepsThePointWithTheLevel) {
  for (int cut : {0, 1}) {
    SCOPED_TRACE("killed after " + std::to_string(cut) + " saves");
    P::SetUpgradePoints(2);
    // The starting state, 2 points and stat level 0, has to be stored before the cut, because a
    // lost upgrade falls back to it.
    P::Instance()->SaveAllInfoValues();
    BaseProfile::StoreValue(0, "Stamina");
    Preferences::CutOffDiskAfter(cut);
    element->Upgrade();
    // In memory the upgrade succeeds whether or not its save reaches the disk; only reopening the
    // preferences shows what was kept.
    ASSERT_EQ(StatsManager::GetStat(StatsList::Stamina), 1);
    const bool whole = !Preferences::DiskWasCutOff();
    Preferences::CutOffDiskAfter(0);
    prefs->Reopen();
    const int level = BaseProfile::GetValue<int>("Stamina");
    EXPECT_EQ(level, whole ? 1 : 0);
    // The two values must add up to 2: level 1 with 1 point left, or level 0 with both.
    EXPECT_EQ(BaseProfile::GetValue<int32_t>(P::Key(PlayerInfoType::UpgradePoints)), 2 - level);
  }
}

TEST_F(Upgrades, LevelRequirementGatesTheNextStatLevelAndFadesTheButton) {
  // The list is indexed by the stat level already held: at stat level 2 the next purchase needs
  // entry 2, player level 5, so level 4 is refused.
  manager->LevelPerStatLevel = {1, 3, 5, 8, 10, 12};
  BaseProfile::StoreValue(2, "Stamina");
  P::SetUpgradePoints(5);
  P::SetLevel(4);
  element->Upgrade();
  EXPECT_EQ(StatsManager::GetStat(StatsList::Stamina), 2) << "level 3 of a stat needs player level 5";
  EXPECT_FLOAT_EQ(element->ButtonImage->color.w, UpgradeElement::kLockedAlpha);
  P::SetLevel(12);
  element->Upgrade();
  EXPECT_EQ(StatsManager::GetStat(StatsList::Stamina), 3);
  // The button now shows the following purchase: stat level 3 asks for player level 8, which 12
  // meets, so it is opaque again.
  EXPECT_FLOAT_EQ(element->ButtonImage->color.w, 1);
}

TEST_F(Upgrades, StoredLevelsOutsideTheTableAreClampedAndTheTopLevelIsFinal) {
  // Clamping happens on reading, so a bad stored number cannot index past the table: 9 reads as 5
  // and -3 as 0.
  BaseProfile::StoreValue(9, "Stamina");
  EXPECT_EQ(StatsManager::GetStat(StatsList::Stamina), 5);
  BaseProfile::StoreValue(-3, "Stamina");
  EXPECT_EQ(StatsManager::GetStat(StatsList::Stamina), 0);
  BaseProfile::StoreValue(5, "Stamina");
  P::SetUpgradePoints(1);
  element->Upgrade();
  EXPECT_EQ(P::UpgradePoints(), 1) << "a stat at level 5 takes no point";
}

TEST_F(Upgrades, TheLastInitialisedSetIsTheOneUpgradesRefresh) {
  StatsHolder& second = SceneObject::Create("Replacement").Add<StatsHolder>();
  second.stats.upgradeValues = holder->stats.upgradeValues;
  second.stats.Bind(second, second.stamina);
  // Init makes this set the shared instance in place of the first holder's.
  second.stats.Init();
  EXPECT_EQ(StatsManager::Instance(), &second.stats);
  // Destroyed at once, so the check that follows sees the result. The first holder is still alive,
  // but its set does not take over again.
  SceneObject::DestroyImmediate(second.Owner());
  EXPECT_EQ(StatsManager::Instance(), nullptr) << "a destroyed holder's set is gone";
}

}  // namespace
}  // namespace bay
