#include "content/templates/humanoid_rig.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"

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
    SceneObject* parent = b.parent < 0 ? rig.metarig : rig.bones[static_cast<size_t>(b.parent)];
    SceneObject& bone = create(b.name, parent);
    bone.transform.SetLocalPose(b.localPosition, b.localRotation);
    bone.layer = root.layer;
    rig.bones[i] = &bone;
  }
  return rig;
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
  for (int b = bone; b >= 0; b = sk.bones[static_cast<size_t>(b)].parent)
    path = sk.bones[static_cast<size_t>(b)].name + (path.empty() ? "" : "/" + path);
  return "metarig/" + path;
}

}  // namespace bay
