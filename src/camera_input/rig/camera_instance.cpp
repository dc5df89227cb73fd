/*
 * Finds or creates the camera root on first use, then caches it.
 */
#include "camera_input/rig/camera_instance.h"

namespace bay {

SceneObject& CameraInstance::GetCameraRoot() {
  // When the cached reference yields null, the root is looked up again by name.
  if (SceneObject* r = cameraRoot.Get()) return *r;
  SceneObject* found = SceneObject::Find(RootName, true);
  if (!found) found = &SceneObject::Create(RootName);
  cameraRoot = Ref<SceneObject>(found);
  return *found;
}

}  // namespace bay
