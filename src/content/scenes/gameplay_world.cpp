#include "content/scenes/gameplay_world.h"

#include "content/player/hero_template.h"
#include "content/scenes/camera_rig.h"
#include "content/scenes/city_scene.h"
#include "platform/core/scene_object.h"
#include "player/managers/player_manager.h"

namespace bay {

SceneObject& BuildGameplayWorld(Scene& scene) {
  ApplyContentLayers();
  SceneObject& camera = BuildCityScene(scene);
  const Landmark* spawn = SharedCityPlan().FindLandmark("PlayerSpawn");
  Vec3 at = spawn ? Vec3(spawn->position.x, CityPlan::kKerbHeight, spawn->position.y) : Vec3(0);
  // Facing east along the main street.
  SceneObject& hero = Instantiate(HeroTemplate(), at, QuatFromEuler(Vec3(0, 90, 0)));
  hero.name = "Hero";
  SceneObject::Create("PlayerManager").Add<PlayerManager>();
  BuildCameraRig(camera, hero);
  return hero;
}

}  // namespace bay
