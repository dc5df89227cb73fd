/*
 * Builds a figure's bones as scene objects and hangs a skinned mesh, damage colliders and a get-up
 * animator on the figure. BuildRigObjects comes first: the posing, skinning and damage functions
 * work through the RigObjects it returns, indexed like the skeleton's bones. AddGetUpAnimator and
 * SetUpWakeUper belong together, since one plays the get-up clips whose lengths the other hands to
 * the wake-up component.
 */
#include "content/templates/humanoid_rig.h"

#include <algorithm>

#include "content/art/clips.h"
#include "content/art/pose.h"
#include "content/layers.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "player/ragdoll/ragdoll_wake_uper.h"
#include "population/npc/body_part_damage_reciever.h"

namespace bay {

RigObjects BuildRigObjects(SceneObject& root) {
  const SkeletonDef& sk = humanoid::Skeleton();
  auto create = [&](std::string name, SceneObject* parent) -> SceneObject& {
    return root.IsTemplate() ? SceneObject::CreateTemplate(std::move(name), parent)
                             : SceneObject::Create(std::move(name), parent);
  };
  RigObjects rig;
  rig.metarig = &create("metarig", &root);
  for (size_t i = 0; i < sk.bones.size(); ++i) {
    const BoneDef& b = sk.bones[i];
    // Parents must precede their children in the skeleton's list, because a bone finds its
    // parent's object in the slots filled so far. A negative parent index hangs the bone from
    // metarig.
    SceneObject* parent = b.parent < 0 ? rig.metarig : rig.bones[static_cast<size_t>(b.parent)];
    SceneObject& bone = create(b.name, parent);
    bone.transform.SetLocalPose(b.localPosition, b.localRotation);
    // The layer is copied once, so the root's must be set before the rig is built.
    bone.layer = root.layer;
    rig.bones[i] = &bone;
  }
  return rig;
}

void PoseRig(const RigObjects& rig, const LocalPose& pose) {
  // The shortest list ends the loop, so a pose with fewer bones leaves the remaining ones as they
  // were.
  for (size_t i = 0; i < rig.bones.size() && i < pose.positions.size() && i < pose.rotations.size(); ++i)
    if (SceneObject* bone = rig.bones[i]) bone->transform.SetLocalPose(pose.positions[i], pose.rotations[i]);
}

void PoseRigAtClipStart(const RigObjects& rig, std::string_view clip) {
  if (const ClipData* found = FindHumanoidClip(clip)) PoseRig(rig, SampleClip(humanoid::Skeleton(), *found, 0));
}

RigObjects BuildSkinnedFigure(SceneObject& root, const humanoid::Outfit& outfit) {
  RigObjects rig = BuildRigObjects(root);
  SkinnedMeshRenderer& skin = root.Add<SkinnedMeshRenderer>();
  skin.mesh = Mesh::Create(humanoid::BuildFigure(outfit));
  skin.SetMaterial(Material::Create(Vec4(1), outfit.name));
  for (SceneObject* bone : rig.bones) skin.bones.push_back(bone);
  skin.bindPoses = humanoid::InverseBindMatrices();
  return rig;
}

std::string BonePath(int bone) {
  const SkeletonDef& sk = humanoid::Skeleton();
  if (bone < 0 || static_cast<size_t>(bone) >= sk.bones.size()) return {};
  std::string path;
  // Climbs to the top bone, putting each name in front: chest, then spine/chest, then
  // hips/spine/chest.
  for (int b = bone; b >= 0; b = sk.bones[static_cast<size_t>(b)].parent)
    path = sk.bones[static_cast<size_t>(b)].name + (path.empty() ? "" : "/" + path);
  return "metarig/" + path;
}

namespace {
constexpr float kHeadRadius = 0.12f;  ///< m.
constexpr float kArmRadius = 0.07f;   ///< m.
constexpr float kLegRadius = 0.09f;   ///< m.
constexpr Vec3 kChestSize{0.36f, 0.34f, 0.22f};
constexpr Vec3 kHipsSize{0.34f, 0.24f, 0.22f};

// The part is a child object, so it can lie on the hit-proxy layer while the bone keeps its own.
// The caller must still set MainCollider and make it a trigger.
BodyPartDamageReciever& Part(SceneObject& bone, HitEntity& body, float factor) {
  SceneObject& o =
      bone.IsTemplate() ? SceneObject::CreateTemplate("DamagePart", &bone) : SceneObject::Create("DamagePart", &bone);
  o.layer = layers::kHitProxy;
  auto& part = o.Add<BodyPartDamageReciever>();
  part.RerouteEntity = &body;
  part.DamageCounter = factor;
  return part;
}

/// A limb part: a capsule running `length` down the bone's local -y, as the limbs hang in the bind pose.
void Limb(SceneObject& bone, HitEntity& body, float factor, float length, float radius) {
  BodyPartDamageReciever& part = Part(bone, body, factor);
  // The centre lies half the length down, so the capsule starts at the joint. Its height is held
  // to at least twice the radius, 0.14 m for an arm.
  part.MainCollider =
      &part.Owner().Add<CapsuleCollider>(radius, std::max(length, 2 * radius), Vec3(0, -length * 0.5f, 0));
  part.MainCollider->SetTrigger(true);
}
}  // namespace

void AddBodyParts(const RigObjects& rig, HitEntity& body, const BodyPartFactors& factors) {
  using namespace humanoid;
  // The bones used here must exist, as their pointers are not checked. The head's sphere reaches
  // from 0.02 m below its joint to 0.22 m above.
  BodyPartDamageReciever& head = Part(*rig.bones[kHead], body, factors.head);
  head.MainCollider = &head.Owner().Add<SphereCollider>(kHeadRadius, Vec3(0, 0.1f, 0));
  BodyPartDamageReciever& chest = Part(*rig.bones[kChest], body, factors.torso);
  chest.MainCollider = &chest.Owner().Add<BoxCollider>(kChestSize, Vec3(0, 0.12f, 0));
  BodyPartDamageReciever& hips = Part(*rig.bones[kHips], body, factors.torso);
  hips.MainCollider = &hips.Owner().Add<BoxCollider>(kHipsSize);
  for (BodyPartDamageReciever* p : {&head, &chest, &hips}) p->MainCollider->SetTrigger(true);
  Limb(*rig.bones[kUpperArmL], body, factors.limbs, kUpperArmLength, kArmRadius);
  Limb(*rig.bones[kUpperArmR], body, factors.limbs, kUpperArmLength, kArmRadius);
  Limb(*rig.bones[kForearmL], body, factors.limbs, kForearmLength, kArmRadius);
  Limb(*rig.bones[kForearmR], body, factors.limbs, kForearmLength, kArmRadius);
  Limb(*rig.bones[kThighL], body, factors.limbs, kThighLength, kLegRadius);
  Limb(*rig.bones[kThighR], body, factors.limbs, kThighLength, kLegRadius);
  // Feet get no part of their own; the shin's capsule is lengthened by the ankle height instead.
  Limb(*rig.bones[kShinL], body, factors.limbs, kShinLength + kAnkleHeight, kArmRadius);
  Limb(*rig.bones[kShinR], body, factors.limbs, kShinLength + kAnkleHeight, kArmRadius);
}

void PlaceInGrip(SceneObject& holder) {
  constexpr float kGripDrop = 0.07f;  // the grip sits this far down the hand from the wrist (m)
  holder.transform.SetLocalPosition({0, -kGripDrop, 0.02f});
  // A quarter turn about x takes the holder's +z to the hand's -y and its +y to the hand's +z.
  holder.transform.SetLocalRotation(QuatFromEuler({90, 0, 0}));
}

void AddGetUpAnimator(SceneObject& root) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "GetUp";
  controller->Bool("GetUpFromBack").Bool("GetUpFromChest");
  AnimatorLayer& base = controller->Layer("Base");
  base.State("Lie", std::shared_ptr<const ClipData>());
  base.State("GetUpFromBack", SharedHumanoidClip("GetUpFromBack"));
  base.State("GetUpFromChest", SharedHumanoidClip("GetUpFromChest"));
  base.State("Stand", SharedHumanoidClip("Idle"));
  // Lie has no clip to blend from, so a get-up cuts in at once. Standing waits for the clip's end
  // and blends over 0.1 s; no transition leads back to Lie.
  base.Transition("Lie", "GetUpFromBack").If("GetUpFromBack").FixedDuration(0);
  base.Transition("Lie", "GetUpFromChest").If("GetUpFromChest").FixedDuration(0);
  base.Transition("GetUpFromBack", "Stand").ExitTime(1).FixedDuration(0.1f);
  base.Transition("GetUpFromChest", "Stand").ExitTime(1).FixedDuration(0.1f);
  Animator& animator = root.Add<Animator>();
  animator.avatar = humanoid::SharedSkeleton();
  animator.SetController(controller);
  // Physics poses a lying ragdoll; the animator runs only while it gets up.
  animator.SetEnabled(false);
}

void SetUpWakeUper(RagdollWakeUper& wake) {
  wake.RayLayerMask = static_cast<int32_t>(layers::kGroundMask);
  // Both clips must exist, as the lookups are dereferenced directly. AddGetUpAnimator plays them
  // by the same names, so change both places together.
  wake.WakeUpFromBackAnimationLength = FindHumanoidClip("GetUpFromBack")->length;
  wake.WakeUpFromChestAnimLength = FindHumanoidClip("GetUpFromChest")->length;
}

}  // namespace bay
