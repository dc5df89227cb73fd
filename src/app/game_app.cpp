#include "app/game_app.h"

#include "missions/daily_bonus/daily_bonuses_manager.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/profile/base_profile.h"
#include "runtime/sound/sound_manager.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <cmath>
#include <thread>

#include "app/data_folder.h"
#include "camera_input/config/config.h"
#include "camera_input/effects/smooth_random.h"
#include "content/scenes/scenes.h"
#include "economy/menu_profile/remove_ads_panel.h"
#include "hud/menus/shop_screen_switch.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/render/frame_probe.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/sdk/http_client.h"
#include "platform/storage/preferences.h"
#include "platform/system/application.h"
#include "platform/system/screen.h"
#include "platform/system/system_info.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/debug_gui.h"
#include "platform/ui/ui.h"
#include "services/offline/offline_services.h"
#include "services/prompts/native_popups.h"

namespace bay {

/// The host modules the game runs with; each is added to the engine in frame order.
struct GameApp::Modules {
  Window window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<PhysicsWorld> physics;
  Navigation navigation;
  Animation animation;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<HttpClient> http;
  Input input;
  Ui ui;
  DebugGui debugGui;
};

GameApp::GameApp() = default;

GameApp::~GameApp() { Shutdown(); }

bool GameApp::Boot(const AppOptions& o) {
  options = o;
  Time::Reset();
  // Button edges are stamped with the clock just reset: a press or hold left from an earlier game in this process
  // would otherwise come back when the new clock passes the same time.
  VirtualInput::Clear();
  uint64_t seed = o.seed != 0 ? o.seed : static_cast<uint64_t>(WallClock::NowMs());
  Random::Shared().Seed(seed);
  // The camera shake draws its noise table from the shared numbers on first use: a table kept from an earlier game
  // in this process would leave those numbers undrawn, and this game would not play as the same seed does.
  SmoothRandom::Reset();
  // A shop asked for by the menu of an earlier game in this process, whose city never came, stays shut here.
  ShopScreenSwitch::openOnArrival = false;
  engine = std::make_unique<Engine>();
  modules = std::make_unique<Modules>();
  WindowOptions windowOptions{.width = o.width, .height = o.height, .fullScreen = o.fullscreen, .offscreen = o.headless};
  if (!modules->window.Open(windowOptions)) {
    Log::Error("{}", modules->window.Error());
    return false;
  }
  Application::SetDataPath(o.profileDir);
  // A store that cannot open has said why; play goes on with values in memory.
  Preferences::Open(o.profileDir);
  // The volumes and mutes are this profile's: those an earlier game in this process left (a muted channel, say)
  // would otherwise show in this one's settings.
  SoundManager::Reset();
  if (o.skipTrainings) BaseProfile::SetSkipTraining(true);
  if (o.skipDailyBonus) DailyBonusesManager::StoreClaimedToday();
  AudioOutput output = o.silent ? AudioOutput::Silent : o.headless ? AudioOutput::Loopback : AudioOutput::Device;
  modules->audio = std::make_unique<Audio>(output);
  modules->http = std::make_unique<HttpClient>();
  modules->physics = std::make_unique<PhysicsWorld>();
  engine->AddModule(modules->physics.get());
  engine->AddModule(&modules->navigation);
  engine->AddModule(&modules->animation);
  modules->renderer = std::make_unique<Renderer>(&modules->window);
  engine->AddModule(modules->renderer.get());
  // A lower resolution asked for by the game is drawn as that fraction of the window's pixels.
  // The screen may dim only while the game leaves it to the device.
  Screen::changed = [renderer = modules->renderer.get()] {
    float w = static_cast<float>(SystemInfo::ScreenWidth()), h = static_cast<float>(SystemInfo::ScreenHeight());
    if (w > 0 && h > 0) renderer->SetRenderScale(std::sqrt(Screen::Width() / w * (Screen::Height() / h)));
    Window::AllowScreenSaver(Screen::SleepTimeout() != Screen::kNeverSleep);
  };
  Window::AllowScreenSaver(Screen::SleepTimeout() != Screen::kNeverSleep);
  engine->AddModule(modules->audio.get());
  engine->AddModule(modules->http.get());
  // Without a window the driver feeds input and fixes the screen size.
  modules->input.SetPumpEvents(!o.headless);
  modules->input.SetMouseLook(!o.touch);
  if (o.headless) {
    modules->input.SetScreenSize({o.width, o.height});
    modules->ui.SetScreenSize({o.width, o.height});
  }
  engine->AddModule(&modules->input);
  engine->AddModule(&modules->ui);
  engine->AddModule(&modules->debugGui);
  // The camera's parameter sets and touch layouts are read from the same data folder as the services. Without
  // one the program's built-in copies of the camera sets serve, and the services keep their defaults.
  std::optional<std::string> data = DataFolder::Resolve(o.dataDir, Application::ProgramFolder());
  if (!data) {
    std::error_code ec;
    Log::Warning("data folder \"{}\" not found in {} nor beside the program in {}; built-in camera sets and default "
                 "service settings serve (--data names another)",
                 o.dataDir, std::filesystem::current_path(ec).string(), Application::ProgramFolder());
  } else if (*data != o.dataDir) {
    Log::Info("data folder: {}", *data);
  }
  TextAssets::SetRoot(data.value_or(""));
  OfflineServices::ResetForLaunch();
  RemoveAdsPanel::ResetForLaunch();
  OfflineServices::Install(*engine, {.dataFolder = data.value_or(o.dataDir),
                                     .profileFolder = Application::DataPath(),
                                     .http = modules->http.get()});
  // A player who started the game twice on one profile must know that this one keeps nothing.
  if (Preferences::HeldByAnotherGame())
    NativePopups::ShowToast("This profile is open in another window: nothing played here will be saved", true);

  if (SceneManager::Count() == 0) RegisterScenes();
  std::string first = o.scene.empty() ? SceneManager::NameAt(0) : o.scene;
  if (first.empty()) {
    Log::Error("no scenes are registered");
    return false;
  }
  if (!SceneManager::Exists(first)) {
    std::string valid;
    for (auto& n : SceneManager::Names()) valid += (valid.empty() ? "" : ", ") + n;
    Log::Error("unknown scene \"{}\"; valid scenes: {}", first, valid);
    return false;
  }
  // Starting in a later scene skips the first-run benchmark: the device then counts as measured, or the menu
  // would open no panel.
  if (SceneManager::Resolve(first) != SceneManager::NameAt(0) &&
      SceneManager::Resolve(first) != PerformanceDetecting::kSceneName && !PerformanceDetecting::PerformanceDetected())
    BaseProfile::StoreValue(true, PerformanceDetecting::kPerformanceDetectedKey);
  // The splash's services fetch the remote values; a start in a later scene fetches them here, or that scene would
  // run on the built-in defaults (a timed ad break every minute among them).
  if (o.remoteValuesPastTheSplash && SceneManager::Resolve(first) != SceneManager::NameAt(0))
    OfflineServices::FetchRemoteValuesNow();
  engine->LoadSceneNow(first, false);
  booted = true;
  quitSent = false;
  return true;
}

bool GameApp::Frame(float delta) {
  if (!booted) return false;
  const bool drawing = options.draw || !pendingShot.empty();
  modules->renderer->SetDrawing(drawing);
  modules->ui.SetDrawing(drawing);
  engine->Frame(delta);
  if (!pendingShot.empty()) {
    lastShotSaved = modules->renderer->SaveScreenshotPng(pendingShot);
    pendingShot.clear();
  }
  // A screenshot the game itself asked for (its screenshot key).
  std::string gameShot;
  if (int scale = 1; Application::TakeScreenshotRequest(gameShot, scale))
    modules->renderer->SaveScreenshotPng(gameShot, scale);
  if (drawing) modules->window.Swap();
  FrameProbe::Mark("swap");
  return !engine->QuitRequested();
}

int GameApp::Run() {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (true) {
    auto now = clock::now();
    float delta = options.virtualClock ? kVirtualStep : std::chrono::duration<float>(now - last).count();
    last = now;
    if (!Frame(delta)) break;
    // Several rules count frames rather than seconds, so real play is held near the target rate.
    if (!options.virtualClock)
      std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(
                                              std::chrono::duration<float>(Application::TargetFrameInterval())));
  }
  SendQuitOnce();
  return 0;
}

Input* GameApp::GetInput() { return modules ? &modules->input : nullptr; }

Ui* GameApp::GetUi() { return modules ? &modules->ui : nullptr; }

void GameApp::RequestScreenshot(std::string path) {
  pendingShot = std::move(path);
  lastShotSaved = false;
}

void GameApp::SendQuitOnce() {
  if (!engine || !booted || quitSent) return;
  quitSent = true;
  engine->SendQuit();
}

void GameApp::Shutdown() {
  if (!engine) return;
  // However the game ends, what is kept across launches is stored first.
  SendQuitOnce();
  engine->Shutdown();
  OfflineServices::Uninstall(*engine);
  if (modules) {
    for (EngineModule* m :
         {static_cast<EngineModule*>(modules->physics.get()), static_cast<EngineModule*>(modules->audio.get()),
          static_cast<EngineModule*>(modules->http.get()), static_cast<EngineModule*>(modules->renderer.get()),
          static_cast<EngineModule*>(&modules->navigation), static_cast<EngineModule*>(&modules->animation)})
      if (m) engine->RemoveModule(m);
    engine->RemoveModule(&modules->debugGui);
    engine->RemoveModule(&modules->ui);
    engine->RemoveModule(&modules->input);
  }
  Screen::changed = nullptr;
  modules.reset();
  engine.reset();
  // Plain stores and deletions have no save of their own: the store is flushed on the way out.
  Preferences::Close();
  booted = false;
}

}  // namespace bay
