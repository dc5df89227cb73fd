/*
 * Plays the game by script: it boots on a given or temporary profile, then steps run whole frames
 * of fixed length, with taps, keys and touches injected between them. Waits, pictures and taps go
 * through the same step, which moves the wall clock, runs the frame and hands its mix to the
 * recorder. A log listener counts errors from construction on. Boot comes first, since there is no
 * input or UI to reach before it.
 */
#include "app/game_driver.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/mix_recorder.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/system/application.h"
#include "platform/ui/ui.h"

namespace bay {

namespace {
constexpr int kTapFinger = 1000;  ///< Finger number of driver taps, apart from those a test moves itself.

volatile std::sig_atomic_t stopSignalled = 0;

// The handler only sets a flag, as little else is allowed inside a signal handler. Nothing here
// clears it, so each later step throws too.
extern "C" void OnTerminationSignal(int) { stopSignalled = 1; }

void ThrowIfStopped() {
  if (stopSignalled) throw DriverStopped();
}

std::string MakeTempProfile() {
  auto base = std::filesystem::temp_directory_path();
  for (int i = 0;; ++i) {
    auto dir = base / fmt::format("bayline-profile-{}-{}", static_cast<long>(::getpid()), i);
    std::error_code ec;
    if (std::filesystem::create_directory(dir, ec)) return dir.string();
  }
}
}  // namespace

void GameDriver::StopOnTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

GameDriver::GameDriver(DriverOptions o) : options(std::move(o)) {
  if (const char* record = std::getenv("BAYLINE_RECORD"); record && options.recordPath.empty())
    options.recordPath = record;
  if (options.profileDir.empty()) {
    profileDir = MakeTempProfile();
    ownsProfile = true;
  } else {
    profileDir = options.profileDir;
  }
  // The listener holds this driver's address, so the destructor has to remove it.
  logHandle = Log::AddListener([this](LogLevel level, std::string_view message) {
    if (level != LogLevel::Error) return;
    ++errors;
    lastError = std::string(message);
  });
}

GameDriver::~GameDriver() {
  // The game closes first, while the listener still counts errors and the profile folder is still
  // there for what is stored on quitting. The recorder then completes its file, and only a folder
  // made here is deleted.
  app.Shutdown();
  recorder.reset();
  Log::RemoveListener(logHandle);
  if (ownsProfile) {
    std::error_code ec;
    std::filesystem::remove_all(profileDir, ec);
  }
}

bool GameDriver::Boot() {
  AppOptions a;
  a.width = options.width;
  a.height = options.height;
  a.profileDir = profileDir;
  a.scene = options.scene;
  a.dataDir = options.dataDir;
  a.seed = options.seed;
  a.headless = !options.window;
  a.virtualClock = true;
  a.draw = options.draw || options.window;
  // Recording relies on the headless boot, which mixes into memory unless silent; with a window
  // the path is ignored.
  const bool recording = !options.recordPath.empty() && !options.window;
  a.silent = !recording;
  a.skipTrainings = !options.trainings;
  a.touch = options.touch;
  a.skipDailyBonus = !options.dailyBonus;
  a.remoteValuesPastTheSplash = options.remoteValuesPastTheSplash;
  // A fixed wall clock keeps day-based rules reproducible; it is set before the daily bonus reads the day.
  if (!WallClock::IsFixed()) WallClock::Set(1798761600000);  // 2027-01-01 00:00 UTC
  if (!app.Boot(a)) return false;
  if (recording) {
    recorder = std::make_unique<MixRecorder>(options.recordPath, Audio::kLoopbackRate);
    if (!recorder->Ok()) return false;
  }
  return true;
}

void GameDriver::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Checked before the frame, so a stop never leaves one half played.
    ThrowIfStopped();
    WallClock::Advance(static_cast<int64_t>(GameApp::kVirtualStep * 1000.0f));
    app.Frame(GameApp::kVirtualStep);
    // Taken after each frame, so the recording follows the virtual clock and not real time.
    if (Audio* audio = recorder ? Audio::Instance() : nullptr) recorder->Append(audio->LastMix());
  }
}

// Rounds to the nearest frame but runs at least one: 0.1 s gives 6 frames, 0 s gives 1.
void GameDriver::Wait(float seconds) { Step(std::max(1, static_cast<int>(seconds / GameApp::kVirtualStep + 0.5f))); }

void GameDriver::Live(float seconds) {
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<float>(seconds));
  auto last = clock::now();
  while (clock::now() < end) {
    ThrowIfStopped();
    auto now = clock::now();
    float delta = std::chrono::duration<float>(now - last).count();
    last = now;
    WallClock::Advance(static_cast<int64_t>(delta * 1000.0f));
    // Unlike a scripted step, live play ends early once the game wants to stop.
    if (!app.Frame(delta)) return;
    // The pause is counted from the frame's start, so the work of the frame is part of the
    // interval.
    std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(
                                            std::chrono::duration<float>(Application::TargetFrameInterval())));
  }
}

bool GameDriver::WaitUntil(const std::function<bool()>& condition, float timeoutSeconds) {
  // The added frame makes up for the fraction the cast drops; a timeout of 0 still plays one
  // frame.
  int frames = static_cast<int>(timeoutSeconds / GameApp::kVirtualStep) + 1;
  for (int i = 0; i < frames; ++i) {
    if (condition()) return true;
    Step();
  }
  return condition();
}

bool GameDriver::Shot(const std::string& path) {
  app.RequestScreenshot(path);
  Step();
  return app.LastScreenshotSaved();
}

std::string GameDriver::StateJson() {
  std::string scenes;
  for (Scene* s : SceneManager::LoadedScenes()) {
    if (s->BuildIndex() < 0) continue;
    scenes += fmt::format("{}\"{}\"", scenes.empty() ? "" : ",", s->Name());
  }
  return fmt::format("{{\"frame\":{},\"time\":{:.3f},\"scenes\":[{}],\"objects\":{},\"errors\":{}}}",
                     Time::FrameCount(), Time::Now(), scenes, ObjectRegistry::LiveCount(), errors);
}

bool GameDriver::Tap(std::string_view nameOrText, std::string* why) {
  Ui* ui = app.GetUi();
  Input* input = app.GetInput();
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (!ui || !input) return fail("the game has not booted");
  auto widget = ui->FindWidget(nameOrText);
  if (!widget) return fail(fmt::format("no visible widget \"{}\"", nameOrText));
  if (!widget->interactable) return fail(fmt::format("\"{}\" is not interactable", nameOrText));
  if (!widget->reachable) return fail(fmt::format("\"{}\" is covered", nameOrText));
  // Down and up each get a frame of their own, so the press is seen before the release. Both use
  // the centre found before the first step, even if the widget moves in between.
  input->InjectFinger(kTapFinger, InputEvent::Kind::FingerDown, widget->center);
  Step();
  input->InjectFinger(kTapFinger, InputEvent::Kind::FingerUp, widget->center);
  Step();
  return true;
}

void GameDriver::SetKey(Key key, bool down) {
  if (Input* input = app.GetInput()) input->InjectKey(key, down);
}

void GameDriver::Touch(int finger, InputEvent::Kind kind, Vec2 position) {
  if (Input* input = app.GetInput()) input->InjectFinger(finger, kind, position);
}

}  // namespace bay
