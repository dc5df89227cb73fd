#include "play/vehicle_probe.h"

#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "player/interaction/player_interactions_manager.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_car.h"

namespace bay {

SceneObject* NearestCar(const Vec3& point) {
  SceneObject* best = nullptr;
  float nearest = 1e9f;
  for (DrivableCar* c : SceneObject::FindAllOfType<DrivableCar>()) {
    float d = Distance(c->GetTransform().Position(), point);
    if (d < nearest) nearest = d, best = &c->Owner();
  }
  return best;
}

float BodySpeed(SceneObject& vehicle) {
  Rigidbody* body = vehicle.Get<Rigidbody>();
  return body ? Length(body->Velocity()) : 0;
}

SceneObject* OfferedVehicle() {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  DrivableVehicle* vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
  return vehicle ? &vehicle->Owner() : nullptr;
}

float HealthFraction(SceneObject& vehicle) {
  VehicleStatus* status = vehicle.GetInChildren<VehicleStatus>(true);
  return status ? status->Health.Current / status->Health.Max : -1;
}

}  // namespace bay
