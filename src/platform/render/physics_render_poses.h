#pragma once
/// Draws interpolating bodies, and whatever hangs below them, at their pose between the last two physics steps, so
/// that nothing judders when the frame rate is not the physics rate. Install it with `Renderer::SetPoseProvider`.

#include "platform/render/renderer.h"

namespace bay {

class PhysicsRenderPoses : public RenderPoseProvider {
 public:
  bool RenderMatrix(const Transform& transform, Mat4& world) const override;
};

}  // namespace bay
