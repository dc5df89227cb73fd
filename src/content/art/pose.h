#pragma once
/// Forward kinematics and clip sampling on a SkeletonDef, for content that places parts on bones and for checks
/// on clips (foot contact, root travel). The animator has its own player; this one is small and exact.

#include <span>
#include <vector>

#include "platform/animation/clip_data.h"
#include "platform/math/math.h"

namespace bay {

/// Bone-local pose: one position and rotation per bone of the skeleton.
struct LocalPose {
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
};

struct BoneWorld {
  Vec3 position{0};
  Quat rotation = kQuatIdentity;
};

/// The skeleton's bind pose as a local pose.
LocalPose BindPose(const SkeletonDef& skeleton);
/// Model-space transforms of every bone; parents must come before children, as in every SkeletonDef we build.
std::vector<BoneWorld> WorldPose(const SkeletonDef& skeleton, const LocalPose& pose);
/// The clip's pose at `time` (seconds, clamped to the clip): linear positions, spherical rotations; bones without a
/// track keep the bind pose.
LocalPose SampleClip(const SkeletonDef& skeleton, const ClipData& clip, float time);

}  // namespace bay
