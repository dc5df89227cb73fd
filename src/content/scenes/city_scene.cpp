#include "content/scenes/city_scene.h"

#include "content/city/city_builder.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace bay {

namespace {
constexpr float kFogStart = 120;  ///< Haze begins (m).
constexpr float kFogEnd = 700;    ///< Everything beyond is the horizon's colour (m).
}  // namespace

const CityPlan& SharedCityPlan() {
  static const CityPlan plan = MakeCityPlan();
  return plan;
}

SceneObject& BuildCityScene(Scene& scene) {
  BuildCity(SharedCityPlan());
  RenderSettings& sky = RenderSettings::Of(scene);
  sky.fog = true;
  sky.fogStart = kFogStart;
  sky.fogEnd = kFogEnd;
  sky.cloudCover = 0.4f;
  // Below the horizon the island's sky is the haze over the sea, so a high view shows no grey band past its edge.
  sky.skyBottom = sky.fogColor;

  SceneObject& sun = SceneObject::Create("Sun");
  sun.transform.SetRotation(QuatFromEuler(Vec3(48, -35, 0)));
  auto& light = sun.Add<Light>();
  light.type = LightType::Directional;
  light.intensity = 1.05f;

  SceneObject& camera = SceneObject::Create("Main Camera");
  camera.tag = "MainCamera";
  auto& cam = camera.Add<Camera>();
  cam.farClip = 1500;
  // Until something follows a hero, the camera looks down the main street from the spawn's kerb.
  const Viewpoint street = CityViewpoints().front();
  camera.transform.SetPosition(street.position);
  camera.transform.LookAt(street.target);
  return camera;
}

}  // namespace bay
