#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "runtime/profile/system_settings_list.h"

namespace bay {

class MenuPanelManager;
class PerformanceTest;
class Slider;
class Text;
class SceneLoader;

/// The first-run benchmark screen: runs groups of tests in turn, picks the engine quality level from the mean
/// score, stores "PerformanceDetected" and releases the next scene, which loads behind it held back.
class PerformanceDetecting : public Component {
 public:
  static constexpr std::string_view kPerformanceDetectedKey =
      SystemSettingName(SystemSettingsList::PerformanceDetected);
  static constexpr const char* kSceneName = "PerformanceDetecting";

  struct TestGroup {
    std::string Name;
    std::vector<Ref<PerformanceTest>> PerformanceTests;
  };

  float ResultToUltraQuality = 95, ResultToHighQuality = 70, ResultToMidQuality = 50, ResultToLowQuality = 20;
  float MinRam = 600;  ///< MB.
  std::vector<TestGroup> TestGroups;
  Ref<SceneObject> ResultPanel;
  Ref<bay::SceneLoader> sceneLoader;  ///< Holds the next scene back until the benchmark concludes.
  Ref<Slider> ProgressBar;
  Ref<Text> ProgressText;
  bool IsDebug = false;

  /// Whether the benchmark has concluded on this install.
  static bool PerformanceDetected();
  /// The scene the splash goes to: the benchmark until it has run, else `otherwise`.
  static std::string SceneAfterSplash(const std::string& otherwise);

  void OnStart();
  void OnPhysicsStep();
  void OnDebugGui();

  void Init();
  void StartTestGrop();
  void EndTest(float result, PerformanceTest* test);
  float CalcResult() const;
  void Conclude(float res);
  void PlayAnyway();
  /// Kept for the screen's bindings; no button offers it, as it only hides the panel.
  void PlayBonusGame();
  bool MinimumRequirements() const;
  void ShowProgress();

  bool TestEnded() const { return testEnd; }
  int Index() const { return index; }

 private:
  void ActivateScene();
  float detectingTime = 0;
  float detectingMaximum = 0;
  int index = 0;
  std::map<ObjectId, float> testResults;
  bool testEnd = false;
  bool startTesting = false;
};

/// In the menu: until the benchmark has run, the menu opens no panel by itself.
class PerformanceDetectingManager : public Component {
 public:
  static constexpr int kExecutionOrder = -100;  ///< Starts before the switcher opens its first panel.
  Ref<bay::MenuPanelManager> MenuPanelManager;  ///< The menu's panel switcher; its first panel is hidden and cleared.
  void OnStart();
};

}  // namespace bay
