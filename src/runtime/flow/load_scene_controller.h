#pragma once
/// The delayed loader behind menu buttons, and the loading screen it may hand the load to, whose spinner turns
/// while the scene loads.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "runtime/flow/constants.h"

namespace bay {

class SceneObject;
struct AsyncLoad;

/// Loads a scene asynchronously after half a second, turning its spinner 5° every 0.1 s meanwhile.
class AsyncSceneLoader : public Component {
 public:
  static constexpr float kStartDelay = 0.5f;
  static constexpr float kSpinPeriod = 0.1f;
  static constexpr float kSpinStep = 5;  ///< Degrees.

  float progress = 0;        ///< The load's progress, 0..1.
  float angle = 0;           ///< The spinner's angle (degrees).
  Ref<SceneObject> spinner;  ///< Turned to `angle`; optional.

  void LoadScene(const std::string& scene);
  /// One turn step of the spinner.
  void Inscreace();
  const std::shared_ptr<AsyncLoad>& Async() const { return async; }

 private:
  Routine LoadSequence(std::string scene);
  std::shared_ptr<AsyncLoad> async;
};

/// A button's load: `Delay` seconds after `Load`, the scene `SceneToLoad` is loaded, through `Loader` when there is
/// one, else at once with `MenuState` handed to the next menu.
class LoadSceneController : public Component {
 public:
  Constants::Scenes SceneToLoad = Constants::Scenes::Menu;
  Constants::MenuState MenuState = Constants::MenuState::None;
  Ref<AsyncSceneLoader> Loader;
  float Delay = 0;  ///< (s)

  void Load();
  void DelayLoad();
};

}  // namespace bay
