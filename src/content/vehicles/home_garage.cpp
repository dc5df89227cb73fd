#include "content/vehicles/home_garage.h"

#include "camera_input/events/camera_event.h"
#include "content/art/palette.h"
#include "content/art/plain_model.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/garage/garage_manager.h"

namespace bay {

namespace {
constexpr float kInsideBlock = 6;      ///< The place lies this far in from the block's kerb (m).
constexpr float kBayFromKerb = 1.3f;   ///< The car stands this far into the road, like the parked cars (m).
constexpr float kBayLength = 7, kBayWidth = 3.4f, kBayHeight = 3;  ///< The garage volume (m).
constexpr float kLampHeight = 3.4f;                                ///< The lamp's head over the pavement (m).
constexpr float kLampFromBlock = 0.35f;  ///< The post stands this far out from the block's edge (m).
constexpr float kLampReach = 1.2f;       ///< The arm holds the head this far out over the pavement (m).
constexpr float kLampRange = 9;          ///< (m).
constexpr float kLampIntensity = 2.5f;
constexpr Vec3 kSensedArea{kBayLength + 3, 3, 6.5f};  ///< The pavement and the bay before the lamp (m).

/// A lamp on a post at the end of the bay that lights while the hero stands in front of it: a camera volume over
/// the pavement and the bay sends it "LampOn" when he walks in and "LampOff" when he leaves.
void PlaceGarageLamp(const Landmark& place) {
  const float blockEdge = place.position.y - kInsideBlock + CityPlan::kSidewalkWidth * 0.5f;
  SceneObject& lamp = SceneObject::Create("GarageLamp");
  lamp.transform.SetPosition(
      Vec3(place.position.x + kBayLength * 0.5f, CityPlan::kKerbHeight, blockEdge - kLampFromBlock));
  SceneObject& post =
      Slab(lamp, "Post", {0, kLampHeight * 0.5f, 0}, {0.12f, kLampHeight, 0.12f}, palette::kCharcoal, "GarageLamp");
  post.layer = layers::kSimpleStaticObject;
  post.Add<BoxCollider>(Vec3(0.12f, kLampHeight, 0.12f), Vec3(0, kLampHeight * 0.5f, 0));
  Slab(lamp, "Arm", {0, kLampHeight, -kLampReach * 0.5f}, {0.08f, 0.08f, kLampReach}, palette::kCharcoal, "GarageLamp");
  Slab(lamp, "Head", {0, kLampHeight - 0.08f, -kLampReach}, {0.5f, 0.14f, 0.34f}, palette::kMetalGrey, "GarageLamp");
  // Lit, the head's glass shines below it and a light falls on the bay.
  SceneObject& glow = Slab(lamp, "Glow", {0, kLampHeight - 0.17f, -kLampReach}, {0.44f, 0.05f, 0.28f},
                           palette::kHeadlight, "GarageLampGlass");
  Light& light = glow.Add<Light>();
  light.type = LightType::Point;
  light.range = kLampRange;
  light.intensity = kLampIntensity;
  glow.SetActive(false);
  Ref<SceneObject> lit(glow);
  MessageHandlers& messages = lamp.Add<MessageHandlers>();
  messages.On("LampOn", [lit] {
    if (SceneObject* g = lit.Get()) g->SetActive(true);
  });
  messages.On("LampOff", [lit] {
    if (SceneObject* g = lit.Get()) g->SetActive(false);
  });

  SceneObject& sensed = SceneObject::Create("GarageLampVolume", &lamp);
  // On the trigger layer, so the crosshair's ray and shots pass through it.
  sensed.layer = layers::kTrigger;
  sensed.transform.SetLocalPosition(
      Vec3(-kBayLength * 0.5f, kSensedArea.y * 0.5f, kLampFromBlock - kSensedArea.z * 0.5f));
  sensed.Add<BoxCollider>(kSensedArea).SetTrigger(true);
  CameraEvent& e = sensed.Add<CameraEvent>();
  e.Type = CameraEvent::EventType::CustomMessage;
  e.CustomObject = lamp;
  e.StringParam0 = "LampOn";
  e.StringParam1 = "LampOff";
  e.RestoreOnExit = true;
}

}  // namespace

void PlaceHomeGarage(SceneObject& homeCar, const std::vector<Ref<ControlableObjectRespawner>>& specialSpots,
                     const std::vector<SceneObject*>& gunStands) {
  const Landmark* place = SharedCityPlan().FindLandmark("HomeGarage");
  if (!place) return;
  if (!PoolManager::TryInstance()) SceneObject::Create("Pools").Add<PoolManager>();
  float z = place->position.y - kInsideBlock - CityPlan::kSidewalkWidth * 0.5f - kBayFromKerb;
  Vec3 at(place->position.x, 0.5f, z);
  Quat along = QuatFromEuler(Vec3(0, 90, 0));  // parked along the kerb, like its neighbours

  SceneObject& garage = SceneObject::Create("HomeGarage");
  garage.SetActive(false);  // wired up before anything wakes
  garage.transform.SetPositionAndRotation(at, along);
  SceneObject& spot = SceneObject::Create("MainVehicleSpot", &garage);
  auto& respawner = spot.Add<ControlableObjectRespawner>();
  respawner.ObjectPrefab = homeCar;
  respawner.homeVehicle = true;
  SceneObject& volume = SceneObject::Create("GarageVolume", &garage);
  volume.layer = layers::kCollisionSensor;
  volume.transform.SetLocalPosition(Vec3(0, kBayHeight * 0.5f - 0.5f, 0));
  volume.Add<BoxCollider>(Vec3(kBayWidth, kBayHeight, kBayLength)).SetTrigger(true);
  auto& sensor = volume.Add<GarageSensor>();
  sensor.GarageRespawner = respawner;
  auto& manager = garage.Add<GarageManager>();
  manager.MainRespawner = respawner;
  manager.GarageSensor = sensor;
  manager.AllVehiclesRespawner = specialSpots;
  for (SceneObject* stand : gunStands)
    if (stand) manager.guns.emplace_back(stand);
  garage.SetActive(true);
  PlaceGarageLamp(*place);
}

}  // namespace bay
