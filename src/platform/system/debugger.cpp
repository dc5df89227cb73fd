#include "platform/system/debugger.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bay {

bool Debugger::Attached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("TracerPid:", 0) == 0) return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
  return false;
}

void Debugger::Break() {
#ifndef NDEBUG
  // A trap with nobody to catch it would end the game.
  if (Attached()) std::raise(SIGTRAP);
#endif
}

}  // namespace bay
