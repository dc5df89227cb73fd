// Scripted play of the whole game through real input, and the picture tour.
//   playtest script FILE [--seed N] [--profile DIR] [--window | --record FILE.wav]
//   playtest tour DIR [--section NAME[,NAME...]] [--width W --height H]
//   playtest soak [--seed N] [--minutes M]

#include <cstdio>
#include <fstream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/game_driver.h"
#include "platform/core/log.h"
#include "playtest_commands.h"
#include "soak_player.h"

int main(int argc, char** argv) {
  using namespace bay;
  CLI::App cli{"Plays Bayline from a script, or takes the picture tour"};
  cli.require_subcommand(1);
  std::string file, profile, dir;
  uint64_t seed = 1;
  auto* script = cli.add_subcommand("script", "Run one command per line from FILE");
  script->add_option("file", file, "Script file")->required()->check(CLI::ExistingFile);
  script->add_option("--seed", seed, "Seed for the game's random numbers");
  script->add_option("--profile", profile, "Profile folder (default: a fresh temporary one)");
  std::string scene;
  script->add_option("--scene", scene, "Start in this scene instead of the splash");
  bool window = false;
  script->add_flag("--window", window, "Open a real window; the script's live command plays it by hand");
  std::string record;
  script->add_option("--record", record, "Write what the sound mixer plays, in game time, to this WAV file")
      ->excludes("--window");
  int width = 1280, height = 720;
  script->add_option("--width", width, "Window width (px)");
  script->add_option("--height", height, "Window height (px)");
  auto* tour = cli.add_subcommand("tour", "Write the named pictures of the tour into DIR");
  tour->add_option("dir", dir, "Output folder")->required();
  std::string section;
  tour->add_option("--section", section,
                   "Only this section of the tour, or these, comma-separated (screens, shop, city, lineups, combat, "
                   "population, streets, vehicles, player, missions, races, camera_city, camera_demo)");
  tour->add_option("--width", width, "Picture width (px)");
  tour->add_option("--height", height, "Picture height (px)");
  float minutes = 10;
  auto* soak = cli.add_subcommand("soak", "Play from a first launch as a seeded random player, checking every frame");
  soak->add_option("--seed", seed, "Seed for the player's and the game's random numbers");
  soak->add_option("--minutes", minutes, "Game minutes to play")->check(CLI::PositiveNumber);
  std::string faultShot;
  bool noMenu = false;
  soak->add_flag("--no-menu", noMenu, "Never go back to the menu: one city is played for the whole run");
  soak->add_option("--fault-shot", faultShot, "On a fault, save a picture of the moment here (PNG)");
  CLI11_PARSE(cli, argc, argv);

  Log::SetFilter(LogLevel::Warning);
  DriverOptions options;
  options.seed = seed;
  options.profileDir = profile;
  options.scene = scene;
  options.width = width;
  options.height = height;
  options.draw = false;  // only the frames that pictures are taken of
  options.window = window;
  options.recordPath = record;
  // Stopped from outside, the run unwinds and the game shuts down as it does on quit; the exit is a failure, for the
  // run did not get to its end.
  GameDriver::StopOnTerminationSignals();
  GameDriver driver(options);
  if (!driver.Boot()) return 1;
  if (*soak) {
    SoakPlayer player(driver, seed, !noMenu);
    bool ok;
    try {
      ok = player.Play(minutes);
    } catch (const DriverStopped&) {
      std::printf("%s", player.Summary().c_str());
      std::printf("stopped by a signal before the end\n");
      return 1;
    }
    std::printf("%s", player.Summary().c_str());
    std::printf("%s", player.Vitals().c_str());
    if (!ok) std::printf("fault: %s\n", player.Fault().c_str());
    if (!ok) std::printf("on screen: %s\n", player.Scene().c_str());
    // The hash is taken before a fault's picture, which runs one more frame.
    std::printf("errors %d hash %016llx\n", driver.Errors(), static_cast<unsigned long long>(player.Hash()));
    if (!ok && !faultShot.empty()) driver.Shot(faultShot);
    // Out before the process ends: a leak checker that fails the exit does not flush what is still buffered.
    std::fflush(stdout);
    // An error logged after the player's last check fails the run too.
    return ok && driver.Errors() == 0 ? 0 : 1;
  }
  PlaytestRunner runner(driver);
  bool ok;
  try {
    if (*script) {
      std::ifstream in(file);
      ok = runner.RunScript(in, file);
    } else {
      ok = runner.RunTour(dir, section);
    }
  } catch (const DriverStopped&) {
    std::fprintf(stderr, "playtest: stopped by a signal before the end\n");
    return 1;
  }
  if (driver.Errors() > 0) {
    std::fprintf(stderr, "playtest: %d error(s) logged; last: %s\n", driver.Errors(), driver.LastError().c_str());
    return 1;
  }
  return ok ? 0 : 1;
}
