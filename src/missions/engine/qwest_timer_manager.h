#pragma once
/// The countdown of the timed mission and of a race: shows minutes and seconds, counts down in the physics step,
/// asks for rewarded extra time below 5 s and fails the mission when the time runs out.

#include <string>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

class Qwest;

class QwestTimerManager : public Component {
 public:
  static constexpr float kHelpOfferBelow = 5;  ///< s left below which rewarded time is offered.

  /// Throws "Qwest Timer Manager not found!" when the scene has none.
  static QwestTimerManager& Instance();
  static QwestTimerManager* TryInstance() { return instance.Get(); }

  Ref<SceneObject> TimerText;  ///< The text's object: active only while a countdown runs.

  void StartCountdown(float timerValue, Qwest* qwest);
  void EndCountdown();
  void AddAdditionalTime(float value) { currentTimerValue += value; }
  /// Adds that fraction of the full time and posts the added whole seconds.
  void AddAdditionalTimeOfProcentMaxTime(float procent);
  void QwestCanceled(Qwest* qwest);

  bool Counting() const { return countdown; }
  float CurrentTimerValue() const { return currentTimerValue; }
  float MaxTimerValue() const { return maxTimerValue; }
  Qwest* CurrentQwest() const { return currentQwest; }
  /// What the timer text shows, "mm:ss"; empty while idle.
  const std::string& DisplayedText() const { return text; }

  void OnCreate() { instance = this; }
  void OnDestroy();
  void OnPhysicsStep();

 private:
  void RefreshDisplay();

  bool countdown = false;
  float currentTimerValue = 0;
  float maxTimerValue = 0;
  Qwest* currentQwest = nullptr;
  float displayedMin = 0;
  float displayedSec = 0;
  std::string text;
  static inline Ref<QwestTimerManager> instance;
};

}  // namespace bay
