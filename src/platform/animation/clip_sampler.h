#pragma once
/// Reads keyframed channels of a clip at a time: linear positions, scales and floats, spherical rotations, and the
/// root's motion between two times.

#include <span>

#include "platform/animation/clip_data.h"

namespace bay {

/// Maps a playback time (s, any value) into the clip: looping clips wrap, others clamp to [0, length].
float ClipLocalTime(const ClipData& clip, float time);

Vec3 SampleKeys(std::span<const TrackKey<Vec3>> keys, float time, const Vec3& fallback);
Quat SampleKeys(std::span<const TrackKey<Quat>> keys, float time, const Quat& fallback);
float SampleKeys(std::span<const TrackKey<float>> keys, float time, float fallback);

/// The index of the track carrying root motion, or -1.
int RootTrackIndex(const ClipData& clip);

/// Yaw (degrees about up) of a rotation, measured from its forward axis.
float YawOf(const Quat& rotation);

/// Horizontal motion and yaw of the root between two playback times.
struct RootDelta {
  Vec3 position{0};  ///< In the heading the root had at the start time.
  float yaw = 0;     ///< Degrees about up.
};

/// Root motion of a clip from `from` to `to` (playback seconds, `to` >= `from`), counting every loop in between.
RootDelta ClipRootDelta(const ClipData& clip, float from, float to);

/// The root's sampled pose with its horizontal travel (and height, when `vertical`) taken out, and its yaw when
/// `yaw`, since root motion carries them.
void StripRootMotion(const BoneTrack& root, Vec3& position, Quat& rotation, bool vertical = false, bool yaw = true);

}  // namespace bay
