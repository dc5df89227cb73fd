#pragma once
/// Small looks at the running game that the script commands and the tour's sections share.

#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"

namespace bay {

/// True while the named object exists and is active in the hierarchy.
inline bool Shows(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  return o && o->ActiveInHierarchy();
}

inline SceneObject* MainCamera() { return SceneObject::FindWithTag("MainCamera"); }

/// Puts the main camera at a viewpoint, looking at its target; false without a main camera.
inline bool Look(const Viewpoint& view) {
  SceneObject* camera = MainCamera();
  if (!camera) return false;
  camera->transform.SetPosition(view.position);
  camera->transform.LookAt(view.target);
  return true;
}

}  // namespace bay
