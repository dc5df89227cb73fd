#pragma once
/// The root of the gameplay HUD: pause and resume for its panels, the way back to the main menu behind a fake
/// loading screen, and the level-result panels.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace bay {

class MenuPanelManager;
class Slider;
class Text;

class UIGame : public Component {
 public:
  static constexpr float kExitLoadingSeconds = 5;  ///< Fake loading before the menu loads (s, real time).

  Key ScreenshotKey = Key::Keypad0;
  Key PauseKey = Key::KeypadPeriod;  ///< Asks for a debugger break, which a release build ignores.

  Ref<MenuPanelManager> PanelManager;
  /// The achievement popup; children "Picture" (an image) and "AchevmentNameText" (a text).
  Ref<SceneObject> achievmentUI;
  Ref<SceneObject> PausePanel, LoosePanel, WinPanel;
  Ref<Text> Timer, Score;
  Ref<Slider> ProgeressBar, HpBar;
  /// Listeners run on every pause, in the order they were added; dropped with the HUD's scene by their owners.
  static inline Event<> OnPausePanelOpen;
  static inline Event<> OnExitInMenu;
  Ref<SceneObject> blackscrene;
  Ref<SceneObject> loadingScreen;
  Ref<Text> loadingText;
  Ref<Slider> loadingSlider;
  Ref<SceneObject> pause;
  bool HDScreenshots = false;  ///< Screenshots at twice the screen size.
  static constexpr const char* kHomeInterstitial = "Inter_gamply_home";  ///< The way home's ad placement.

  static UIGame* Instance() { return instance.Get(); }
  static bool IsCompleted() { return _isCompleted; }

  void OnCreate();
  void OnDestroy();
  /// The screenshot key.
  void OnFrame();
  void Pause();
  void Resume();
  void ExitInMenu();
  void ShowFakeLoading(std::function<void()> onComplete, float time);
  void UpdateSlider();
  void Complete(bool won, int starsCount);
  void Win() { Complete(true, 2); }
  void Loose() { Complete(false, 0); }
  void SetProgress(float value);
  void SetHP(float value);
  /// "mm:ss.f" of a time span in seconds.
  void SetTime(double seconds);
  void SetScore(int score);
  static std::string FormatTime(double seconds);

 private:
  static inline bool _isCompleted = false;
  static inline Ref<UIGame> instance;
};

}  // namespace bay
