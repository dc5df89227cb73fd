/*
 * Creates scene objects for a skeleton definition and looks bones up by index, name or path.
 * BuildSkeleton fills the reference list in definition order, so an index into the definition is
 * also an index for Skeleton::Bone. FindBone works on the live hierarchy instead and needs no
 * Skeleton.
 */
#include "platform/animation/skeleton.h"

#include <array>

#include "platform/core/scene_object.h"

namespace bay {

namespace {
// Indexed by the HumanBone value, so the order must match the enum's. A name left out at the end
// would compile as an empty string.
constexpr std::array<std::string_view, static_cast<size_t>(HumanBone::Count)> kHumanBoneNames = {
    "Hips",          "Spine",         "Chest",        "UpperChest",   "Neck",         "Head",     "LeftEye",
    "RightEye",      "Jaw",           "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightShoulder",
    "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "LeftToes",
    "RightUpperLeg", "RightLowerLeg", "RightFoot",    "RightToes"};
}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
  auto i = static_cast<size_t>(bone);
  // A negative value turns into a huge index in the cast, so it also ends up as "None".
  return i < kHumanBoneNames.size() ? kHumanBoneNames[i] : std::string_view("None");
}

Transform* Skeleton::Bone(int index) const {
  if (index < 0 || index >= static_cast<int>(bones.size())) return nullptr;
  // The reference can come back null, so a valid index may still give nullptr.
  SceneObject* o = bones[index].Get();
  return o ? &o->transform : nullptr;
}

Transform* Skeleton::Find(std::string_view name) const {
  // Searches in definition order, so the first of several bones with the same name is returned.
  for (const auto& bone : bones)
    if (SceneObject* o = bone.Get(); o && o->name == name) return &o->transform;
  return nullptr;
}

Skeleton BuildSkeleton(const SkeletonDef& def, SceneObject& parent) {
  Skeleton skeleton;
  skeleton.bones.reserve(def.bones.size());
  for (size_t i = 0; i < def.bones.size(); ++i) {
    const BoneDef& bone = def.bones[i];
    SceneObject* up = &parent;
    // A parent must come earlier in the list because its object has to exist already. Bone 2
    // naming parent 5 therefore hangs on `parent`.
    if (bone.parent >= 0 && bone.parent < static_cast<int>(i)) up = skeleton.bones[bone.parent].Get();
    SceneObject& o =
        parent.IsTemplate() ? SceneObject::CreateTemplate(bone.name, up) : SceneObject::Create(bone.name, up);
    o.layer = parent.layer;
    o.transform.SetLocalPose(bone.localPosition, bone.localRotation);
    skeleton.bones.emplace_back(o);
  }
  return skeleton;
}

Transform* FindBone(const Transform& root, std::string_view nameOrPath) {
  // An empty name means the root itself; the cast is needed because the result is mutable.
  if (nameOrPath.empty()) return const_cast<Transform*>(&root);
  if (nameOrPath.find('/') != std::string_view::npos) return root.Find(nameOrPath);
  return root.FindDeep(nameOrPath);
}

}  // namespace bay
