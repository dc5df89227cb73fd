#pragma once
/// A level played from the menu's level list: the HUD's timer counts the run in game time, the first mission
/// completed wins the level with stars for the time taken, and a failed or abandoned mission loses it. The result
/// panel waits until whatever stopped time at the mission's end (its dialog, its reward card) has been closed.
/// Outside a level run the timer stays hidden and nothing is judged.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class SceneObject;
class Text;
class UIGame;

class LevelRun : public Component {
 public:
  static constexpr float kThreeStarSeconds = 240;  ///< A win within this earns three stars.
  static constexpr float kTwoStarSeconds = 480;    ///< Within this two; later one.

  Ref<UIGame> Game;
  Ref<SceneObject> TimerPanel;  ///< Shown only during a run.
  Ref<Text> ResultTime;         ///< The win card's line with the time taken.

  /// Stars for a win after `seconds`.
  static int StarsFor(float seconds);

  void OnCreate();
  void OnDestroy();
  void OnFrame();
  bool Running() const { return running; }
  float Elapsed() const { return elapsed; }

 private:
  void OnQwestEnded(bool completed);
  enum class Result { None, Won, Lost };
  bool running = false;
  Result result = Result::None;
  float elapsed = 0;
};

}  // namespace bay
