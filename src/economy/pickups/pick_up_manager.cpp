#include "economy/pickups/pick_up_manager.h"

#include "platform/core/scene_object.h"

namespace bay {

PickUpManager& PickUpManager::Instance() {
  if (PickUpManager* p = instance.Get()) return *p;
  if (auto* found = SceneObject::FindOfType<PickUpManager>()) return *(instance = found);
  return SceneObject::Create("PickUpManager").Add<PickUpManager>();
}

void PickUpManager::OnCreate() {
  if (!instance) instance = this;
}

void PickUpManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

}  // namespace bay
