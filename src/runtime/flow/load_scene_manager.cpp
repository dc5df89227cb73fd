#include "runtime/flow/load_scene_manager.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/storage/preferences.h"
#include "runtime/benchmark/performance_detecting.h"

namespace bay {

void LoadSceneManager::OnStart() {
  Invoke("LoadScene", delay, [this] { LoadScene(); });
}

// Until the device has been measured, the benchmark comes first; it loads `sceneName` behind itself.
void LoadSceneManager::LoadScene() { SceneManager::LoadAsync(PerformanceDetecting::SceneAfterSplash(sceneName)); }

void SplashManager::OnStart() {
  int launches = Preferences::GetInt(kLaunchKey, 0) + 1;
  Preferences::SetInt(kLaunchKey, launches);
  Preferences::Save();
  Log::Info("FirstTimeADCheck {}", launches);
}

}  // namespace bay
