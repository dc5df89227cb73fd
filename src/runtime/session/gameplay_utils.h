#pragma once

#include <string>

namespace bay {

/// Pauses and resumes the game by the time scale, and names screenshots.
class GameplayUtils {
 public:
  static constexpr const char* kPauseMrecPlacement = "Pause_mrec";

  static bool OnPause();
  /// Remembers a running time scale, stops time, shows the pause ad and asks for a memory collection; pausing
  /// twice keeps the first scale.
  static void PauseGame();
  static void ResumeGame();
  /// "/screen-" + width + "x" + height + "-" + local time "yyMMdd-hhmmss" (12-hour clock) + ".png".
  static std::string ScreenshotFileName(int superSize, int screenWidth, int screenHeight, int64_t unixMs);
  /// Saves the next frame as the window shows it, enlarged `superSize` times (below 1 counts as 1), in the data
  /// folder under `ScreenshotFileName`; returns the file's path.
  static std::string PerformScreenshot(int superSize = 0);

 private:
  static inline float _currentTimeScale = 1;
};

}  // namespace bay
