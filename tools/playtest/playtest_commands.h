#pragma once
/// Runs playtest scripts (one command per line) and the picture tour against a booted game.

#include <istream>
#include <string>

#include "app/game_driver.h"

namespace bay {

class PlaytestRunner {
 public:
  explicit PlaytestRunner(GameDriver& driver) : driver(driver) {}
  /// Runs every line; stops at the first failing command and names its line. `#` starts a comment.
  bool RunScript(std::istream& in, const std::string& name);
  bool RunCommand(const std::string& line);
  bool RunTour(const std::string& dir);

 private:
  GameDriver& driver;
};

}  // namespace bay
