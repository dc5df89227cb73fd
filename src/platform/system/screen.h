#pragma once
/// The screen's resolution and full-screen flag as the game asks for them, the vertical-sync count and whether the
/// screen may dim. The application applies a requested resolution by drawing at that fraction of the window's
/// pixels.

#include <functional>

namespace bay {

class Screen {
 public:
  /// The resolution asked for last, else the window's.
  static int Width();
  static int Height();
  static bool FullScreen() { return fullScreen; }
  static void SetFullScreen(bool on);
  static void SetResolution(int width, int height, bool fullScreen);
  static void SetVSyncCount(int count) { vSyncCount = count; }
  static constexpr int kNeverSleep = -1;    ///< The screen never dims.
  static constexpr int kSystemSetting = -2;  ///< The device's own time-out (the default).
  static int SleepTimeout() { return sleepTimeout; }
  static void SetSleepTimeout(int timeout);
  /// The application listens here to apply a change.
  static inline std::function<void()> changed;
  static void Reset();

 private:
  static inline int width = 0, height = 0;  ///< 0: the window's size.
  static inline bool fullScreen = true;
  static inline int vSyncCount = 0;
  /// Process-wide once set: `Reset` leaves it, as nothing sets it back.
  static inline int sleepTimeout = kSystemSetting;
};

}  // namespace bay
