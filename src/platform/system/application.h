#pragma once
/// The running application as the game sees it: quit and pause requests, the frame-rate target, the background
/// flag, the platform's name, the version, the data folder, and opening links (only written to the log here).

#include <string>
#include <string_view>

namespace bay {

class Application {
 public:
  static constexpr int kDefaultFrameRate = 60;  ///< Frame cap when the target is 0 or below (frames/s).

  /// Asks the game to end; it does so at the end of the current frame, so code after the call still runs.
  static void Quit();
  static bool IsQuitting();
  /// Sends pause (true) or resume (false) to every component that listens, once per change.
  static void SetPaused(bool paused);

  static int TargetFrameRate() { return targetFrameRate; }
  static void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
  /// Seconds a frame should last for the target; a target of 0 or below caps at kDefaultFrameRate.
  static float TargetFrameInterval();

  static std::string Platform() { return "Linux"; }
  static std::string Version() { return version; }
  /// The folder for saves and settings: the profile folder when one is set, else the user's data folder.
  static std::string DataPath();
  static void SetDataPath(std::string folder) { dataPath = std::move(folder); }
  /// The folder that holds the running program, or empty when the system does not say.
  static std::string ProgramFolder();

  /// Opens a web link. Only a non-empty http or https address is accepted, and it is never passed to a shell;
  /// this build writes it to the log. Returns false for a refused address.
  static bool OpenUrl(std::string_view url);
  static std::string LastOpenedUrl() { return lastOpenedUrl; }

  /// Asks the host to save the next finished frame as a PNG at `path`, enlarged `scale` times (at least 1).
  static void RequestScreenshot(std::string path, int scale);
  /// Hands the pending request to the host once; false when there is none.
  static bool TakeScreenshotRequest(std::string& path, int& scale);

  static void Reset();

 private:
  static inline bool paused = false;
  static inline int targetFrameRate = kDefaultFrameRate;
  static inline bool runInBackground = false;
  static inline std::string version = "1.0.0";
  static inline std::string dataPath;
  static inline std::string lastOpenedUrl;
  static inline std::string screenshotPath;
  static inline int screenshotScale = 1;
};

}  // namespace bay
