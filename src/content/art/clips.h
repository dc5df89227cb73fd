#pragma once
/// A compact way to write keyframed clips for the humanoid rig, and the figure's clip library.
/// (The clip makers are in clips.cpp, the library's clips in clip_library.cpp.)
///
/// Poses are joint angles: for each bone, Euler degrees (x, then y, then z as the maths header defines them) from
/// the bind pose, where every bone hangs or stands straight. Signs on this rig: thigh x < 0 swings the leg forward,
/// shin x > 0 bends the knee, foot x > 0 points the toe down, upper_arm x < 0 raises the arm forward, upper_arm z
/// lifts it sideways (> 0 on the right, < 0 on the left), forearm x < 0 bends the elbow, spine/chest/neck x > 0 bend
/// forward, y > 0 turns to the figure's right. Locomotion is generated instead: a gait puts each foot's contact
/// point still on the ground and solves the legs, so the feet never slide against the root's travel.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/animation/clip_data.h"
#include "platform/math/math.h"

namespace bay {

struct JointAngles {
  int bone = 0;
  Vec3 degrees{0};
};

/// One key of a pose clip. Bones not listed are at their bind rotation in this key.
struct PoseKey {
  float time = 0;
  std::vector<JointAngles> joints;
  Vec3 root{0};  ///< Hips offset from the bind position (m), on top of the clip's steady travel.
};

struct PoseClipSpec {
  std::string name;
  float length = 1;       ///< Seconds.
  bool loop = false;      ///< A loop's keys wrap: do not repeat the first key at `length`.
  Vec3 velocity{0};       ///< Steady root travel (m/s), written into the hips track; sets root motion when not zero.
  float sampleRate = 30;  ///< Keys per second written to the clip; motion between pose keys is a smooth spline.
  /// Played standing on the ground: where the keys' hips would push a sole under it, the hips rise instead.
  bool grounded = false;
};

/// Writes a clip from a few pose keys.
ClipData PoseClip(const PoseClipSpec& spec, std::span<const PoseKey> keys);

/// A locomotion cycle.
struct GaitSpec {
  std::string name;
  float speed = 1.5f;       ///< Root speed (m/s).
  float cycle = 1.0f;       ///< One stride, two steps (s).
  float stance = 0.6f;      ///< Share of the cycle each foot is on the ground.
  Vec2 direction{0, 1};     ///< Travel in the figure's frame (x right, y forward); the figure keeps facing +z.
  float hipDrop = 0.03f;    ///< Hips below standing height (m).
  float bob = 0.02f;        ///< Up-and-down amplitude of the hips (m).
  float lift = 0.1f;        ///< Swing foot clearance (m).
  float liftPeak = 0.5f;    ///< Share of the swing at which the foot is highest (< 0.5 kicks the heel up early).
  float lean = 4;           ///< Forward lean of the upper body (degrees).
  float armSwing = 18;      ///< Shoulder swing amplitude (degrees).
  float elbow = 15;         ///< Resting elbow bend (degrees).
  float pelvisTwist = 5;    ///< Pelvis yaw amplitude (degrees).
  float heelStrike = 12;    ///< Toe-up angle at heel contact (degrees).
  float toeOff = 28;        ///< Toe-down angle at lift-off (degrees).
  float heelShare = 0.12f;  ///< Share of stance rolling on the heel.
  float toeShare = 0.3f;    ///< Share of stance rolling on the ball of the foot.
  float footBias = -0.04f;  ///< Planted ankle against the hips at mid-stance (m, < 0 behind): balances the reach.
  float sampleRate = 60;
};

/// The contact point a gait keeps still in each part of a foot's stance.
enum class FootContact { Swing, Heel, Flat, Ball };
/// Which contact a foot (0 left, 1 right) has at `time` in the gait.
FootContact GaitContact(const GaitSpec& gait, int foot, float time);

ClipData GaitClip(const GaitSpec& gait);

/// The gaits of the library, by clip name, for checks and tuning.
std::span<const GaitSpec> HumanoidGaits();
/// Every humanoid clip, built once: locomotion, jumps, combat, swimming, climbing, sitting, getting up, flying.
const std::vector<ClipData>& HumanoidClips();
/// Builds a fresh copy of the library (what `HumanoidClips` does once).
std::vector<ClipData> BuildHumanoidClips();
const ClipData* FindHumanoidClip(std::string_view name);
/// The library's clip named `name`, shared without copying (the library lives for the whole process); none when there
/// is no such clip.
std::shared_ptr<const ClipData> SharedHumanoidClip(std::string_view name);

}  // namespace bay
