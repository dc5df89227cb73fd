/*
 * Runs one countdown at a time and keeps its label in step. `StartCountdown` sets the time and the
 * mission, and each physics step then takes time off and refreshes the label. Completed, canceled
 * and failed missions all end through `EndCountdown`, which hides the label.
 */
#include "missions/engine/qwest_timer_manager.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "hud/log/in_game_log_manager.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/time.h"
#include "platform/math/math.h"
#include "platform/ui/text.h"
#include "services/ads/helpfull_ads_manager.h"

namespace bay {

QwestTimerManager& QwestTimerManager::Instance() {
  QwestTimerManager* m = instance.Get();
  if (!m) throw std::runtime_error("Qwest Timer Manager not found!");
  return *m;
}

void QwestTimerManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void QwestTimerManager::StartCountdown(float timerValue, Qwest* qwest) {
  countdown = true;
  currentQwest = qwest;
  currentTimerValue = maxTimerValue = timerValue;
  // Forces the first refresh to write.
  displayedMin = displayedSec = -1;
  RefreshDisplay();
  if (SceneObject* o = TimerText.Get()) o->SetActive(true);
}

void QwestTimerManager::EndCountdown() {
  countdown = false;
  text.clear();
  currentQwest = nullptr;
  displayedMin = displayedSec = currentTimerValue = 0;
  if (SceneObject* o = TimerText.Get()) {
    if (Text* label = o->Get<Text>()) label->text.clear();
    o->SetActive(false);
  }
}

// `procent` is a fraction of the starting time, not of what is left: 0.25 of a 120 s mission adds
// 30 s. Time added earlier does not raise that base.
void QwestTimerManager::AddAdditionalTimeOfProcentMaxTime(float procent) {
  float added = maxTimerValue * procent;
  currentTimerValue += added;
  InGameLogManager::Instance().RegisterNewMessage(MessageType::AddQuestTime, std::to_string(FloatToInt(added)));
}

void QwestTimerManager::QwestCanceled(Qwest* qwest) {
  if (qwest == currentQwest) EndCountdown();
}

void QwestTimerManager::OnPhysicsStep() {
  if (!countdown) return;
  // Expiry is noticed one step after the time reaches zero, so time added in between still keeps
  // the mission alive.
  if (currentTimerValue > 0) {
    currentTimerValue -= Time::Delta();
    if (currentTimerValue < kHelpOfferBelow)
      if (HelpfullAdsManager* help = HelpfullAdsManager::Instance()) help->OfferAssistance(HelpfullAdsType::Time, {});
    RefreshDisplay();
    return;
  }
  Qwest* failed = currentQwest;
  GameEventManager::Instance().QwestFailed(failed);
  EndCountdown();
}

void QwestTimerManager::RefreshDisplay() {
  // The last step may take the time below zero; the display stops at 00:00.
  float left = std::max(currentTimerValue, 0.0f);
  float minutes = std::floor(left / 60);
  float seconds = std::floor(std::fmod(left, 60.0f));
  // The text is rebuilt only when a whole second changes: 65.4 s left gives 1 and 5, shown as
  // "01:05", and 65.1 s changes nothing.
  if (minutes == displayedMin && seconds == displayedSec) return;
  text = fmt::format("{:02}:{:02}", FloatToInt(minutes), FloatToInt(seconds));
  displayedMin = minutes;
  displayedSec = seconds;
  if (SceneObject* o = TimerText.Get())
    if (Text* label = o->Get<Text>()) label->text = text;
}

}  // namespace bay
