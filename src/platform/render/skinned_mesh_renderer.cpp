/*
 * Supplies what drawing a skinned mesh takes from the scene: the frame's bone matrices, the
 * material of each sub-mesh and a box for culling. Bones and bind poses are paired by index, so
 * both lists must follow the mesh's bone order. Enabling and disabling put the renderer into the
 * shared render list and take it out.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include "platform/render/renderer.h"

namespace bay {

void SkinnedMeshRenderer::OnEnable() { RenderList<SkinnedMeshRenderer>::Add(*this); }
void SkinnedMeshRenderer::OnDisable() { RenderList<SkinnedMeshRenderer>::Remove(*this); }

// Clamps at both ends: with 3 materials, sub-mesh 5 gets index 2 and -1 gets index 0.
Material* SkinnedMeshRenderer::MaterialAt(int subMesh) const {
  if (materials.empty()) return nullptr;
  size_t i = std::min(static_cast<size_t>(std::max(subMesh, 0)), materials.size() - 1);
  return materials[i].get();
}

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Mat4>& out, const RenderPoseProvider* poses) const {
  size_t n = std::min(bones.size(), static_cast<size_t>(kMaxBones));
  // The whole palette is defined, so stray indices in the mesh read the skin's own placement.
  out.assign(kMaxBones, GetTransform().LocalToWorld());
  for (size_t i = 0; i < n; ++i) {
    Mat4 bind = i < bindPoses.size() ? bindPoses[i] : Mat4(1.0f);
    if (SceneObject* bone = bones[i].Get()) {
      Mat4 world;
      // The scene transform serves when there is no provider or it declines the bone.
      if (!poses || !poses->RenderMatrix(bone->transform, world)) world = bone->transform.LocalToWorld();
      out[i] = world * bind;
    } else
      out[i] = GetTransform().LocalToWorld();
  }
}

bool SkinnedMeshRenderer::BindBonesByPath(const SceneObject& root, const std::vector<std::string>& paths) {
  bool all = true;
  bones.clear();
  for (const std::string& path : paths) {
    SceneObject* bone = path.empty() ? const_cast<SceneObject*>(&root) : root.FindChild(path);
    // A bone that is not found is still pushed, so those after it keep their index.
    bones.emplace_back(bone);
    all = all && bone != nullptr;
  }
  return all;
}

// Measures bone origins only, hence the margin; without a bound bone the mesh's own box is used.
Aabb SkinnedMeshRenderer::WorldBounds() const {
  Aabb b;
  for (const Ref<SceneObject>& r : bones)
    if (SceneObject* bone = r.Get()) b.Encapsulate(bone->transform.Position());
  if (b.IsEmpty()) {
    if (!mesh) return b;
    return mesh->LocalBounds().Transformed(GetTransform().LocalToWorld());
  }
  b.Expand(kBoundsMargin);
  return b;
}

}  // namespace bay
