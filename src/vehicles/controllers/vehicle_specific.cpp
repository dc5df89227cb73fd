/*
 * Puts a returning car's moving parts back in the template's pose, works a helicopter's cabin door
 * and picks the seat skeleton the player uses.
 */
#include "vehicles/controllers/vehicle_specific.h"

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/utils/utils.h"

namespace bay {

void CarSpecific::DeInit() {
  PoolManager* pools = PoolManager::TryInstance();
  const SceneObject* prefab = pools ? pools->PrefabOf(&Owner()) : nullptr;
  const CarSpecific* original = prefab ? prefab->Get<CarSpecific>() : nullptr;
  // Without both animators there is no pose to copy, so the car keeps its own.
  if (!original || !original->CarAnimator || !CarAnimator) return;
  Utils::CopyTransforms(original->CarAnimator->GetTransform(), CarAnimator->GetTransform());
}

void HelicopterSpecific::OpenCabin(bool enter) {
  if (!CabinAnimator) return;
  // The direction is set before the trigger, so it is already known when the door starts moving.
  CabinAnimator->SetBool(kEnterAnimatorBool, enter);
  CabinAnimator->SetTrigger(kOpenCabineTrigger);
}

Transform* VehicleSpecific::PlayerSkeleton() const {
  SceneObject* o = PlayerOnlySkeleton ? PlayerOnlySkeleton.Get() : Skeleton.Get();
  return o ? &o->transform : nullptr;
}

Transform* VehicleSpecific::PlayerDeadSkeleton() const {
  SceneObject* o = PlayerOnlyDeadSkeleton ? PlayerOnlyDeadSkeleton.Get() : SkeletonDead.Get();
  return o ? &o->transform : nullptr;
}

}  // namespace bay
