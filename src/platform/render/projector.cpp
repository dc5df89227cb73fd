/*
 * Builds the matrix that takes world positions into a projector's clip space.
 */
#include "platform/render/projector.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"

namespace bay {

Mat4 Projector::ViewProjection() const {
  const Transform& t = GetTransform();
  // Uses position and rotation only, so the object's scale does not resize the projection.
  Mat4 view = glm::inverse(glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()));
  // Far is pushed beyond near to avoid an empty depth range.
  float n = std::max(nearClip, 0.001f), f = std::max(farClip, n + 0.001f);
  float a = aspect > 0 ? aspect : 1.0f;
  Mat4 projection = orthographic ? glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                                   orthographicSize, n, f)
                                 : glm::perspectiveLH_NO(Clamp(fieldOfView, 0.1f, 170.0f) * kDeg2Rad, a, n, f);
  return projection * view;
}

}  // namespace bay
