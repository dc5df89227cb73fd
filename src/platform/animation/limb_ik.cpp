/*
 * Poses limbs and look-at chains by rotating bones in world space, with ShortestArc as the shared
 * building block. SolveTwoBoneIK picks the side to bend to, places the middle joint by the law of
 * cosines, then aims the upper bone at that joint and the lower bone at the target. ApplyLookAt
 * fixes a goal direction first and lets the bones close the gap one after another. Both re-read
 * world transforms after a rotation, so the bones must be parented in chain order.
 */
#include "platform/animation/limb_ik.h"

#include <algorithm>

#include "platform/core/transform.h"

namespace bay {

namespace {
constexpr float kMinLength = 1e-5f;    ///< Bones or distances shorter than this (m) leave the limb alone.
constexpr float kReachMargin = 1e-4f;  ///< Keeps the solved limb off exactly straight or folded (fraction).

Vec3 AnyPerpendicular(const Vec3& d) {
  // `d` must be of unit length. Near vertical the up axis is almost parallel to it and the cross
  // product would vanish, so the right axis is used instead.
  Vec3 p = Cross(d, std::fabs(d.y) < 0.9f ? kVec3Up : kVec3Right);
  return Normalize(p);
}
}  // namespace

Quat ShortestArc(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalize(from), b = Normalize(to);
  if (a == kVec3Zero || b == kVec3Zero) return kQuatIdentity;
  float d = Dot(a, b);
  // For opposite directions both the cross product and 1 + d approach zero, so a half turn about
  // any perpendicular axis is taken.
  if (d < -0.999999f) return glm::angleAxis(kPi, AnyPerpendicular(a));
  Vec3 c = Cross(a, b);
  // Normalising (1 + cos, sin * axis) gives the half-angle quaternion without an acos. At 90
  // degrees it is (1, axis) / sqrt 2, which is a half angle of 45.
  return NormalizeQuat(Quat(1 + d, c.x, c.y, c.z));
}

bool SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const Vec3& target, const Vec3& pole,
                    float poleWeight) {
  if (!IsFinite(target) || !IsFinite(pole)) return false;
  Vec3 a = upper.Position(), b = lower.Position(), c = end.Position();
  float lab = Distance(a, b), lbc = Distance(b, c);
  Vec3 toTarget = target - a;
  float reach = Length(toTarget);
  if (lab < kMinLength || lbc < kMinLength || !(reach > kMinLength)) return false;
  Vec3 d = toTarget / reach;
  float margin = kReachMargin * (lab + lbc);
  // Limits the distance to what the bones can span. Lengths 0.4 and 0.3 allow about 0.1 to 0.7, so
  // a target 1 m away is solved at just under 0.7 in the same direction.
  float lat = Clamp(reach, std::fabs(lab - lbc) + margin, lab + lbc - margin);

  // The knee or elbow keeps the side it is on now; a straight limb bends towards the pole.
  Vec3 u = Normalize(ProjectOnPlane(b - a, d));
  // The middle joint lying less than 0.0001 m off the line from root to end counts as straight,
  // because its side would then be rounding noise.
  if (Length(ProjectOnPlane(b - a, Normalize(c - a))) < kMinLength * 10) u = Normalize(ProjectOnPlane(pole, d));
  if (u == kVec3Zero) u = Normalize(ProjectOnPlane(b - a, d));
  Vec3 towardsPole = Normalize(ProjectOnPlane(pole, d));
  if (poleWeight > 0 && towardsPole != kVec3Zero) {
    Vec3 mixed = Normalize(u + (towardsPole - u) * Clamp01(poleWeight));
    // Opposite directions mixed half and half cancel to zero; the pole's side is then taken
    // outright.
    u = mixed != kVec3Zero ? mixed : towardsPole;
  }
  if (u == kVec3Zero) u = AnyPerpendicular(d);

  // Lengths 0.4 and 0.3 with distance 0.5 give cosA = 0.32 / 0.4 = 0.8 and sinA = 0.6, so the
  // joint sits 0.32 along the line and 0.24 to the side.
  float cosA = Clamp((lab * lab + lat * lat - lbc * lbc) / (2 * lab * lat), -1.0f, 1.0f);
  float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
  Vec3 knee = a + lab * (cosA * d + sinA * u);

  upper.SetRotation(NormalizeQuat(ShortestArc(b - a, knee - a) * upper.Rotation()));
  // Read again because turning the upper bone has moved the joints below it.
  Vec3 b1 = lower.Position(), c1 = end.Position();
  lower.SetRotation(NormalizeQuat(ShortestArc(c1 - b1, (a + d * reach) - b1) * lower.Rotation()));
  return true;
}

void ApplyLookAt(const LookAtChain& chain, const Transform& head, const Vec3& forwardOf, const Vec3& target,
                 float weight, float maxDegrees) {
  if (!IsFinite(target) || !std::isfinite(weight) || !std::isfinite(maxDegrees)) return;
  Vec3 looking = Normalize(head.Rotation() * forwardOf);
  Vec3 wanted = Normalize(target - head.Position());
  if (wanted == kVec3Zero || looking == kVec3Zero) return;
  float angle = Angle(looking, wanted);
  // An angle of 80 with weight 0.5 and a limit of 30 gives min(40, 30) = 30, so the goal lies 30 /
  // 80 of the way to the target.
  float turn = std::min(angle * Clamp01(weight), std::max(0.0f, maxDegrees));
  if (!(angle > 0) || !(turn > 0)) return;
  Vec3 goal = Normalize(Slerp(kQuatIdentity, ShortestArc(looking, wanted), turn / angle) * looking);
  for (int i = 0; i < chain.count; ++i) {
    Transform* bone = chain.bones[i];
    if (!bone || !(chain.share[i] > 0)) continue;
    // Measured afresh for each bone, since the bones before it have already turned the head. With
    // 40 degrees to go, shares of 0.5, 0.5 and 1 turn 20, 10 and 10; a last share below 1 leaves a
    // remainder.
    Vec3 now = Normalize(head.Rotation() * forwardOf);
    Quat step = Slerp(kQuatIdentity, ShortestArc(now, goal), Clamp01(chain.share[i]));
    bone->SetRotation(NormalizeQuat(step * bone->Rotation()));
  }
}

}  // namespace bay
