/*
 * Turns a skeleton and a clip into bone transforms. SampleClip starts from BindPose and overwrites
 * the entries of each tracked bone with values that SampleKeys interpolates; WorldPose chains such
 * a local pose from parent to child. The pose arrays run parallel to the skeleton's bones, so a
 * pose only fits the skeleton it was built for.
 */
#include "content/art/pose.h"

#include <algorithm>

namespace bay {
namespace {

template <class T, class Mix>
T SampleKeys(const std::vector<TrackKey<T>>& keys, float t, const T& fallback, Mix mix) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The early returns leave t strictly inside the key range, so a later key exists and has a
  // predecessor. With keys at 0, 1 and 3 and t = 1.5, a is at 1, b at 3 and the factor is 0.25.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const TrackKey<T>& k) { return v < k.time; });
  const TrackKey<T>& b = *it;
  const TrackKey<T>& a = *(it - 1);
  float span = b.time - a.time;
  return mix(a.value, b.value, span > 0 ? (t - a.time) / span : 0.0f);
}

}  // namespace

LocalPose BindPose(const SkeletonDef& skeleton) {
  LocalPose pose;
  for (const BoneDef& b : skeleton.bones) {
    pose.positions.push_back(b.localPosition);
    pose.rotations.push_back(b.localRotation);
  }
  return pose;
}

std::vector<BoneWorld> WorldPose(const SkeletonDef& skeleton, const LocalPose& pose) {
  std::vector<BoneWorld> world(skeleton.bones.size());
  for (size_t i = 0; i < skeleton.bones.size(); ++i) {
    int parent = skeleton.bones[i].parent;
    // A parent at or after i has no world transform yet, so such a bone is treated as a root.
    if (parent < 0 || static_cast<size_t>(parent) >= i) {
      world[i] = {pose.positions[i], pose.rotations[i]};
      continue;
    }
    const BoneWorld& p = world[static_cast<size_t>(parent)];
    world[i].position = p.position + p.rotation * pose.positions[i];
    world[i].rotation = NormalizeQuat(p.rotation * pose.rotations[i]);
  }
  return world;
}

LocalPose SampleClip(const SkeletonDef& skeleton, const ClipData& clip, float time) {
  LocalPose pose = BindPose(skeleton);
  float t = Clamp(time, 0.0f, clip.length);
  for (const BoneTrack& track : clip.bones) {
    int bone = skeleton.Find(track.bone);
    if (bone < 0) continue;
    size_t b = static_cast<size_t>(bone);
    pose.positions[b] = SampleKeys(track.position, t, pose.positions[b],
                                   [](const Vec3& x, const Vec3& y, float u) { return x + (y - x) * u; });
    pose.rotations[b] = SampleKeys(track.rotation, t, pose.rotations[b],
                                   [](const Quat& x, const Quat& y, float u) { return Slerp(x, y, u); });
  }
  return pose;
}

}  // namespace bay
