#pragma once
/// Command-line options of the game and of the tools that boot it.

#include <cstdint>
#include <optional>
#include <string>

namespace bay {

struct AppOptions {
  int width = 1280;            ///< Window width (px).
  int height = 720;            ///< Window height (px).
  bool fullscreen = false;
  std::string profileDir;      ///< Saves and settings; empty means the user's data folder.
  std::string scene;           ///< First scene; empty means the splash.
  std::string dataDir = "data";  ///< Service settings, remote values and camera sets; found beside the program too.
  uint64_t seed = 0;           ///< 0 means a seed from the wall clock.
  bool headless = false;       ///< No window: an offscreen context (tests, tools).
  bool virtualClock = false;   ///< Frames advance by a fixed step instead of real time.
  bool silent = false;         ///< No sound device even when one exists.
  bool skipTrainings = false;  ///< Stores the trainings as turned off before the first scene (scripted play).
  bool skipDailyBonus = false; ///< Stores today's daily bonus as claimed before the first scene (scripted play).
  bool draw = true;            ///< Off, only frames that a picture is taken of are drawn.
  bool touch = false;          ///< The mouse acts as a finger on the on-screen controls and never looks round.
  /// A start in a later scene fetches the data folder's remote values first, as the splash's services would; off,
  /// it plays on the built-in defaults (scripted play that builds its own world).
  bool remoteValuesPastTheSplash = true;
};

/// Parses the game's options. Returns an exit code when the program should stop (help, or a bad option, which
/// is reported with the list of valid ones), or nothing to go on.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options);

}  // namespace bay
