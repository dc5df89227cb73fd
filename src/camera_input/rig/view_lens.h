#pragma once
/// The few lens settings the camera code changes on the view camera: field of view, projection and near plane.
/// Kept behind these calls so the rig speaks to the drawing camera in one place.

#include "platform/core/component.h"

namespace bay {

class SceneObject;

/// The lens of a view camera object.
class ViewLens : public Component {
 public:
  float fieldOfView = 60;       ///< Vertical (degrees).
  bool orthographic = false;
  float orthographicSize = 5;   ///< Half the view height (m).
  float nearClip = 0.3f;        ///< (m)

  static ViewLens& Of(SceneObject& camera);
};

}  // namespace bay
