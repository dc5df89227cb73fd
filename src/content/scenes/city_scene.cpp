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
constexpr float kFogThinning = 110;  ///< From this high up the haze starts and ends twice as far off (m).
constexpr float kShadowReach = 3;    ///< Shadows reach this many metres further per metre of a high view.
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
  sky.fogThinningHeight = kFogThinning;
  sky.shadowReachPerHeight = kShadowReach;
  sky.cloudCover = 0.4f;
  // A clear, sunny day: a deep blue overhead over a bright haze, and a strong sun against a softer sky light, so
  // sunlit and shaded walls and the shadows on the streets stand apart.
  sky.skyTop = Vec3(0.22f, 0.47f, 0.86f);
  sky.skyHorizon = Vec3(0.76f, 0.85f, 0.95f);
  sky.fogColor = sky.skyHorizon;
  sky.ambientIntensity = 0.45f;
  // Below the horizon the island's sky is the haze over the sea, so a high view shows no grey band past its edge.
  sky.skyBottom = sky.fogColor;

  SceneObject& sun = SceneObject::Create("Sun");
  sun.transform.SetRotation(QuatFromEuler(Vec3(48, -35, 0)));
  auto& light = sun.Add<Light>();
  light.type = LightType::Directional;
  light.intensity = 1.2f;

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
