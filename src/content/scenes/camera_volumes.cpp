#include "content/scenes/camera_volumes.h"

#include <glm/glm.hpp>

#include "camera_input/events/camera_event.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace bay {

namespace {

struct VolumeSpec {
  const char* name;
  Vec3 center;
  Vec3 size;
  float distance;  ///< The view's distance inside (m).
};

/// Inside, the current on-foot set's "Distance" eases to the volume's value and eases back on leaving.
SceneObject& DistanceVolume(SceneObject& parent, const VolumeSpec& v) {
  SceneObject& o = SceneObject::Create(v.name, &parent);
  // On the trigger layer, so the crosshair's ray and shots pass through it.
  o.layer = layers::kTrigger;
  o.transform.SetPosition(v.center);
  o.Add<BoxCollider>(v.size).SetTrigger(true);
  CameraEvent& e = o.Add<CameraEvent>();
  e.Type = CameraEvent::EventType::ConfigParam;
  e.StringParam0 = "Distance";
  e.ConfigParamValueType = Config::ConfigValue::Range;
  e.ConfigParamFloat = v.distance;
  e.SmoothFloatParams = true;
  e.SmoothTimeout = 1.0f;
  e.RestoreOnExit = true;
  return o;
}

}  // namespace

SceneObject* PlaceCameraVolumes() {
  const CityPlan& plan = SharedCityPlan();
  if (plan.blocks.size() < 25) return nullptr;
  SceneObject& root = SceneObject::Create("CameraVolumes");
  // The spawn's own sidewalk, east of the spawn: the street opens onto a square, and the view pulls out to take
  // it in.
  const GroundRect& b = plan.blocks[2 * 5 + 2];
  float z = b.min.y - CityPlan::kSidewalkWidth * 0.5f;
  float x0 = glm::mix(b.min.x, b.max.x, 0.6f), x1 = glm::mix(b.min.x, b.max.x, 0.9f);
  SceneObject& street = DistanceVolume(
      root, {"WideViewSquare", {(x0 + x1) * 0.5f, 2, z}, {x1 - x0, 4, CityPlan::kSidewalkWidth + 4}, 6.5f});
  // The park: open ground, a long view.
  if (const Landmark* park = plan.FindLandmark("Park"))
    DistanceVolume(root, {"WideViewPark", {park->position.x, 2, park->position.y}, {40, 5, 40}, 7.5f});
  return &street;
}

}  // namespace bay
