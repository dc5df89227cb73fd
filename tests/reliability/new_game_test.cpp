// "New game" wipes the progress as one step: a game killed at any moment of it comes back with the old profile
// whole or the new one whole, never some values reset and others kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../missions/mission_fixture.h"
#include "economy/shop/shop_manager.h"
#include "hud/menus/menu_panel_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "missions/training/training_manager.h"
#include "platform/storage/preferences.h"
#include "player/stats/stats_list.h"
#include "population/factions/factions_manager.h"
#include "runtime/profile/base_profile.h"

namespace bay {
namespace {

using NewGame = MissionFixture;

// The old profile is written with values a reset has to change, so each check can tell the two
// profiles apart. Money read back decides which one is expected, and everything else must agree
// with it.
TEST_F(NewGame, AKilledResetLeavesTheOldProfileOrTheNewOneWhole) {
  constexpr int kItem = 400;
  const std::string stat(kStatsListNames[0].second);
  using Values = PlayerInfoManager;
  const int saves = KillAtEverySave(
      [&] {
        // None of these may equal its value after a reset: money of 0 here would make the old
        // profile pass for a new one.
        BaseProfile::StoreValue(int32_t{5000}, Values::Key(PlayerInfoType::Money));
        BaseProfile::StoreValue(int32_t{800}, Values::Key(PlayerInfoType::Experience));
        BaseProfile::StoreValue(int32_t{20}, Values::Key(PlayerInfoType::Gems));
        BaseProfile::StoreValue(int32_t{50}, Values::Key(PlayerInfoType::AllReceivedGems));
        BaseProfile::StoreValue(int32_t{3}, stat);
        BaseProfile::StoreLastElementOfArray(std::string("Swing"), TrainingManager::CompletedTrainingsArrayName);
        ShopManager::ForgetOwnedItems();
        ShopManager::SetBIValue(kItem, 2);
        QwestProfile::SetQwestStatus({{"Delivery", true}});
        BaseProfile::StoreArray(std::vector<float>{0.5f}, FactionsManager::kPlayerRelationsValuesKey);
        BaseProfile::StoreArray(std::vector<int32_t>{1}, FactionsManager::kPlayerRelationsFactionsKey);
      },
      [] {},
      [] { SceneObject::Create("Menu").Add<MenuPanelManager>().ResetSaves(); },
      [&](bool cutShort) {
        // If money reads 0 while experience still reads 800, the experience check fails, which is
        // how a half-done reset shows.
        const bool fresh = Values::Money() == 0;
        // Either profile is right after a cut-short reset, but a finished one must not leave the
        // old.
        if (!cutShort) {
          EXPECT_TRUE(fresh) << "a reset that had ended is kept";
        }
        SCOPED_TRACE(fresh ? "new profile" : "old profile");
        EXPECT_EQ(Values::Money(), fresh ? 0 : 5000);
        EXPECT_EQ(Values::Experience(), fresh ? 0 : 800);
        // Gems go from 20 to the 50 stored under AllReceivedGems, not to 0.
        EXPECT_EQ(Values::Gems(), fresh ? 50 : 20) << "a new profile holds every gem ever received";
        // A new profile has no entry here at all; a stored zero would fail.
        EXPECT_EQ(Preferences::HasKey(stat), !fresh);
        EXPECT_EQ(BaseProfile::ResolveArray<std::string>(TrainingManager::CompletedTrainingsArrayName).has_value(),
                  !fresh);
        // Loaded first, so the count below comes from the stored profile.
        ShopManager::LoadBI();
        EXPECT_EQ(ShopManager::GetBIValue(kItem, false), fresh ? 0 : 2);
        EXPECT_EQ(QwestProfile::QwestStatus().contains("Delivery"), !fresh);
        // A missing array compares unequal to the vector, so absent and changed relations both
        // count as reset.
        EXPECT_EQ(BaseProfile::ResolveArray<float>(FactionsManager::kPlayerRelationsValuesKey) ==
                      std::vector<float>{0.5f},
                  !fresh);
      });
  // With a second save, a kill between the two could leave a mixed profile.
  EXPECT_EQ(saves, 1) << "the reset is one save";
}

}  // namespace
}  // namespace bay
