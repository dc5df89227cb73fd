#pragma once
/// The drawing camera of a view camera object, made there if the object has none yet.

#include "platform/render/camera.h"

namespace bay {

class SceneObject;

class ViewLens {
 public:
  static Camera& Of(SceneObject& camera);
};

}  // namespace bay
