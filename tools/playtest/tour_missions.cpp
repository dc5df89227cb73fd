// Missions in the city, one picture each: a job's light by the spawn, its dialog, the marked pickup, the missions
// and achievements panels, the race prompt, its countdown and its HUD. The hero is
// placed near each start; what he does from there is keys and taps.

#include <cstdio>

#include "app/player_hands.h"
#include "content/missions/island_missions.h"
#include "content/races/street_races.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/races/race_manager.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "playtest_commands.h"

namespace bay {

bool PlaytestRunner::RunMissions(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "missions_", ok);
  auto tap = [&](const char* what) {
    std::string why;
    if (driver.Tap(what, &why)) return true;
    std::fprintf(stderr, "tour: cannot tap %s: %s\n", what, why.c_str());
    ok = false;
    return false;
  };
  Player* player = EnterGame();
  PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance();
  if (!player || !hands) {
    std::fprintf(stderr, "tour: the game has no hero\n");
    return false;
  }
  SceneObject& hero = player->Owner();

  // The first job: its light up the street, walked into; the lines of its giver; the pickup it marks.
  const Vec3 start = missions::FirstWheelsStart();
  hands->TeleportPlayerToPosition(start + Vec3(-9, 0, 0), kQuatIdentity);
  driver.Wait(1);
  shot("start_light");
  if (!WalkTo(driver, hero, [start] { return start; }, [] { return DialogManager::Instance().Playing(); }, 12)) {
    std::fprintf(stderr, "tour: the first job did not start\n");
    return false;
  }
  tap("DialogPanel");
  driver.Step(2);
  shot("dialog");
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    driver.Tap("DialogPanel");
    driver.Step();
  }
  driver.Wait(1.5f);
  shot("pickup_marked");
  if (tap("MissionsButton")) {
    driver.Step(2);
    shot("panel");
    if (tap("AchievementsButton")) {
      driver.Step(2);
      shot("achievements");
      tap("CloseAchievementsButton");
      driver.Step(2);
    }
    tap("Give up");
    tap("Back");
    driver.Step(2);
  }

  // The centre circuit: its prompt, the countdown on the grid and the race HUD off the line.
  const Vec3 entry = races::CentreRaceEntry();
  hands->TeleportPlayerToPosition(entry + Vec3(-6, 0, 0), kQuatIdentity);
  driver.Wait(1);
  auto asked = [] {
    UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    return panel && panel->IsOpen();
  };
  if (WalkTo(driver, hero, [entry] { return entry; }, asked, 10)) {
    driver.Step(2);
    shot("race_prompt");
    tap("Yes");
    auto state = [] {
      RaceManager* races = RaceManager::TryInstance();
      return races ? races->currentRaceState : RaceState::BeforeStart;
    };
    if (driver.WaitUntil([&] { return state() == RaceState::Start; }, 20)) {
      driver.Wait(1.5f);
      shot("race_countdown");
    } else {
      std::fprintf(stderr, "tour: the race did not start (state %d)\n", static_cast<int>(state()));
      shot("race_not_started");
    }
    if (driver.WaitUntil([&] { return state() == RaceState::Race; }, 8)) {
      Hold(driver, Key::W, 3);
      shot("race_hud");
    }
  } else {
    std::fprintf(stderr, "tour: no race prompt\n");
    ok = false;
  }

  return ok;
}

}  // namespace bay
