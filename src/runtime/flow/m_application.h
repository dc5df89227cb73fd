#pragma once
/// The process-wide holder of the chosen level and of the menu panel that opens first; lives for the whole run.

#include <utility>

#include "runtime/flow/constants.h"

namespace bay {

class MApplication {
 public:
  static MApplication& instance() {
    static MApplication app;
    return app;
  }
  static int CurrentLevel() { return instance().currentLevel; }
  static void SetCurrentLevel(int level) { instance().currentLevel = level; }
  static Constants::MenuState MenuState() { return instance().menuState; }
  static void SetMenuState(Constants::MenuState state) { instance().menuState = state; }
  /// Asks the next gameplay scene to play the current level as a timed run; `TakeLevelRun` answers once.
  static void RequestLevelRun(bool requested) { instance().levelRun = requested; }
  static bool TakeLevelRun() { return std::exchange(instance().levelRun, false); }

 private:
  MApplication();
  int currentLevel = 1;  ///< Starts at level 1.
  Constants::MenuState menuState = Constants::MenuState::None;
  bool levelRun = false;
};

}  // namespace bay
