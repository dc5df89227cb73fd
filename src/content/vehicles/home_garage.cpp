#include "content/vehicles/home_garage.h"

#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/garage/garage_manager.h"

namespace bay {

namespace {
constexpr float kInsideBlock = 6;      ///< The place lies this far in from the block's kerb (m).
constexpr float kBayFromKerb = 1.3f;   ///< The car stands this far into the road, like the parked cars (m).
constexpr float kBayLength = 7, kBayWidth = 3.4f, kBayHeight = 3;  ///< The garage volume (m).
}  // namespace

void PlaceHomeGarage(SceneObject& homeCar) {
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
  garage.SetActive(true);
}

}  // namespace bay
