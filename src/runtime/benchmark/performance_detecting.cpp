/*
 * Runs the benchmark as a chain of events: Init starts the first group, each test raises its end
 * event into EndTest, and EndTest either waits for the rest of the group or moves index on. Scores
 * gather in testResults, and their mean decides both whether another group runs and which quality
 * level is set. Every ending goes through Conclude, whose testEnd flag makes later events do
 * nothing. The progress display is separate: it counts down the planned durations and does not
 * look at the tests.
 */
#include "runtime/benchmark/performance_detecting.h"

#include <fmt/format.h>

#include "hud/menus/menu_panel_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/system/system_info.h"
#include "platform/ui/debug_gui.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "runtime/benchmark/performance_test.h"
#include "runtime/flow/scene_loader.h"
#include "runtime/profile/base_profile.h"
#include "runtime/quality/quality_manager.h"

namespace bay {

bool PerformanceDetecting::PerformanceDetected() {
  return BaseProfile::ResolveValue<bool>(kPerformanceDetectedKey, false);
}

std::string PerformanceDetecting::SceneAfterSplash(const std::string& otherwise) {
  return !PerformanceDetected() && SceneManager::Exists(kSceneName) ? kSceneName : otherwise;
}

void PerformanceDetecting::OnStart() { Init(); }

void PerformanceDetecting::Init() {
  startTesting = true;
  // True here means too little memory. The score of 0 then leads to level 0 and the result panel
  // without running a test.
  if (MinimumRequirements()) {
    Conclude(0);
    return;
  }
  index = 0;
  StartTestGrop();
  detectingTime = 0;
  for (const TestGroup& g : TestGroups) {
    // Tests of one group run side by side, so a group lasts as long as its longest test: 5 s and 8
    // s add 8 s, not 13 s.
    float longest = 0;
    for (const Ref<PerformanceTest>& t : g.PerformanceTests)
      if (t) longest = std::max(longest, t->DetectingTime);
    detectingTime += longest;
  }
  detectingMaximum = detectingTime;
  if (Slider* bar = ProgressBar.Get()) bar->SetRange(0, detectingMaximum);
}

bool PerformanceDetecting::MinimumRequirements() const {
  return MinRam > static_cast<float>(SystemInfo::SystemMemoryMb());
}

void PerformanceDetecting::StartTestGrop() {
  if (testEnd) return;
  // An empty score set gives NaN, which is not below the threshold, so the first group always runs.
  if (index < static_cast<int>(TestGroups.size()) && !(CalcResult() < ResultToMidQuality)) {
    for (const Ref<PerformanceTest>& t : TestGroups[static_cast<size_t>(index)].PerformanceTests) {
      if (!t) continue;
      t->Init();
      t->EndTestingEvent.Add(this, &PerformanceDetecting::EndTest);
    }
  } else {
    Conclude(CalcResult());
  }
}

void PerformanceDetecting::EndTest(float result, PerformanceTest* test) {
  // testEnd also keeps the lookup below in range, since index equals the group count once the last
  // group is done.
  if (testEnd || !test) return;
  if (!test->IsNotReturnResults) testResults[test->Id()] = result;
  bool allEnded = true;
  for (const Ref<PerformanceTest>& t : TestGroups[static_cast<size_t>(index)].PerformanceTests)
    if (t && !t->IsEnd) allEnded = false;
  // A mean below the threshold ends the benchmark early: scores of 30 and 60 give 45, under 50, so
  // StartTestGrop concludes without waiting for tests still running.
  if (allEnded || CalcResult() < ResultToMidQuality) {
    index += 1;
    StartTestGrop();
  }
}

float PerformanceDetecting::CalcResult() const {
  if (testResults.empty()) return std::nanf("");
  float sum = 0;
  for (auto& [id, r] : testResults) sum += r;
  return sum / static_cast<float>(testResults.size());
}

void PerformanceDetecting::Conclude(float res) {
  // Zero time left sends ShowProgress into its finished branch.
  detectingTime = 0;
  testEnd = true;
  // The bar reads full at once: the released scene may replace this one before the next step would show it.
  if (startTesting) ShowProgress();
  // The comparisons are strict, so with the default thresholds 70 gives level 7. NaN fails them
  // all and stays at level 0, like a score of 20 or less.
  int level = 0;
  if (res > ResultToUltraQuality)
    level = 9;
  else if (res > ResultToHighQuality)
    level = 8;
  else if (res > ResultToMidQuality)
    level = 7;
  else if (res > ResultToLowQuality)
    level = 6;
  Log::Info("Benchmark result {} gives level {}", res, level);
  if (level != 0) {
    QualityManager::ChangeQuality(level, false);
    BaseProfile::StoreValue(true, kPerformanceDetectedKey);
    if (SceneObject* panel = ResultPanel.Get()) panel->SetActive(false);
    ActivateScene();
  } else {
    // Neither the flag nor the scene release happens here; PlayAnyway does both. Quitting at this
    // panel therefore brings the benchmark back on the next launch.
    if (SceneObject* panel = ResultPanel.Get()) panel->SetActive(true);
    QualityManager::ChangeQuality(6, false);
  }
}

void PerformanceDetecting::ActivateScene() {
  if (bay::SceneLoader* loader = sceneLoader.Get()) loader->ActivateScene();
}

void PerformanceDetecting::PlayAnyway() {
  if (SceneObject* panel = ResultPanel.Get()) panel->SetActive(false);
  BaseProfile::StoreValue(true, kPerformanceDetectedKey);
  ActivateScene();
}

void PerformanceDetecting::PlayBonusGame() {
  if (SceneObject* panel = ResultPanel.Get()) panel->SetActive(false);
}

void PerformanceDetecting::OnPhysicsStep() {
  if (startTesting) ShowProgress();
}

void PerformanceDetecting::ShowProgress() {
  detectingTime -= Time::Delta();
  Slider* bar = ProgressBar.Get();
  Text* text = ProgressText.Get();
  if (detectingTime <= 0 || detectingMaximum <= 0) {
    if (text) text->SetText("100%");
    if (bar) {
      bar->SetValue(bar->MaxValue());
      bar->Owner().SetActive(false);
    }
    return;
  }
  // With 20 s planned and 5 s left, done is 0.75: the text reads 75% and the bar, whose range is
  // in seconds, stands at 15.
  float done = 1 - detectingTime / detectingMaximum;
  if (bar) bar->SetValue(done * detectingMaximum);
  if (text) text->SetText(fmt::format("{}%", FloatToInt(done * 100)));
}

void PerformanceDetecting::OnDebugGui() {
  if (!IsDebug) return;
  Gui::SetNextWindowPlacement({15, 60}, {500, 200});
  if (Gui::Begin("Benchmark")) {
    Gui::TextF("Result: {}", CalcResult());
    Gui::TextF("Test ended: {}", testResults.size());
  }
  Gui::End();
}

void PerformanceDetectingManager::OnStart() {
  if (PerformanceDetecting::PerformanceDetected()) return;
  // The member MenuPanelManager hides the class of the same name, hence the qualifier.
  bay::MenuPanelManager* panels = MenuPanelManager.Get();
  if (!panels) return;
  if (SceneObject* first = panels->FirstOpen.Get()) first->SetActive(false);
  panels->FirstOpen = nullptr;
}

}  // namespace bay
