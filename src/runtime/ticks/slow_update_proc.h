#pragma once

#include <functional>

namespace bay {

/// Runs a callback once per period. The owner advances it; a long step never causes a catch-up.
class SlowUpdateProc {
 public:
  using SlowUpdateDelegate = std::function<void()>;

  SlowUpdateProc(SlowUpdateDelegate callback, float period);
  /// Advances by the host's delta of the current step (the fixed step inside a physics step).
  void ProceedOnFixedUpdate();
  void ProceedOnFixedUpdate(float delta);

  float UpdateTime() const { return updateTime; }
  /// Leaves the countdown in progress alone: the new period counts from the next run.
  void SetUpdateTime(float period) { updateTime = period; }
  /// Time since the previous run when read inside the callback (s).
  float DeltaTime() const { return updateTime - updateCurrentTime; }

 private:
  SlowUpdateDelegate slowUpdate;
  float updateTime;             ///< Period (s).
  float updateCurrentTime = 0;  ///< Starts at zero, so the first step fires.
};

}  // namespace bay
