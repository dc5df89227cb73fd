/*
 * Resolves a scene object to its Camera component through GetOrAdd.
 */
#include "camera_input/rig/view_lens.h"

#include "platform/core/scene_object.h"

namespace bay {

Camera& ViewLens::Of(SceneObject& camera) { return camera.GetOrAdd<Camera>(); }

}  // namespace bay
