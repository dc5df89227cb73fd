#pragma once
/// Draws a shared mesh with one material per sub-mesh at its object's transform. A static renderer is merged into
/// the renderer's large static batches while enabled and must not move or change.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/aabb.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_list.h"

namespace bay {

class MeshRenderer : public Component {
 public:
  MeshHandle mesh;
  /// The same shape in fewer triangles, drawn in place of `mesh` while set: a body cut fine only so that it can be
  /// dented draws its plain form until the first dent.
  MeshHandle coarseMesh;
  std::vector<std::shared_ptr<Material>> materials;  ///< Per sub-mesh; the last one covers the rest.
  bool isStatic = false;  ///< Merged at the next draw after enabling; it must not move afterwards.
  bool castShadows = true;
  bool receiveShadows = true;
  /// Off, the views leave it out while its shadow still falls: a body that the view stands in.
  bool drawnInViews = true;

  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;
  /// A renderer never outlives its place in the drawing lists, whatever way it goes.
  ~MeshRenderer() override { OnDisable(); }
  void OnEnable();
  void OnDisable();

  void SetMaterial(std::shared_ptr<Material> material) { materials = {std::move(material)}; }
  /// The material for a sub-mesh, or nullptr when the renderer has none.
  Material* MaterialAt(int subMesh) const;
  /// `coarseMesh` when set, else `mesh`.
  Mesh* DrawnMesh() const { return coarseMesh ? coarseMesh.get() : mesh.get(); }
  Aabb WorldBounds() const;

  RenderListSlot listSlot;
  RenderListSlot batchSlot;  ///< Index of the (first) static batch cell holding it, or -1.
};

}  // namespace bay
