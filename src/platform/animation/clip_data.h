#pragma once
/// Skeletons and keyframed clips as data: what content writes and the animator plays.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/math.h"

namespace bay {

struct AudioClipData;

struct BoneDef {
  std::string name;
  int parent = -1;  ///< Index of the parent bone, -1 for the root.
  Vec3 localPosition{0};
  Quat localRotation = kQuatIdentity;
};

/// The bones of a humanoid that rules, look-at and limb inverse kinematics address by role.
enum class HumanBone {
  Hips,
  Spine,
  Chest,
  UpperChest,
  Neck,
  Head,
  LeftEye,
  RightEye,
  Jaw,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  LeftToes,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  RightToes,
  Count
};

/// The role's own name ("LeftUpperArm"), also the bone name looked for when a skeleton maps no bone to it.
std::string_view HumanBoneName(HumanBone bone);

/// A bone hierarchy with its bind pose. Bone 0 is the root ("hips" on humanoids).
struct SkeletonDef {
  std::string name;
  std::vector<BoneDef> bones;
  /// Which bone plays which humanoid role; roles left out fall back to a bone named like the role.
  std::vector<std::pair<HumanBone, std::string>> human;
  int Find(std::string_view bone) const {
    for (size_t i = 0; i < bones.size(); ++i)
      if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
  }
};

template <class T>
struct TrackKey {
  float time = 0;
  T value{};
};

/// One bone's (or object path's) animated channels; empty channels keep the bind pose.
struct BoneTrack {
  std::string bone;
  std::vector<TrackKey<Vec3>> position;
  std::vector<TrackKey<Quat>> rotation;
  std::vector<TrackKey<Vec3>> scale;
};

/// A named float curve in a clip, read by animator parameters or UI animators.
struct FloatTrack {
  std::string path;      ///< Object path relative to the animator ("" for itself).
  std::string property;  ///< Property name, e.g. "alpha", "fill", "localScale.x".
  std::vector<TrackKey<float>> keys;
};

/// A call made when playback passes `time`; bound by name to a typed function on the animated object.
struct ClipEvent {
  float time = 0;
  std::string function;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
  std::shared_ptr<const AudioClipData> audioParameter;  ///< A sound the handler may play; none by default.
};

struct ClipData {
  std::string name;
  float length = 1;  ///< Seconds.
  bool loop = false;
  /// Root motion comes from the root bone's horizontal motion and yaw when set.
  bool rootMotion = false;
  /// Root motion also carries the root bone's height change (climbing), which the pose then leaves out.
  bool rootMotionVertical = false;
  /// Root motion also carries the root bone's yaw. A gait clears it: its hips twist about a fixed heading with every
  /// stride, which is pose; taken as turning, the body would swing each step and travel off to one side of its facing.
  bool rootMotionYaw = true;
  std::string rootBone;  ///< Bone carrying root motion; "" for the clip's first bone track.
  std::vector<BoneTrack> bones;
  std::vector<FloatTrack> floats;
  std::vector<ClipEvent> events;
};

}  // namespace bay
