#pragma once
/// Game time, real time and the time scale. Only the host advances them; in a physics step the delta is the fixed step.

#include <cstdint>

namespace bay {

class Time {
 public:
  static float Delta() { return inFixedStep ? fixedDelta : delta; }
  static float UnscaledDelta() { return unscaledDelta; }
  static float FrameDelta() { return delta; }  ///< The frame's game time (s), also inside a physics step.
  static float FixedDelta() { return fixedDelta; }              ///< Physics step (s), default 0.02.
  static float MaximumDelta() { return maximumDelta; }          ///< The most game time one frame counts (s).
  static void SetFixedDelta(float seconds);
  static float Scale() { return scale; }
  static void SetScale(float s);                                 ///< Clamped to [0, 100].
  static double Now() { return now; }                            ///< Game seconds since start; stops at scale 0.
  static double RealNow() { return realNow; }                    ///< Real seconds since start.
  static double FixedNow() { return fixedNow; }
  static int64_t FrameCount() { return frameCount; }
  static bool InFixedStep() { return inFixedStep; }

  /// Host side: the frame loop calls these. A frame that `standsStill` counts real time only, as at scale 0.
  static void BeginFrame(float realDelta, bool standsStill = false);
  static void BeginFixedStep();
  static void EndFixedStep();
  static void Reset();

 private:
  static inline float delta = 0;
  static inline float unscaledDelta = 0;
  static inline float fixedDelta = 0.02f;
  static inline float scale = 1;
  static inline float maximumDelta = 1.0f / 3.0f;
  static inline double now = 0;
  static inline double realNow = 0;
  static inline double fixedNow = 0;
  static inline int64_t frameCount = 0;
  static inline bool inFixedStep = false;
};

}  // namespace bay
