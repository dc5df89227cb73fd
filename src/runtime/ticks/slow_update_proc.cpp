#include "runtime/ticks/slow_update_proc.h"

#include "platform/core/time.h"

namespace bay {

SlowUpdateProc::SlowUpdateProc(SlowUpdateDelegate callback, float period)
    : slowUpdate(std::move(callback)), updateTime(period) {}

void SlowUpdateProc::ProceedOnFixedUpdate() { ProceedOnFixedUpdate(Time::Delta()); }

void SlowUpdateProc::ProceedOnFixedUpdate(float delta) {
  if (updateCurrentTime <= 0) {
    if (slowUpdate) slowUpdate();
    // Adding rather than resetting keeps the phase from drifting.
    updateCurrentTime += updateTime;
  }
  updateCurrentTime -= delta;
}

}  // namespace bay
