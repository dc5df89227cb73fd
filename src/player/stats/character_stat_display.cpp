/*
 * Keeps a display's value within its maximum and redraws it on request or periodically.
 */
#include "player/stats/character_stat_display.h"

#include <algorithm>

namespace bay {

void CharacterStatDisplay::OnCreate() {
  if (DoSlowUpdate) InvokeRepeating("SlowUpdate", SlowUpdateRate, SlowUpdateRate, [this] { SlowUpdate(); });
}

void CharacterStatDisplay::Setup(float newMax, float newCurrent) {
  if (newMax > 0) max = newMax;
  // Runs after max is replaced, so the new limit applies; a max of 0 or less leaves the value
  // unclamped.
  current = max > 0 ? std::clamp(newCurrent, 0.0f, max) : newCurrent;
  UpdateDisplayValue();
}

// Neither clamps current again nor redraws.
void CharacterStatDisplay::SetMax(float newMax) {
  if (newMax > 0) max = newMax;
}

void CharacterStatDisplay::SetCurrent(float newCurrent) {
  current = max > 0 ? std::clamp(newCurrent, 0.0f, max) : newCurrent;
  UpdateDisplayValue();
}

}  // namespace bay
