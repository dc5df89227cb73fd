#include "vehicles/damage/vehicle_status.h"

#include "camera_input/collision/camera_collision.h"
#include "camera_input/config/config.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace bay {

void VehicleStatus::SetCameraIgnoreCollision() {
  RemoveCameraIgnoreCollision();
  ignoreCollisionsInstance.push_back(Ref<Component>(&Owner().Add<IgnoreCollision>()));
  for (const Ref<Collider>& c : AdditionalColliders)
    if (c) ignoreCollisionsInstance.push_back(Ref<Component>(&c->Owner().Add<IgnoreCollision>()));
}

void VehicleStatus::RemoveCameraIgnoreCollision() {
  for (const Ref<Component>& marker : ignoreCollisionsInstance)
    if (Component* c = marker.Get()) SceneObject::Destroy(*c);
  ignoreCollisionsInstance.clear();
}

VehicleStatus::SmokeState VehicleStatus::GetSmokeState() const {
  float fraction = Health.Max > 0 ? Health.Current / Health.Max : 0;
  if (fraction <= kCriticalSmokeFraction) return SmokeState::Critical;
  if (fraction <= kMediumSmokeFraction) return SmokeState::Medium;
  if (fraction <= kLowSmokeFraction) return SmokeState::Low;
  return SmokeState::None;
}

}  // namespace bay
