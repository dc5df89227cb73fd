#pragma once
/// Turns a `SkeletonDef` into bone scene objects in the bind pose and finds them again by name or path.

#include <string_view>
#include <vector>

#include "platform/animation/clip_data.h"
#include "platform/core/ref.h"

namespace bay {

class SceneObject;
class Transform;

/// The bone objects made for one skeleton, in the def's order. Bones are held by reference, so they stay found
/// after the hips are re-parented elsewhere.
struct Skeleton {
  std::vector<Ref<SceneObject>> bones;
  Transform* Bone(int index) const;
  /// The bone of that name, or nullptr.
  Transform* Find(std::string_view name) const;
};

/// Makes one child object per bone under `parent` (a root bone hangs on `parent`), named as in the def and posed
/// in its bind pose. Bones whose parent index is invalid or not earlier in the list hang on `parent` too.
Skeleton BuildSkeleton(const SkeletonDef& def, SceneObject& parent);

/// Finds a bone under `root`: a path with '/' is followed from `root`, a plain name is searched at any depth.
Transform* FindBone(const Transform& root, std::string_view nameOrPath);

}  // namespace bay
