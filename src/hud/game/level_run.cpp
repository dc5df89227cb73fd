/*
 * Times a level run and reports its outcome to the HUD in two steps. OnQwestEnded stops the clock
 * and stores the outcome; OnFrame delivers it, once, on a frame where time is moving again.
 */
#include "hud/game/level_run.h"

#include <utility>

#include "hud/game/ui_game.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "runtime/flow/m_application.h"

namespace bay {

// Both limits are inclusive: 240 s earns three stars, 241 s two, 480 s still two and 481 s one.
int LevelRun::StarsFor(float seconds) {
  if (seconds <= kThreeStarSeconds) return 3;
  return seconds <= kTwoStarSeconds ? 2 : 1;
}

void LevelRun::OnCreate() {
  running = MApplication::TakeLevelRun();
  if (SceneObject* panel = TimerPanel.Get()) panel->SetActive(running);
  if (running) GameEventManager::OnQwestEnded.Add(this, &LevelRun::OnQwestEnded);
}

void LevelRun::OnDestroy() { GameEventManager::OnQwestEnded.RemoveAll(this); }

void LevelRun::OnFrame() {
  if (running) {
    elapsed += Time::Delta();
    if (UIGame* game = Game.Get()) game->SetTime(elapsed);
    return;
  }
  if (result == Result::None || Time::Scale() == 0) return;
  // Emptied as it is read, so later frames do not open the result again.
  Result shown = std::exchange(result, Result::None);
  // The clock's work is done; the win card names the time.
  if (SceneObject* panel = TimerPanel.Get()) panel->SetActive(false);
  if (UIGame* game = Game.Get()) {
    if (shown == Result::Won) {
      if (Text* t = ResultTime.Get()) t->text = "Time " + UIGame::FormatTime(elapsed);
      game->Complete(true, StarsFor(elapsed));
    } else {
      game->Loose();
    }
  }
}

void LevelRun::OnQwestEnded(bool completed) {
  // Only the first mission end of a run counts; later ones find the clock stopped.
  if (!running) return;
  running = false;
  result = completed ? Result::Won : Result::Lost;
}

}  // namespace bay
