#include <unistd.h>

#include <filesystem>

#include "bench.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/storage/preferences.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/profile/base_profile.h"

namespace bay {
namespace {

struct Pooled : Component, IInitable {
  int uses = 0;
  void Init() override { ++uses; }
  void DeInit() override {}
};

/// A burst of 50 spawns and their returns from a pool with 50 others in use, as traffic and pedestrians do.
BenchWorkload pools("pools", {"pool_burst_ms"}, [](BenchReport& report) {
  Engine engine;
  SceneManager::Register("BenchPools", [](Scene&) {});
  engine.LoadSceneNow("BenchPools", false);
  PoolManager& manager = SceneObject::Create("Pools").Add<PoolManager>();
  SceneObject& prefab = SceneObject::CreateTemplate("Pedestrian");
  prefab.Add<Pooled>();
  SceneObject::Create("Child", &prefab);
  manager.InitPoolingPrefab(prefab, 100);
  std::vector<SceneObject*> resident, burst;
  for (int i = 0; i < 50; ++i) resident.push_back(manager.GetFromPool(prefab));
  report.Figure("pool_burst_ms", MedianMs(200, 20, [&] {
                  for (int i = 0; i < 50; ++i) burst.push_back(manager.GetFromPool(prefab, {1, 0, 1}, kQuatIdentity));
                  for (SceneObject* o : burst) manager.ReturnToPool(o);
                  burst.clear();
                }));
  engine.Shutdown();
});

/// One profile value stored (its JSON text written and the store saved), as a settings slider does on every move.
BenchWorkload profile("profile", {"profile_store_ms"}, [](BenchReport& report) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("bay-bench-profile-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  Preferences::Open(folder.string());
  int n = 0;
  report.Figure("profile_store_ms", MedianMs(500, 50, [&] {
                  BaseProfile::SetSoundVolume(static_cast<float>(++n % 100) * 0.01f);
                  (void)BaseProfile::SoundVolume();
                }));
  Preferences::Close();
  fs::remove_all(folder);
});

}  // namespace
}  // namespace bay
