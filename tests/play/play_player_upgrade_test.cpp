// Levels and upgrades in the real scene: experience as the missions pay it, then the upgrade screen is opened and
// a row bought by touch; the stamina maximum is still there after the game is started again, and every stat that
// play reads can be bought from some tab.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "app/game_driver.h"
#include "combat/weapons/weapon_controller.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/level/level_manager.h"
#include "player/stats/stats_manager.h"
#include "player/stats/upgrade_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "support/scratch_folder.h"

namespace bay {
namespace {

class PlayPlayerUpgrade : public ::testing::Test {
 protected:
  void TearDown() override {
    if (driver) {
      EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
    }
    driver.reset();
  }
  Player* Boot() {
    driver.reset();
    RegisterScenes();
    driver = std::make_unique<GameDriver>(DriverOptions{.profileDir = profile, .scene = "Game"});
    if (!driver->Boot()) return nullptr;
    driver->Wait(1);
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    return interactions ? interactions->CurrentPlayer() : nullptr;
  }
  /// A finger's tap on the middle of a widget found under `row`.
  bool TouchButtonIn(const char* row, const char* button) {
    SceneObject* r = SceneObject::Find(row);
    SceneObject* b = r ? r->FindDeep(button) : nullptr;
    RectTransform* rt = b ? b->Get<RectTransform>() : nullptr;
    if (!rt) return false;
    Vec2 at = rt->ScreenRect().Center();
    driver->Touch(3, InputEvent::Kind::FingerDown, at);
    driver->Step(2);
    driver->Touch(3, InputEvent::Kind::FingerUp, at);
    driver->Step(2);
    return true;
  }

  ScratchFolder profile{"bayline-upgrade"};  ///< The profile folder, of this test alone.
  std::unique_ptr<GameDriver> driver;
};

TEST_F(PlayPlayerUpgrade, ExperienceGivesALevelAndAPointAndBoughtStaminaSurvivesARestart) {
  Player* hero = Boot();
  ASSERT_TRUE(hero);
  ASSERT_TRUE(LevelManager::Instance());
  EXPECT_EQ(PlayerInfoManager::Level(), 1);
  LevelManager::Instance()->AddExperience(1100, false);  // what the missions pay out
  driver->Step(2);
  EXPECT_EQ(PlayerInfoManager::Level(), 2);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 1);
  SceneObject* sparks = hero->Owner().FindDeep("LevelUpEffect");
  ASSERT_TRUE(sparks);
  EXPECT_TRUE(sparks->ActiveInHierarchy()) << "the level-up sparks rise round the hero in play";
  SceneObject* banner = SceneObject::Find("LevelUpBanner");
  EXPECT_TRUE(banner && banner->ActiveInHierarchy()) << "the level-up banner shows";

  const float before = hero->Stamina.Max;
  hero->Stamina.Set(before * 0.5f);  // tired from a run
  std::string why;
  ASSERT_TRUE(driver->Tap("UpgradesButton", &why)) << why;
  driver->Step(5);
  ASSERT_TRUE(TouchButtonIn("RowStamina", "UpgradeButton"));
  driver->Step(5);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 0) << "the point is spent";
  const float bought = hero->Stamina.Max;
  EXPECT_GT(bought, before) << "a higher maximum";
  EXPECT_FLOAT_EQ(hero->Stamina.Current, bought) << "the bar refills to it";

  hero = Boot();
  ASSERT_TRUE(hero);
  EXPECT_EQ(PlayerInfoManager::Level(), 2);
  EXPECT_FLOAT_EQ(hero->Stamina.Max, bought) << "still bought after a restart";
}

TEST_F(PlayPlayerUpgrade, EveryStatTheHeroReadsHasARowAndABoughtMeleeLevelHitsHarder) {
  Player* hero = Boot();
  ASSERT_TRUE(hero);
  // Hidden tabs' rows count too: a stat is reachable when some tab holds its button.
  std::vector<StatsList> rows;
  for (UpgradeElement* e : SceneObject::FindAllOfType<UpgradeElement>(true)) rows.push_back(e->stat);
  for (const StatsMas& entry : hero->stats.upgradeValues)
    EXPECT_NE(std::find(rows.begin(), rows.end(), entry.stat), rows.end())
        << entry.name << " changes play but no tab sells it";

  WeaponController* hands = hero->weaponController.Get();
  ASSERT_TRUE(hands);
  const float before = hands->meleeWeaponDamageMultipler;
  LevelManager::Instance()->AddExperience(1100, false);
  driver->Step(2);
  ASSERT_EQ(PlayerInfoManager::UpgradePoints(), 1);
  std::string why;
  ASSERT_TRUE(driver->Tap("UpgradesButton", &why)) << why;
  driver->Step(5);
  ASSERT_TRUE(driver->Tap("TabMelee", &why)) << why;
  driver->Step(5);
  ASSERT_TRUE(TouchButtonIn("RowMelee damage", "UpgradeButton"));
  driver->Step(5);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 0) << "the point is spent";
  EXPECT_EQ(StatsManager::GetStat(StatsList::MeleeWeaponDamage), 1);
  EXPECT_GT(hands->meleeWeaponDamageMultipler, before) << "the fists hit harder at once";
}

}  // namespace
}  // namespace bay
