#pragma once
/// A loading screen's held-back load: the next scene loads behind the screen and is shown only once it is
/// released, either by `ActivateScene` or, on a gameplay loading screen, when its own bar has filled.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "runtime/flow/constants.h"

namespace bay {

class Slider;
class Text;
struct AsyncLoad;

class SceneLoader : public Component {
 public:
  enum class SceneName { Menu = 0, Game = 1 };
  static constexpr float kReadyProgress = 0.9f;  ///< A held-back load stops here until it may be shown.
  static constexpr float kFullBar = 99.9f;

  Ref<Text> m_Text;      ///< The percentage, as "057%".
  float smoothTime = 3;  ///< How fast the shown progress follows its target.
  float current = 1;     ///< The shown progress (%).
  float total = 100;     ///< Its target (%).
  bool startLoading = false;
  /// The gameplay loading screen: the bar runs by itself and the scene is shown once it is full.
  bool isGamePlay = false;
  Ref<Slider> loadingSlider;
  SceneName sceneName = SceneName::Menu;

  /// The member's name, which is the scene's name.
  static const char* NameOf(SceneName scene) { return scene == SceneName::Game ? kGameScene : kMenuScene; }

  void OnCreate() { startLoading = false; }
  void OnEnable();
  /// Releases the held-back scene (a screen without its own bar).
  void ActivateScene() { startLoading = true; }
  const std::shared_ptr<AsyncLoad>& Load() const { return load; }

 private:
  Routine LoadSequence();
  void ShowProgress();
  std::shared_ptr<AsyncLoad> load;
};

}  // namespace bay
