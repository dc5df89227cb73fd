/*
 * Lowers the screen resolution step by step while the measured frame rate stays low, and lets the
 * settings switch between the original and the reduced size. Starter must run first, as it loads
 * the original size that the steps scale and the number of steps already taken. OnFrame then
 * averages the rate over short windows and calls AdjustResolution once enough slow time has built
 * up. Both sizes and the step counter live in the preferences, so they outlast a session.
 */
#include "runtime/performance/quality_settings_adjuster_script.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
#include "platform/system/screen.h"
#include "platform/ui/debug_gui.h"
#include "runtime/quality/quality_manager.h"

namespace bay {

namespace {
constexpr const char* kGotOriginals = "GotOriginals";
constexpr const char* kOriginalWidth = "OriginalResolutionWidth";
constexpr const char* kOriginalHeight = "OriginalResolutionHeight";
constexpr const char* kScreenWidth = "ScreenResolutionWidth";
constexpr const char* kScreenHeight = "ScreenResolutionHeight";
constexpr const char* kScreenCounter = "ScreenResolutionCounter";

// Rounds down to whole pixels: 1170 * 0.75 = 877.5 becomes 877.
int Scaled(float size, float factor) { return FloatToInt(std::floor(size * factor)); }
}  // namespace

void QualitySettingsAdjusterScript::OnCreate() { instance = this; }

void QualitySettingsAdjusterScript::OnStart() { Starter(); }

void QualitySettingsAdjusterScriptAnother::OnStart() {
  Time::SetFixedDelta(kPhysicsStep);
  Starter();
}

void QualitySettingsAdjusterScript::Starter() {
  Screen::SetFullScreen(true);
  // The screen's size is recorded only on the first run. Later the screen may already be reduced,
  // and reading it again would make the steps scale an already scaled size.
  if (!Preferences::HasKey(kGotOriginals)) {
    GetOriginalResolution();
  } else {
    screenWidth = static_cast<float>(Preferences::GetInt(kOriginalWidth));
    screenHeight = static_cast<float>(Preferences::GetInt(kOriginalHeight));
    counter = Preferences::GetInt(kScreenCounter, 0);
  }
  switch (QualityManager::EngineQualityLevel()) {
    case 3:
      quality = "V High";
      break;
    case 2:
      quality = "High";
      break;
    case 1:
      quality = "Medium";
      break;
    case 0:
      quality = "Low";
      break;
    // Another engine level leaves the label as it was.
    default:
      break;
  }
}

void QualitySettingsAdjusterScript::GetOriginalResolution() {
  screenWidth = static_cast<float>(Screen::Width());
  screenHeight = static_cast<float>(Screen::Height());
  Preferences::SetInt(kOriginalWidth, Screen::Width());
  Preferences::SetInt(kOriginalHeight, Screen::Height());
  // This flag vouches for the stored width and height: Starter, UseOriginalResolution and
  // QualityChange test it before reading them.
  Preferences::SetInt(kGotOriginals, 1);
  Preferences::SetInt(kScreenCounter, 0);
}

void QualitySettingsAdjusterScript::OnFrame() {
  float dt = Time::Delta();
  timeleft -= dt;
  // A frame of zero delta (time stopped) gives no number, and a window holding one never counts as slow.
  accum += Time::Scale() / dt;
  frames += 1;
  if (timeleft <= 0) StartNewInterval();
  if (currentFrameRate < variant->lowFrameRate) {
    // Slow time adds up across separate spells, as a fast window does not reset the timer. It
    // restarts when it reaches timerForFPS_Low, so each further step needs the full time again.
    timer += dt;
    if (timer >= timerForFPS_Low) {
      timer = 0;
      if (counter < kMaxSteps) AdjustResolution();
    }
  }
}

void QualitySettingsAdjusterScript::AdjustResolution() {
  Screen::SetFullScreen(true);
  Screen::SetFullScreen(!Screen::FullScreen());
  if (counter >= kMaxSteps) return;
  // The counter is the index of the next step, so it must be below kMaxSteps here. It is advanced
  // and saved afterwards, which makes the following call, even in a later session, go one step
  // further.
  const Step& step = variant->steps[static_cast<size_t>(counter)];
  Screen::SetResolution(Scaled(screenWidth, step.width), Scaled(screenHeight, step.height), true);
  Preferences::SetInt(kScreenWidth, Scaled(screenWidth, step.stored));
  Preferences::SetInt(kScreenHeight, Scaled(screenHeight, step.stored));
  quality = step.label;
  counter += 1;
  Preferences::SetInt(kScreenCounter, counter);
  Screen::SetFullScreen(true);
  Log::Info("Screeen: {}", step.stored);
}

void QualitySettingsAdjusterScript::QualityAdjustInSetting() {
  // Makes Choice report Auto during the delay, until Quality resumes and clears it.
  reapplyWaiting = true;
  StartRoutine(Quality());
}

Routine QualitySettingsAdjusterScript::Quality() {
  co_await Seconds(kQualityDelay);
  reapplyWaiting = false;
  // Read after the wait, so a QualityChange made meanwhile, which deletes the key, counts as 0 and
  // leads to the original size.
  counter = Preferences::GetInt(kScreenCounter, 0);
  if (counter != 0) {
    AdjustResolution();
  } else {
    Screen::SetResolution(Preferences::GetInt(kOriginalWidth), Preferences::GetInt(kOriginalHeight), true);
    quality = "V High";
  }
}

// Works out the choice from the screen's present state rather than from a stored setting. Full is
// tested before Fast, so it wins if both saved sizes are equal, and a size that matches neither
// gives None.
QualitySettingsAdjusterScript::ScreenChoice QualitySettingsAdjusterScript::Choice() const {
  if (reapplyWaiting || Screen::FullScreen()) return ScreenChoice::Auto;
  auto showing = [](const char* widthKey, const char* heightKey) {
    return Preferences::HasKey(widthKey) && Screen::Width() == Preferences::GetInt(widthKey) &&
           Screen::Height() == Preferences::GetInt(heightKey);
  };
  if (showing(kOriginalWidth, kOriginalHeight)) return ScreenChoice::Full;
  if (showing(kScreenWidth, kScreenHeight)) return ScreenChoice::Fast;
  return ScreenChoice::None;
}

void ScreenChoiceButton::UpdateButtonState() {
  const QualitySettingsAdjusterScript* adjuster = QualitySettingsAdjusterScript::instance.Get();
  bool on = adjuster && adjuster->Choice() == choice;
  // SetActive is called only on a change, so this can be run repeatedly. With no adjuster the
  // button shows as off.
  if (SceneObject* o = OnStateObject.Get(); o && o->ActiveSelf() != on) o->SetActive(on);
}

void QualitySettingsAdjusterScript::UseOptimalResolution() {
  // Does nothing until a step has saved a reduced size. Passing false leaves full screen, which
  // Choice needs in order to compare sizes, since it reads full screen as Auto.
  if (Preferences::HasKey(kScreenWidth))
    Screen::SetResolution(Preferences::GetInt(kScreenWidth), Preferences::GetInt(kScreenHeight), false);
}

void QualitySettingsAdjusterScript::UseOriginalResolution() {
  if (Preferences::HasKey(kGotOriginals))
    Screen::SetResolution(Preferences::GetInt(kOriginalWidth), Preferences::GetInt(kOriginalHeight), false);
}

void QualitySettingsAdjusterScript::QualityChange() {
  if (Preferences::HasKey(kGotOriginals)) {
    Screen::SetResolution(Preferences::GetInt(kOriginalWidth), Preferences::GetInt(kOriginalHeight), false);
    // Without the width key UseOptimalResolution does nothing and Choice cannot return Fast. The
    // height key may stay, because both test the width key before reading it. With the counter
    // back at 0, lowering starts again from the first step.
    Preferences::DeleteKey(kScreenWidth);
    Preferences::DeleteKey(kScreenCounter);
  }
  counter = 0;
  timer = 0;
}

void QualitySettingsAdjusterScript::StartNewInterval() {
  // The mean of the per-frame rates. OnFrame counts its frame before calling this, so the divisor
  // is at least 1 there. An updateRate of 2 gives windows of 0.5 s.
  currentFrameRate = accum / static_cast<float>(frames);
  accum = 0;
  frames = 0;
  timeleft = 1 / updateRate;
}

// Restarts only the countdown: the sums gathered so far stay and go into the next average.
void QualitySettingsAdjusterScript::ResetTimeLeft() { timeleft = 1 / updateRate; }

void QualitySettingsAdjusterScript::OnDebugGui() {
  if (!showFps) return;
  Gui::SetNextWindowPlacement({0, 20}, {FPS_BOX_WIDTH, FPS_BOX_HEIGHT});
  if (Gui::Begin("FPS")) Gui::TextF("FPS {:.0f}", currentFrameRate);
  Gui::End();
}

}  // namespace bay
