/*
 * Advances three separate clocks: game time capped and scaled per frame, real time, and physics
 * time in fixed steps.
 */
#include "platform/core/time.h"

#include <algorithm>
#include <cmath>

namespace bay {

void Time::SetFixedDelta(float seconds) {
  if (std::isfinite(seconds) && seconds > 0.0001f) fixedDelta = seconds;
}

void Time::SetScale(float s) { scale = std::isfinite(s) ? std::clamp(s, 0.0f, 100.0f) : 1.0f; }

void Time::BeginFrame(float realDelta, bool standsStill) {
  if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
  unscaledDelta = realDelta;
  // The cap applies before the scale, so a 0.5 s frame at scale 2 adds about 0.667 s to `now` but
  // 0.5 s to `realNow`.
  delta = standsStill ? 0 : std::min(realDelta, maximumDelta) * scale;
  realNow += realDelta;
  now += delta;
  ++frameCount;
}

void Time::BeginFixedStep() { inFixedStep = true; }

void Time::EndFixedStep() {
  inFixedStep = false;
  fixedNow += fixedDelta;
}

void Time::Reset() {
  delta = unscaledDelta = 0;
  fixedDelta = 0.02f;
  scale = 1;
  now = realNow = fixedNow = 0;
  frameCount = 0;
  inFixedStep = false;
}

}  // namespace bay
