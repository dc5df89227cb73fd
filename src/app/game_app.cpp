#include "app/game_app.h"

#include <chrono>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"

namespace bay {

/// The host modules the game runs with; each is added to the engine in frame order.
struct GameApp::Modules {};

GameApp::GameApp() = default;

GameApp::~GameApp() { Shutdown(); }

bool GameApp::Boot(const AppOptions& o) {
  options = o;
  Time::Reset();
  uint64_t seed = o.seed != 0 ? o.seed : static_cast<uint64_t>(WallClock::NowMs());
  Random::Shared().Seed(seed);
  engine = std::make_unique<Engine>();
  modules = std::make_unique<Modules>();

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
  engine->LoadSceneNow(first, false);
  booted = true;
  return true;
}

bool GameApp::Frame(float delta) {
  if (!booted) return false;
  engine->Frame(delta);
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
  }
  engine->SendQuit();
  return 0;
}

void GameApp::Shutdown() {
  if (!engine) return;
  engine->Shutdown();
  modules.reset();
  engine.reset();
  booted = false;
}

}  // namespace bay
