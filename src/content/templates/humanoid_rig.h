#pragma once
/// The humanoid's bones as objects: a "metarig" child holding one object per bone, named after it and placed at
/// its bind pose, so ragdoll bodies, damage colliders, seat skeletons and held props find a bone by path
/// ("metarig/hips/spine/chest"...). The animator drives these transforms; the skinned mesh reads them.

#include <array>
#include <string>
#include <string_view>

#include "content/art/humanoid.h"
#include "platform/core/scene_object.h"

namespace bay {

/// The bone objects of one figure, indexed like `humanoid::Bone`.
struct RigObjects {
  SceneObject* metarig = nullptr;
  std::array<SceneObject*, humanoid::kBoneCount> bones{};
};

/// Adds "metarig" and the bone tree under `root`; a template root gets template children.
RigObjects BuildRigObjects(SceneObject& root);
/// The rig of `BuildRigObjects` with a skinned mesh of the outfit on `root`, its bones bound in order.
RigObjects BuildSkinnedFigure(SceneObject& root, const humanoid::Outfit& outfit);
/// A bone's path below the figure's root, e.g. "metarig/hips/spine/chest" for the chest.
std::string BonePath(int bone);

struct LocalPose;

/// Sets the rig's bone objects to `pose` (bone-local, indexed like `humanoid::Bone`); a missing bone is skipped.
void PoseRig(const RigObjects& rig, const LocalPose& pose);
/// Sets the rig to the first moment of the humanoid clip named `clip`, as a seat's pose; an unknown clip leaves it
/// in the bind pose.
void PoseRigAtClipStart(const RigObjects& rig, std::string_view clip);

class HitEntity;

/// How much a hit on each part of a living body counts (melee always counts once).
struct BodyPartFactors {
  float head = 1;
  float torso = 1;  ///< Hips and chest.
  float limbs = 1;  ///< Arms and legs.
};

/// Gives the head, chest, hips, arms and legs of a living figure their damage colliders: query-only triggers on
/// their own layer, which bodies never meet and shots find, each handing its hits to `body`.
void AddBodyParts(const RigObjects& rig, HitEntity& body, const BodyPartFactors& factors);

/// Poses `holder`, a child of a right hand bone, so that what it holds sits in the grip: a gun's barrel (+z) runs
/// along the fingers and its top faces the back of the hand.
void PlaceInGrip(SceneObject& holder);

class RagdollWakeUper;

/// The animator a ragdoll `root` stands up with: off while the body lies loose, it plays the get-up from the back
/// or from the chest into the idle pose.
void AddGetUpAnimator(SceneObject& root);
/// The wake-up settings every humanoid ragdoll shares: the ground it stands on and the lengths of the two get-ups.
void SetUpWakeUper(RagdollWakeUper& wake);

}  // namespace bay
