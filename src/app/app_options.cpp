/*
 * Reads the command line with CLI11 straight into the caller's struct, so an option that is not
 * given keeps the value it came with. A returned number is the exit code to stop with; nothing
 * means play goes on.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>

namespace bay {

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& o) {
  CLI::App cli{"Bayline: an open-world action game"};
  cli.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(320, 7680));
  cli.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(240, 4320));
  cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
  cli.add_option("--profile", o.profileDir, "Folder for saves and settings");
  cli.add_option("--scene", o.scene, "First scene to load");
  cli.add_option("--data", o.dataDir,
                 "Folder with the service settings, the remote values and the camera parameter sets");
  cli.add_option("--seed", o.seed, "Seed for the game's random numbers");
  cli.add_flag("--headless", o.headless, "Run without a window");
  cli.add_flag("--silent", o.silent, "Run without sound");
  cli.add_flag("--touch", o.touch, "Play with the on-screen controls: the mouse acts as a finger and never looks round");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Help is caught first because its exception is itself a ParseError.
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    int code = cli.exit(e);
    std::fprintf(stderr, "%s", cli.help().c_str());
    // A refused command line must not end as a success, so 0 becomes 2.
    return code == 0 ? 2 : code;
  }
  return std::nullopt;
}

}  // namespace bay
