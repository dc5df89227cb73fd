#include "vehicles/controllers/vehicle_specific.h"

#include "platform/core/scene_object.h"

namespace bay {

Transform* VehicleSpecific::PlayerSkeleton() const {
  SceneObject* o = PlayerOnlySkeleton ? PlayerOnlySkeleton.Get() : Skeleton.Get();
  return o ? &o->transform : nullptr;
}

Transform* VehicleSpecific::PlayerDeadSkeleton() const {
  SceneObject* o = PlayerOnlyDeadSkeleton ? PlayerOnlyDeadSkeleton.Get() : SkeletonDead.Get();
  return o ? &o->transform : nullptr;
}

}  // namespace bay
