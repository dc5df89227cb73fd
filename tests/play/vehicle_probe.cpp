/*
 * Finds vehicles in the scene and reads or changes their state through the components they carry,
 * so that playthroughs can pass plain SceneObject handles around. The finders return the
 * component's owner or nullptr. The readers look their component up afresh on each call and keep
 * nothing between calls; when it is absent they answer zero, false or -1. WearDown and
 * BackUpForARunUp are the two that change the vehicle.
 */
#include "play/vehicle_probe.h"

#include <algorithm>

#include "content/layers.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "player/interaction/player_interactions_manager.h"
#include "vehicles/damage/car_damage.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "vehicles/drivable/drivable_car.h"

namespace bay {

SceneObject* NearestCar(const Vec3& point) {
  SceneObject* best = nullptr;
  float nearest = 1e9f;
  for (DrivableCar* c : SceneObject::FindAllOfType<DrivableCar>()) {
    float d = Distance(c->GetTransform().Position(), point);
    // The strict comparison keeps the first of two equally near cars, and with no car in the scene
    // the result stays nullptr.
    if (d < nearest) nearest = d, best = &c->Owner();
  }
  return best;
}

float BodySpeed(SceneObject& vehicle) {
  Rigidbody* body = vehicle.Get<Rigidbody>();
  // A vehicle without a body reads 0, the same as one at rest.
  return body ? Length(body->Velocity()) : 0;
}

SceneObject* OfferedVehicle() {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  DrivableVehicle* vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
  return vehicle ? &vehicle->Owner() : nullptr;
}

float ForwardSpeed(SceneObject& vehicle) {
  Rigidbody* body = vehicle.Get<Rigidbody>();
  // The velocity is projected on the nose: 10 m/s at 60 degrees to it reads 5, and a pure sideways
  // slide reads 0.
  return body ? Dot(body->Velocity(), vehicle.transform.Forward()) : 0;
}

float HealthFraction(SceneObject& vehicle) {
  VehicleStatus* status = vehicle.GetInChildren<VehicleStatus>(true);
  return status ? status->Health.Current / status->Health.Max : -1;
}

void WearDown(SceneObject& vehicle, float fraction) {
  VehicleStatus* status = vehicle.GetInChildren<VehicleStatus>(true);
  if (!status) return;
  Transform& t = status->GetTransform();
  // The hit is the gap between present and wanted health: at 80 of 100 with a fraction of 0.25 it
  // is 55. The fraction must lie below the present share, or the amount turns negative.
  status->OnHit(DamageType::Instant, nullptr, status->Health.Current - status->Health.Max * fraction, t.Position(),
                t.Up(), 0);
}

int SmokeStep(SceneObject& vehicle) {
  VehicleStatus* status = vehicle.GetInChildren<VehicleStatus>(true);
  return status ? static_cast<int>(status->GetSmokeState()) : -1;
}

bool Burning(SceneObject& vehicle) {
  VehicleStatus* status = vehicle.GetInChildren<VehicleStatus>(true);
  return status && status->burned;
}

float DentHits(SceneObject& vehicle) {
  CarDamage* damage = vehicle.Get<CarDamage>();
  return damage ? damage->hits : 0;
}

float DentDepth(SceneObject& vehicle) {
  CarDamage* damage = vehicle.Get<CarDamage>();
  float deepest = 0;
  if (!damage) return 0;
  for (const CarDamage::permaVertsColl& entry : damage->originalMeshData) {
    if (!entry.filter || !entry.filter->mesh || !entry.original) continue;
    const auto& now = entry.filter->mesh->Data().positions;
    const auto& whole = entry.original->Data().positions;
    // Vertices are paired by index in the mesh's own space, so driving or turning the car adds
    // nothing to the depth.
    for (size_t i = 0; i < now.size() && i < whole.size(); ++i)
      deepest = std::max(deepest, Distance(now[i], whole[i]));
  }
  return deepest;
}

SceneObject* ActiveWreck() {
  for (DestroyedCar* w : SceneObject::FindAllOfType<DestroyedCar>())
    if (w->Owner().ActiveInHierarchy()) return &w->Owner();
  return nullptr;
}

float WheelSpread(SceneObject& wreck) {
  DestroyedCar* w = wreck.Get<DestroyedCar>();
  float farthest = 0;
  if (!w) return 0;
  // Distances run from the wreck's pivot, so wheels still in place already give more than zero;
  // scattering shows as growth.
  for (auto* side : {&w->LeftWheels, &w->RightWheels})
    for (const Ref<Rigidbody>& wheel : *side)
      if (wheel) farthest = std::max(farthest, Distance(wheel->GetTransform().Position(), wreck.transform.Position()));
  return farthest;
}

void BackUpForARunUp(SceneObject& vehicle, float runUp) {
  constexpr float kClearOfItself = 3.5f, kAboveThePivot = 0.9f, kWidth = 0.5f;  // m
  Transform& t = vehicle.transform;
  const Vec3 forward = t.Forward(), back = t.Position() - forward * runUp;
  const int32_t blockers = static_cast<int32_t>(
      layers::Mask({layers::kDefault, layers::kSimpleStaticObject, layers::kBigDynamic, layers::kSmallDynamic}));
  // The straight line is tried first, then the nearer side steps, right before left.
  for (float side : {0.0f, 1.5f, -1.5f, 3.0f, -3.0f}) {
    const Vec3 from = back + t.Right() * side;
    // The vehicle has not moved yet, so the sweep stops short of it or it would block every line:
    // a run-up of 20 m is swept for 16.5 m. The run-up must therefore be longer than 3.5 m.
    // Lifting the sphere 0.9 m with a radius of 0.5 m keeps level ground out of the sweep.
    if (!Physics::SphereCast(from + Vec3(0, kAboveThePivot, 0), kWidth, forward, nullptr, runUp - kClearOfItself,
                             blockers, TriggerQuery::Ignore)) {
      t.SetPosition(from);
      return;
    }
  }
  // With all five lines blocked the vehicle still goes straight back.
  t.SetPosition(back);
}

}  // namespace bay

namespace bay {

SceneObject* NearestOfKind(const Vec3& point, VehicleType kind) {
  SceneObject* best = nullptr;
  float nearest = 1e9f;
  for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>()) {
    if (v->GetVehicleType() != kind) continue;
    // A rideable animal reports the motorbike's kind for its rider, but it is no machine.
    if (dynamic_cast<DrivableAnimal*>(v)) continue;
    float d = Distance(v->GetTransform().Position(), point);
    if (d < nearest) nearest = d, best = &v->Owner();
  }
  return best;
}

}  // namespace bay

