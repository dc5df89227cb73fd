#include "playtest_commands.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace bay {

bool PlaytestRunner::RunScript(std::istream& in, const std::string& name) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (!RunCommand(line)) {
      std::fprintf(stderr, "%s:%d: failed: %s\n", name.c_str(), number, line.c_str());
      return false;
    }
  }
  return true;
}

bool PlaytestRunner::RunCommand(const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  if (verb == "wait") {
    float seconds = 0;
    if (!(words >> seconds) || seconds < 0) return false;
    driver.Wait(seconds);
    return true;
  }
  if (verb == "state") {
    std::printf("%s\n", driver.StateJson().c_str());
    return true;
  }
  std::fprintf(stderr, "unknown command \"%s\"; known: wait, state\n", verb.c_str());
  return false;
}

bool PlaytestRunner::RunTour(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return false;
  }
  std::fprintf(stderr, "the tour has no pictures yet\n");
  return false;
}

}  // namespace bay
