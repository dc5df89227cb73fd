#include "vehicles/controllers/vehicle_specific.h"

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

namespace {

void CopyPose(const Transform& from, Transform& to) {
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  const std::vector<Transform*>& sources = from.Children();
  const std::vector<Transform*>& targets = to.Children();
  for (size_t i = 0; i < targets.size(); ++i) {
    const Transform* twin = i < sources.size() && sources[i]->Owner().Name() == targets[i]->Owner().Name()
                                ? sources[i]
                                : from.Find(targets[i]->Owner().Name());
    if (twin) CopyPose(*twin, *targets[i]);
  }
}

}  // namespace

void CarSpecific::DeInit() {
  PoolManager* pools = PoolManager::TryInstance();
  const SceneObject* prefab = pools ? pools->PrefabOf(&Owner()) : nullptr;
  const CarSpecific* original = prefab ? prefab->Get<CarSpecific>() : nullptr;
  if (!original || !original->CarAnimator || !CarAnimator) return;
  CopyPose(original->CarAnimator->GetTransform(), CarAnimator->GetTransform());
}

void HelicopterSpecific::OpenCabin(bool enter) {
  if (!CabinAnimator) return;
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
