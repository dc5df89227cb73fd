/*
 * Starts scene loads after a delay, by one of two routes: DelayLoad passes the scene name to a
 * loading screen if one is set, and otherwise loads directly. The loading screen runs a repeating
 * spinner turn beside a routine that starts the load and copies its progress out every frame.
 */
#include "runtime/flow/load_scene_controller.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "runtime/flow/m_application.h"

namespace bay {

void AsyncSceneLoader::LoadScene(const std::string& scene) {
  // The spin is not stopped here: it ends with the scene.
  InvokeRepeating("Inscreace", kStartDelay, kSpinPeriod, [this] { Inscreace(); });
  StartRoutine(LoadSequence(scene));
}

void AsyncSceneLoader::Inscreace() {
  angle -= kSpinStep;
  if (SceneObject* s = spinner.Get()) s->transform.SetLocalEulerAngles(Vec3(0, 0, angle));
}

// The name is taken by value because the routine outlives the call: a reference could dangle after
// the first wait.
Routine AsyncSceneLoader::LoadSequence(std::string scene) {
  co_await Seconds(kStartDelay);
  async = SceneManager::LoadAsync(scene);
  if (!async) co_return;
  Log::Info("progress_{}", async->progress);
  while (!async->done) {
    progress = async->progress;
    co_await NextFrame();
  }
  // The loop ends before copying the last value, so it is read once more here.
  progress = async->progress;
}

void LoadSceneController::Load() {
  Invoke("DelayLoad", Delay, [this] { DelayLoad(); });
}

void LoadSceneController::DelayLoad() {
  const std::string name = Constants::SceneName(SceneToLoad);
  if (AsyncSceneLoader* loader = Loader.Get()) {
    Log::Info("loadingAsync_{}", name);
    loader->LoadScene(name);
    return;
  }
  if (MenuState != Constants::MenuState::None) MApplication::SetMenuState(MenuState);
  Log::Info("loadingNormal_{}", name);
  SceneManager::Load(name);
}

}  // namespace bay
