#include "platform/render/physics_render_poses.h"

#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bay {

bool PhysicsRenderPoses::RenderMatrix(const Transform& transform, Mat4& world) const {
  // The nearest body above decides: a child of a body moves with it, a body inside another moves on its own.
  for (const SceneObject* o = &transform.Owner(); o; o = o->Parent()) {
    const Rigidbody* body = o->Get<Rigidbody>();
    if (!body) continue;
    if (!body->Interpolate() || !body->IsActiveAndEnabled()) return false;
    Pose pose = body->InterpolatedPose(Physics::InterpolationAlpha());
    const Transform& bt = o->transform;
    Mat4 drawn = Compose(pose.position, pose.rotation, bt.LossyScale());
    world = &bt == &transform ? drawn : drawn * bt.WorldToLocal() * transform.LocalToWorld();
    return true;
  }
  return false;
}

}  // namespace bay
