/*
 * Evaluates keyframe tracks at a given time and turns the root bone's track into travel between
 * two times. The SampleKeys overloads share one search-and-blend template, Sample, and differ in
 * how two neighbouring values are mixed. ClipRootDelta cuts a time range at the loop boundaries,
 * measures the pieces with Segment and chains them with Append. StripRootMotion is the counterpart
 * for a sampled pose: given the clip's own vertical and yaw settings, it takes out the channels
 * that ClipRootDelta reports, so motion is neither lost nor applied twice. Keys must be sorted by
 * time, since the lookup is a binary search.
 */
#include "platform/animation/clip_sampler.h"

#include <algorithm>

namespace bay {

namespace {

template <class T>
size_t UpperKey(std::span<const TrackKey<T>> keys, float time) {
  // Finds the first key later than `time`, so a key exactly at `time` becomes the lower neighbour.
  // Of several keys sharing that time, the last one wins.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const TrackKey<T>& k) { return t < k.time; });
  return static_cast<size_t>(it - keys.begin());
}

template <class T, class Mix>
T Sample(std::span<const TrackKey<T>> keys, float time, const T& fallback, Mix mix) {
  if (keys.empty()) return fallback;
  if (keys.size() == 1 || time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The returns above leave a time strictly between the first and last key, so both `hi - 1` and
  // `hi` are valid indices.
  size_t hi = UpperKey(keys, time);
  const TrackKey<T>& a = keys[hi - 1];
  const TrackKey<T>& b = keys[hi];
  float span = b.time - a.time;
  // With keys at 1 and 3, time 1.5 gives 0.5 / 2 = 0.25.
  float t = span > 0 ? (time - a.time) / span : 1.0f;
  return mix(a.value, b.value, t);
}

struct RootSample {
  Vec3 position;
  float yaw;
};

RootSample SampleRoot(const BoneTrack& track, float localTime) {
  Vec3 p = SampleKeys(track.position, localTime, Vec3(0));
  Quat q = SampleKeys(track.rotation, localTime, kQuatIdentity);
  return {p, YawOf(q)};
}

/// Motion within one pass over the clip, `from` <= `to`, both inside [0, length]. With `yaw`, the pose shown keeps
/// the heading of the clip's first frame, so the travel is turned into that frame; without, the clip's own frame is
/// the heading throughout and the travel stays in it.
RootDelta Segment(const BoneTrack& track, float startYaw, float from, float to, bool vertical, bool yaw) {
  RootSample a = SampleRoot(track, from);
  RootSample b = SampleRoot(track, to);
  Vec3 d = b.position - a.position;
  if (!vertical) d.y = 0;
  if (!yaw) return {d, 0};
  // Example: the clip starts at yaw 0, the root faces 90 at `from` and moves along +x. Turning the
  // travel by -90 makes it +z, which is forward in the first frame's heading.
  return {AngleAxis(-DeltaAngle(startYaw, a.yaw), kVec3Up) * d, DeltaAngle(a.yaw, b.yaw)};
}

void Append(RootDelta& total, const RootDelta& next) {
  // `next` is expressed in its own starting heading, so it is turned by the yaw gathered so far.
  // The yaw must be added afterwards, or the piece would be turned by its own rotation as well.
  total.position += AngleAxis(total.yaw, kVec3Up) * next.position;
  total.yaw += next.yaw;
}

}  // namespace

float ClipLocalTime(const ClipData& clip, float time) {
  if (clip.length <= 0 || !std::isfinite(time)) return 0;
  if (clip.loop) return Repeat(time, clip.length);
  return Clamp(time, 0.0f, clip.length);
}

Vec3 SampleKeys(std::span<const TrackKey<Vec3>> keys, float time, const Vec3& fallback) {
  return Sample(keys, time, fallback, [](const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; });
}

Quat SampleKeys(std::span<const TrackKey<Quat>> keys, float time, const Quat& fallback) {
  return Sample(keys, time, fallback, [](const Quat& a, const Quat& b, float t) { return Slerp(a, b, t); });
}

float SampleKeys(std::span<const TrackKey<float>> keys, float time, float fallback) {
  return Sample(keys, time, fallback, [](float a, float b, float t) { return a + (b - a) * t; });
}

int RootTrackIndex(const ClipData& clip) {
  if (clip.bones.empty()) return -1;
  // With no root bone named, the first track serves; a name that matches no track gives -1, which
  // ClipRootDelta treats as no motion.
  if (clip.rootBone.empty()) return 0;
  for (size_t i = 0; i < clip.bones.size(); ++i)
    if (clip.bones[i].bone == clip.rootBone) return static_cast<int>(i);
  return -1;
}

float YawOf(const Quat& rotation) {
  Vec3 f = rotation * kVec3Forward;
  // A forward axis pointing almost straight up or down has no usable heading, and atan2 would
  // return noise.
  if (f.x * f.x + f.z * f.z < 1e-12f) return 0;
  return std::atan2(f.x, f.z) * kRad2Deg;
}

RootDelta ClipRootDelta(const ClipData& clip, float from, float to) {
  RootDelta total;
  int root = RootTrackIndex(clip);
  // Written as `!(to > from)` so that a NaN time also yields the zero delta.
  if (!clip.rootMotion || root < 0 || clip.length <= 0 || !(to > from)) return total;
  const BoneTrack& track = clip.bones[root];
  float startYaw = SampleRoot(track, 0).yaw;
  bool vertical = clip.rootMotionVertical, yaw = clip.rootMotionYaw;
  if (!clip.loop) {
    return Segment(track, startYaw, Clamp(from, 0.0f, clip.length), Clamp(to, 0.0f, clip.length), vertical, yaw);
  }
  // Example with length 2, from 1.5, to 5: the loops are 0 and 2, a = 1.5 and b = 1. The pieces
  // are 1.5 to 2, one whole pass and 0 to 1, 3.5 s in all. Sampling straight across a wrap would
  // count the jump back to the first key as travel.
  double startLoop = std::floor(from / clip.length);
  double endLoop = std::floor(to / clip.length);
  float a = static_cast<float>(from - startLoop * clip.length);
  float b = static_cast<float>(to - endLoop * clip.length);
  if (startLoop == endLoop) return Segment(track, startYaw, a, b, vertical, yaw);
  Append(total, Segment(track, startYaw, a, clip.length, vertical, yaw));
  // A whole pass moves the same in its own heading, so it is measured once; Append turns it to the
  // heading reached.
  RootDelta whole = Segment(track, startYaw, 0, clip.length, vertical, yaw);
  for (double loop = startLoop + 1; loop < endLoop; loop += 1) Append(total, whole);
  Append(total, Segment(track, startYaw, 0, b, vertical, yaw));
  return total;
}

void StripRootMotion(const BoneTrack& root, Vec3& position, Quat& rotation, bool vertical, bool yaw) {
  // The current position is the fallback, so a track without position keys leaves the position as
  // it is.
  Vec3 start = SampleKeys(root.position, 0, position);
  position.x = start.x;
  position.z = start.z;
  if (vertical) position.y = start.y;
  if (!yaw) return;
  float startYaw = YawOf(SampleKeys(root.rotation, 0, rotation));
  // Turning about up takes out the heading alone and keeps pitch and roll: with a start yaw of 10
  // and a current yaw of 40, the pose is turned by -30.
  rotation = AngleAxis(-DeltaAngle(startYaw, YawOf(rotation)), kVec3Up) * rotation;
}

}  // namespace bay
