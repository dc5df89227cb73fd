/*
 * Copies a pose down two hierarchies at once, driven by the source's children; target children
 * without a partner keep their pose.
 */
#include "runtime/utils/utils.h"

#include "platform/core/scene_object.h"

namespace bay {

void Utils::CopyTransforms(const Transform& source, Transform& target) {
  target.SetLocalPose(source.LocalPosition(), source.LocalRotation());
  target.SetLocalScale(source.LocalScale());
  for (int i = 0; i < source.ChildCount(); ++i) {
    Transform* from = source.Child(i);
    const std::string& name = from->Owner().name;
    Transform* to = i < target.ChildCount() ? target.Child(i) : nullptr;
    // The name search takes the first match. Without one, the source child and its whole subtree
    // are skipped.
    if (!to || to->Owner().name != name) {
      to = nullptr;
      for (Transform* c : target.Children())
        if (c->Owner().name == name) {
          to = c;
          break;
        }
    }
    if (to) CopyTransforms(*from, *to);
  }
}

}  // namespace bay
