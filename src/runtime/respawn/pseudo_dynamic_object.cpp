#include "runtime/respawn/pseudo_dynamic_object.h"

#include "platform/core/scene_object.h"

namespace bay {

void PseudoDynamicObject::OnCreate() {
  initialPosition = GetTransform().Position();
  initialRotation = GetTransform().Rotation();
}

void PseudoDynamicObject::OnDisable() {
  // Only a stashed sector resets the prop; disabling the component alone changes nothing.
  if (Owner().ActiveInHierarchy() || !alreadyDynamic) return;
  alreadyDynamic = false;
  GetTransform().SetPositionAndRotation(initialPosition, initialRotation);
  StopAllRoutines();
}

}  // namespace bay
