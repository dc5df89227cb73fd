#pragma once
/// The splash scene's timed loader: after `delay` seconds of game time it loads `sceneName`, replacing the splash;
/// on a device not yet measured it loads the benchmark, which holds `sceneName` back until it concludes.

#include <string>

#include "platform/core/component.h"

namespace bay {

class LoadSceneManager : public Component {
 public:
  float delay = 3;  ///< Seconds of game time before the load.
  std::string sceneName = "MainMenu";

  void OnStart();
  /// Starts the asynchronous load of `sceneName`.
  void LoadScene();
};

/// Counts the launches that reached the splash in the plain preference "FirstTimeADCheck".
class SplashManager : public Component {
 public:
  static constexpr const char* kLaunchKey = "FirstTimeADCheck";
  void OnStart();
};

}  // namespace bay
