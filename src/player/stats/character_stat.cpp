/*
 * Holds one bounded value and pushes it to an optional display. Change, SetAmount and Set clamp
 * and redraw at once, while DoFixedUpdate adds a cached step and leaves the redraw to a slower
 * timer created on first use.
 */
#include "player/stats/character_stat.h"

#include <algorithm>

#include "platform/core/time.h"

namespace bay {

// The cached step and the timer are left out: the timer's callback captures this, so a copy has to
// create its own.
CharacterStat::CharacterStat(const CharacterStat& other)
    : Name(other.Name),
      Max(other.Max),
      Current(other.Current),
      StatDisplay(other.StatDisplay),
      regenPerSecond(other.regenPerSecond) {}

CharacterStat& CharacterStat::operator=(const CharacterStat& other) {
  Name = other.Name;
  Max = other.Max;
  Current = other.Current;
  StatDisplay = other.StatDisplay;
  regenPerSecond = other.regenPerSecond;
  regenStore = 0;
  slowUpdateProc.reset();
  return *this;
}

void CharacterStat::SetRegenPerSecond(float perSecond) {
  regenPerSecond = perSecond;
  regenStore = 0;
}

void CharacterStat::RefreshDisplay() {
  CharacterStatDisplay* display = StatDisplay.Get();
  if (!display) return;
  display->current = display->max > 0 ? std::clamp(Current, 0.0f, display->max) : Current;
  display->UpdateDisplayValue();
}

void CharacterStat::Change(float amount) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
  Current = std::clamp(Current + amount, 0.0f, std::max(Max, 0.0f));
  RefreshDisplay();
  // The display gets the requested amount, not the applied one: 95 of 100 plus 20 stops at 100 but
  // reports 20.
  if (CharacterStatDisplay* display = StatDisplay.Get()) display->OnChanged(amount);
}

void CharacterStat::SetAmount(float amount) {
  Current = std::clamp(Current + amount, 0.0f, std::max(Max, 0.0f));
  RefreshDisplay();
}

void CharacterStat::Set(float value) {
  Current = std::clamp(value, 0.0f, std::max(Max, 0.0f));
  RefreshDisplay();
}

void CharacterStat::Setup() { Setup(Max, Max); }

void CharacterStat::Setup(float current, float max) {
  if (max > 0) Max = max;
  Current = current;
  // The display's max goes first because RefreshDisplay clamps against it.
  if (CharacterStatDisplay* display = StatDisplay.Get(); display && Max > 0) display->max = Max;
  RefreshDisplay();
}

float CharacterStat::RegenModifier() {
  // Zero marks the cache as empty. A rate of 5 per second with a 0.02 s step caches 0.1.
  if (regenStore == 0) regenStore = regenPerSecond * Time::FixedDelta();
  return regenStore;
}

void CharacterStat::InitSlowUpdateProc() {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
}

void CharacterStat::SlowUpdate() { RefreshDisplay(); }

void CharacterStat::DoFixedUpdate() {
  float step = RegenModifier();
  if (step == 0) return;
  if (!slowUpdateProc) InitSlowUpdateProc();
  if (Current >= Max) {
    Current = Max;
    return;
  }
  Current += step;
  slowUpdateProc->ProceedOnFixedUpdate(Time::FixedDelta());
}

}  // namespace bay
