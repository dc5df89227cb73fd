#pragma once
/// Draws a skinned mesh deformed on the GPU by up to four bones per vertex. Bones are scene objects held by
/// reference, so they stay bound when the skeleton is re-parented; each frame reads their world poses.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/render/aabb.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_list.h"

namespace bay {

class RenderPoseProvider;

class SkinnedMeshRenderer : public Component {
 public:
  static constexpr int kMaxBones = 64;
  static constexpr float kBoundsMargin = 0.6f;  ///< Skin reach around the bones (m), for culling.

  MeshHandle mesh;
  /// Drawn in place of `mesh` beyond `farMeshDistance` from the camera (m): the same bones in fewer triangles.
  MeshHandle farMesh;
  float farMeshDistance = 0;
  std::vector<std::shared_ptr<Material>> materials;  ///< Per sub-mesh; the last one covers the rest.
  std::vector<Ref<SceneObject>> bones;               ///< Indexed by the mesh's bone indices.
  std::vector<Mat4> bindPoses;                       ///< Inverse of each bone's world matrix at bind time.
  bool castShadows = true;
  bool receiveShadows = true;
  /// Off, the views leave it out while its shadow still falls: a body that the view stands in.
  bool drawnInViews = true;
  /// Beyond this distance from the camera (m) the skin casts no shadow; 0: as far as the sun's shadows reach. A
  /// small figure's shadow far off covers a few texels of the map, and every caster costs its triangles twice.
  float shadowCastDistance = 0;

  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;
  ~SkinnedMeshRenderer() override { OnDisable(); }
  void OnEnable();
  void OnDisable();

  void SetMaterial(std::shared_ptr<Material> material) { materials = {std::move(material)}; }
  /// Binds the bones again by their paths below `root` ("Hips/Spine/Head"); a path that is not found leaves that bone
  /// unbound (it keeps its bind pose) and makes the call return false.
  bool BindBonesByPath(const SceneObject& root, const std::vector<std::string>& paths);
  Material* MaterialAt(int subMesh) const;
  /// Skin matrices (bone world × bind pose) for this frame; a missing bone keeps its bind pose. With `poses`, bones
  /// that it knows (ragdoll bodies) are taken at their interpolated pose.
  void ComputeSkinMatrices(std::vector<Mat4>& out, const RenderPoseProvider* poses = nullptr) const;
  Aabb WorldBounds() const;
  /// The mesh to draw at this distance from the camera (m).
  Mesh* DrawnMesh(float distance) const {
    return farMesh && farMeshDistance > 0 && distance > farMeshDistance ? farMesh.get() : mesh.get();
  }

  RenderListSlot listSlot;
};

}  // namespace bay
