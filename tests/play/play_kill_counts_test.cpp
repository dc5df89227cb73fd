// The hub's kill statistics in the built city: a passer-by killed by the hero counts under the victim's faction, and
// one killed by someone else does not count.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/storage/preferences.h"
#include "play_support.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "population/npc/base_status_npc.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/profile/base_profile.h"

namespace bay {
namespace {

TEST(PlayKillCounts, AnNpcKilledByTheHeroCountsUnderItsFaction) {
  std::vector<std::string> lines;
  // The test reads the statistic from the log, so the listener starts before the boot and keeps a
  // copy of each line it is given.
  const int listener = Log::AddListener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  BaseProfile::StoreValue(true, PerformanceDetecting::kPerformanceDetectedKey);
  // Two are needed because the test uses up one for each death: npcs[0] dies with no killer,
  // npcs[1] by the hero.
  ASSERT_TRUE(driver.WaitUntil([] { return SceneObject::FindAllOfType<HumanoidStatusNPC>().size() >= 2; }, 10))
      << "the streets fill";
  Player* hero = PlayerManager::Instance()->Player.Get();
  ASSERT_NE(hero, nullptr);
  std::vector<HumanoidStatusNPC*> npcs = SceneObject::FindAllOfType<HumanoidStatusNPC>();
  ASSERT_GE(npcs.size(), 2u);
  // Counts whole lines that are equal, so a line that only begins with the same text adds nothing.
  auto counted = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };

  npcs[0]->Die(nullptr);
  driver.Step(2);
  HumanoidStatusNPC& victim = *npcs[1];
  // The name is built before the death, so the check below need not read the victim again after
  // the steps that follow it.
  const std::string faction(EnumName(victim.faction));
  victim.Die(hero);
  driver.Step(2);
  // Exactly one: zero means the hero's kill was not logged, two that the same line came again.
  EXPECT_EQ(counted("Total_NPC_Killed_" + faction + "1"), 1) << "the hero's kill, and only his";
  Log::RemoveListener(listener);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
