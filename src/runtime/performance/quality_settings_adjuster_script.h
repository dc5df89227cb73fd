#pragma once

#include <array>
#include <string>

#include "platform/core/component.h"

namespace bay {

/// Lowers the screen resolution a step at a time (four at most) while the measured frame rate stays low, keeping
/// the initial resolution and the steps taken in plain preferences; settings buttons restore or re-apply them.
class QualitySettingsAdjusterScript : public Component {
 public:
  static constexpr int FPS_BOX_WIDTH = 60, FPS_BOX_HEIGHT = 30;
  static constexpr int kMaxSteps = 4;
  static constexpr float kQualityDelay = 1;  ///< s before a settings re-apply.

  /// One step: the factors of the set resolution, the stored factor and the label.
  struct Step {
    float width, height, stored;
    const char* label;
  };
  struct Variant {
    float lowFrameRate;
    std::array<Step, kMaxSteps> steps;
  };
  static constexpr Variant kPlain{26,
                                  {{{0.9f, 0.9f, 0.9f, "V High"},
                                    {0.8f, 0.8f, 0.8f, "High"},
                                    {0.7f, 0.7f, 0.7f, "Medium"},
                                    {0.6f, 0.6f, 0.55f, "Low"}}}};

  static inline Ref<QualitySettingsAdjusterScript> instance;

  bool showFps = false;
  float currentFrameRate = 0;
  float timerForFPS_Low = 5;  ///< Seconds of low frame rate that trigger one step; 0 would step at once.
  float updateRate = 1;       ///< Measuring windows per second.

  QualitySettingsAdjusterScript() = default;
  QualitySettingsAdjusterScript(const QualitySettingsAdjusterScript&) = default;

  void OnCreate();
  void OnStart();
  void OnFrame();
  void OnDebugGui();

  void QualityAdjustInSetting();
  void UseOptimalResolution();
  void UseOriginalResolution();
  void QualityChange();
  void StartNewInterval();
  void ResetTimeLeft();

  int Counter() const { return counter; }
  const std::string& QualityLabel() const { return quality; }

  /// The settings' screen choices: the device's own size, windowed; the reduced size of the last step, windowed; or
  /// the watch's own, in full screen. `None` is a size that neither names.
  enum class ScreenChoice { None, Full, Fast, Auto };
  /// The choice the screen is in now. A re-apply still waiting for its moment already reads as `Auto`.
  ScreenChoice Choice() const;

 protected:
  explicit QualitySettingsAdjusterScript(const Variant& variant) : variant(&variant) {}
  void Starter();
  void GetOriginalResolution();
  void AdjustResolution();
  Routine Quality();

  const Variant* variant = &kPlain;
  float accum = 0;
  int frames = 0;
  float timeleft = 0;
  int counter = 0;
  float timer = 0;
  float screenWidth = 0, screenHeight = 0;
  std::string quality;
  bool reapplyWaiting = false;  ///< `Quality` has been started and has not yet acted.
};

/// A settings button of one screen choice: shows its chosen look while the screen is in that choice. The watch and
/// a waiting re-apply change the screen with no click, so the look is checked every frame the button is shown.
class ScreenChoiceButton : public Component {
 public:
  QualitySettingsAdjusterScript::ScreenChoice choice = QualitySettingsAdjusterScript::ScreenChoice::Full;
  Ref<SceneObject> OnStateObject;

  void OnEnable() { UpdateButtonState(); }
  void OnFrame() { UpdateButtonState(); }
  void UpdateButtonState();
};

/// The variant: steps of 0.9, 0.85 and 0.85 high, a threshold of 25 frames per second, and a physics step of
/// 0.0334 s for the whole game. The game is tuned on steps of 0.02 s, so no scene carries it; the city has the plain
/// adjuster.
class QualitySettingsAdjusterScriptAnother : public QualitySettingsAdjusterScript {
 public:
  static constexpr float kPhysicsStep = 0.0334f;
  static constexpr Variant kAnother{25,
                                    {{{0.9f, 0.9f, 0.9f, "V High"},
                                      {0.8f, 0.8f, 0.85f, "High"},
                                      {0.7f, 0.85f, 0.85f, "Medium"},
                                      {0.6f, 0.85f, 0.85f, "Low"}}}};
  QualitySettingsAdjusterScriptAnother() : QualitySettingsAdjusterScript(kAnother) {}
  void OnCreate() {}
  void OnStart();
};

}  // namespace bay
