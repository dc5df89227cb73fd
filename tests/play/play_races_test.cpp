// A street race in the real game scene, by input only: walking into the race start, accepting the prompt, the
// countdown, the race HUD with place and lap while the rivals drive off.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/game_driver.h"
#include "content/races/street_races.h"
#include "content/scenes/flow_scenes.h"
#include "content/scenes/scenes.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "missions/events/game_event_manager.h"
#include "missions/races/race_manager.h"
#include "missions/races/race_standings.h"
#include "missions/races/ui_race_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "player/interaction/player_interactions_manager.h"
#include "play/play_support.h"
#include "play/race_probe.h"

namespace bay {
namespace {

void Shot(GameDriver& driver, const char* name) {
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) driver.Shot(std::string(dir) + "/" + name + ".png");
}

std::string TextOf(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  Text* t = o ? o->Get<Text>() : nullptr;
  return t && o->ActiveInHierarchy() ? t->text : "<hidden>";
}

class PlayRaces : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_unique<GameDriver>(play::At(kGameScene));
    ASSERT_TRUE(driver->Boot());
    ASSERT_TRUE(driver->WaitUntil([] { return SceneObject::Find("Hero") && GameEventManager::TryInstance(); }, 5));
    hero = SceneObject::Find("Hero");
  }
  void TearDown() override { EXPECT_EQ(driver->Errors(), 0) << driver->LastError(); }

  /// Puts the hero a few steps from the centre race's start trigger, then walks him in.
  void WalkIntoTheRaceStart() {
    Vec3 entry = races::CentreRaceEntry();
    hero->transform.SetPosition(entry + Vec3(-6, 0, 0));
    driver->Wait(1);
    auto asked = [] {
      UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
      return panel && panel->IsOpen();
    };
    ASSERT_TRUE(play::WalkTo(*driver, *hero, [entry] { return entry; }, asked, 10));
    EXPECT_EQ(UniversalYesNoPanel::Instance()->Message(), "Are you sure you want to start the race?");
    driver->Step(2);
  }

  std::unique_ptr<GameDriver> driver;
  SceneObject* hero = nullptr;
};

TEST_F(PlayRaces, AcceptedRaceSeatsThePlayerCountsDownAndShowsPlaceAndLap) {
  WalkIntoTheRaceStart();
  Shot(*driver, "race_prompt");
  std::string why;
  ASSERT_TRUE(driver->Tap("Yes", &why)) << why;
  // The grid fills with the rivals, then the player is seated in the race car and held there.
  ASSERT_TRUE(driver->WaitUntil([] { return VehiclesTagged("Racer") == 3; }, 2));
  ASSERT_TRUE(driver->WaitUntil(
      [] {
        auto* interactions = PlayerInteractionsManager::Instance();
        return interactions && interactions->IsDrivingAVehicle() && VehiclesTagged("PlayerRacer") == 1;
      },
      10));
  EXPECT_EQ(RaceManager::Instance().currentRaceState, RaceState::BeforeStart);
  ASSERT_TRUE(driver->WaitUntil([] { return RaceManager::Instance().currentRaceState == RaceState::Start; }, 10));
  driver->Wait(1.5f);
  Shot(*driver, "race_countdown");
  ASSERT_TRUE(driver->WaitUntil([] { return RaceManager::Instance().currentRaceState == RaceState::Race; }, 6));
  driver->Step(2);
  EXPECT_EQ(TextOf("RacePosition").substr(1), "/4");
  EXPECT_EQ(TextOf("RaceLap"), "LAP 1/2");
  // Off the line: the player drives and the rivals race on their autopilots.
  play::Hold(*driver, Key::W, 4);
  Shot(*driver, "race_hud");
  driver->SetKey(Key::W, true);
  driver->Wait(3);
  Shot(*driver, "race_hud_later");
  driver->SetKey(Key::W, false);
  EXPECT_GT(PlayerRaceCarPosition().x, races::CentreRaceStart().x + 10);
  // Every rival has left its grid slot, the rearmost of which is 8 m behind the line.
  EXPECT_GT(StandingsMinX(), races::CentreRaceStart().x - 4);
}

}  // namespace
}  // namespace bay
