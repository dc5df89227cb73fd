#pragma once
/// Inverse kinematics on bone transforms: a two-bone limb reaching a point, and a spine-to-eyes look-at.
/// Both refuse non-finite input and leave the pose alone where the answer is undefined.

#include "platform/math/math.h"

namespace bay {

class Transform;

/// Bends `upper` and `lower` so that `end` reaches `target` as closely as the limb's lengths allow. The limb bends
/// on the side it bends now, turned towards the direction `pole` by `poleWeight` (0 to 1), and fully towards it
/// when straight. Returns false when it changed nothing (a target at the limb's root, a bone of zero length, or
/// non-finite input).
bool SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const Vec3& target, const Vec3& pole,
                    float poleWeight = 0);

/// Rotation turning direction `from` into `to`, exact for small angles; identity for a zero vector.
Quat ShortestArc(const Vec3& from, const Vec3& to);

/// Turns a chain of bones (spine first, head last) so that the head looks towards `target`: the look turns by
/// `weight` of the way, at most `maxDegrees`, and each bone takes `share[i]` of the turn that remains.
/// `forwardOf` is the head's looking direction in the head's own space.
struct LookAtChain {
  Transform* bones[4] = {};
  float share[4] = {};
  int count = 0;
};
void ApplyLookAt(const LookAtChain& chain, const Transform& head, const Vec3& forwardOf, const Vec3& target,
                 float weight, float maxDegrees);

}  // namespace bay
