#include "content/scenes/scenes.h"

#include "content/city/city_builder.h"
#include "content/population/city_population.h"
#include "content/scenes/benchmark_scene.h"
#include "runtime/benchmark/performance_detecting.h"
#include "content/scenes/camera_demo_scene.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/combat_lab.h"
#include "content/scenes/flow_scenes.h"
#include "content/scenes/gameplay_world.h"
#include "content/scenes/line_up_scenes.h"
#include "content/scenes/metro_stations.h"
#include "content/scenes/player_demo.h"
#include "content/services/ads_test_scene.h"
#include "platform/core/scene.h"

namespace bay {

void RegisterScenes() {
  // Build order: later scenes reach the earlier ones by name, and the rules know the first three by index.
  SceneManager::Register(kSplashScene, &BuildSplashScene);
  SceneManager::Register(kMenuScene, &BuildMenuScene);
  SceneManager::RegisterAlias("MainMenu", kMenuScene);
  SceneManager::Register(kGameScene, &BuildGameScene);
  SceneManager::RegisterAlias("GamePlay", kGameScene);
  // A scene registered before the game's (a test's own) must not take the splash's index.
  SceneManager::SetBuildOrder({kSplashScene, kMenuScene, kGameScene});
  SceneManager::Register("Streets", [](Scene& scene) {
    BuildGameplayWorld(scene);
    population::AddCityPopulation(SharedCityPlan());
  });
  SceneManager::Register(PerformanceDetecting::kSceneName, [](Scene& scene) { BuildBenchmarkScene(scene); });
  SceneManager::Register("CityTour", [](Scene& scene) {
    BuildCityScene(scene);
    BuildMetroStationModels();
    population::AddCityPopulation(SharedCityPlan());
  });
  SceneManager::Register("CameraDemo", [](Scene& scene) { BuildCameraDemoScene(scene); });
  SceneManager::Register(kClickToMoveScene, &BuildClickToMoveDemoScene);
  SceneManager::Register(kLimbsDemoScene, &BuildLimbsDemoScene);
  SceneManager::Register(kCombatLabScene, &BuildCombatLabScene);
  SceneManager::Register(kPeopleLineUpScene, &BuildPeopleLineUpScene);
  SceneManager::Register(kVehicleLineUpScene, &BuildVehicleLineUpScene);
  SceneManager::Register(kClipStripScene, &BuildClipStripScene);
  // The ads' debug scene: the harness and the ad components that play does not use.
  services_content::RegisterAdsTestScene();
}

std::vector<Viewpoint> CityViewpoints() {
  const CityPlan& plan = SharedCityPlan();
  auto at = [&](const char* landmark) {
    const Landmark* l = plan.FindLandmark(landmark);
    return l ? Vec3(l->position.x, 0, l->position.y) : Vec3(0);
  };
  Vec3 spawn = at("PlayerSpawn");
  return {
      {"downtown_street", spawn + Vec3(-10, 1.8f, -5), spawn + Vec3(80, 8, -9)},
      {"downtown_aerial", Vec3(-160, 140, -200), Vec3(0, 10, 40)},
      // Between two street lamps rather than just over one, whose head seen from above read as something in the road.
      {"houses", at("MetroHouses") + Vec3(22.5f, 8, -12), at("MetroHouses") + Vec3(70, 1, 40)},
      {"park", at("Park") + Vec3(-30, 4, -30), at("Park") + Vec3(10, 2, 10)},
      {"docks", at("Port1") + Vec3(-40, 10, -30), at("Port1") + Vec3(0, 0, 40)},
      {"beach", at("Beach") + Vec3(-30, 3, -25), at("Beach") + Vec3(30, 0, 10)},
      {"gang_yard", at("GangYard") + Vec3(-30, 24, -40), at("GangYard")},
      {"military", at("Helipad") + Vec3(40, 12, -40), at("Helipad")},
      {"island", Vec3(0, 230, -330), Vec3(0, 0, 0)},
      {"metro_station", at("MetroDowntown") + Vec3(6, 2.6f, -7.5f), at("MetroDowntown") + Vec3(0, 1.4f, -0.5f)},
      // The two a player comes back to, from the far pavement: the doors, the sign over them and the one up top.
      {"hospital", at("Hospital") + Vec3(-34, 1.8f, -16.5f), at("Hospital") + Vec3(0, 17, 6)},
      {"police_station", at("PoliceStation") + Vec3(-34, 1.8f, -16.5f), at("PoliceStation") + Vec3(0, 17, 6)},
  };
}

}  // namespace bay
