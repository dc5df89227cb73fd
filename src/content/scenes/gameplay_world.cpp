#include "content/scenes/gameplay_world.h"

#include <algorithm>

#include "content/player/hero_template.h"
#include "content/scenes/camera_rig.h"
#include "content/vehicles/car_templates.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scene_sound.h"
#include "platform/audio/audio_source.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "platform/core/scene_object.h"
#include "player/managers/player_manager.h"

namespace bay {

namespace {

constexpr float kParkedFromKerb = 1.3f;  ///< Parked cars stand this far into the road from the kerb (m).

/// The car templates, made once and kept while the engine keeps its templates.
const std::vector<SceneObject*>& CarTemplates() {
  static std::vector<Ref<SceneObject>> kept;
  static std::vector<SceneObject*> templates;
  bool alive = !kept.empty() && std::all_of(kept.begin(), kept.end(), [](auto& r) { return bool(r); });
  if (!alive) {
    templates = BuildCityCars(BuildCarKit());
    kept.assign(templates.begin(), templates.end());
  }
  return templates;
}

/// A few cars parked along the kerb of the spawn's street, so the first view is a lived-in one.
void ParkCars(const Vec3& spawn) {
  const auto& templates = CarTemplates();
  const float kerbZ = spawn.z - CityPlan::kSidewalkWidth * 0.5f - kParkedFromKerb;
  const float offsets[] = {-14, 9, 22};
  for (size_t i = 0; i < std::size(offsets); ++i) {
    SceneObject& model = *templates[(i * 2 + 1) % templates.size()];
    Instantiate(model, Vec3(spawn.x + offsets[i], 0.5f, kerbZ), QuatFromEuler(Vec3(0, 90, 0)));
  }
}

}  // namespace

const std::vector<SceneObject*>& CityCarTemplates() { return CarTemplates(); }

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
  ParkCars(at);
  if (!hero.Get<PlayerInteractionsManager>()) hero.Add<PlayerInteractionsManager>().Player = hero.Get<Player>();
  // The ears ride with the view, so placed sounds come from where they are seen.
  if (!camera.Get<AudioListener>()) camera.Add<AudioListener>();
  BuildGameplaySound(scene);
  BuildAmbientZones(scene);
  BuildBackgroundMusic();
  BuildQualitySettings(camera);
  return hero;
}

}  // namespace bay
