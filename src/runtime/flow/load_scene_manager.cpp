#include "runtime/flow/load_scene_manager.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/storage/preferences.h"

namespace bay {

void LoadSceneManager::OnStart() {
  Invoke("LoadScene", delay, [this] { LoadScene(); });
}

void LoadSceneManager::LoadScene() { SceneManager::LoadAsync(sceneName); }

void SplashManager::OnStart() {
  int launches = Preferences::GetInt(kLaunchKey, 0) + 1;
  Preferences::SetInt(kLaunchKey, launches);
  Preferences::Save();
  Log::Info("FirstTimeADCheck {}", launches);
}

}  // namespace bay
