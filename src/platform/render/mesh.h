#pragma once
/// A mesh shared by renderers: the CPU copy (which content may edit) and its GPU buffers, uploaded on first draw.

#include <memory>

#include "platform/render/aabb.h"
#include "platform/render/mesh_data.h"
#include "platform/render/resource_tally.h"

namespace bay {

class Mesh {
 public:
  static std::shared_ptr<Mesh> Create(MeshData data);
  /// The live meshes and their vertices and indices.
  static ResourceTotals Live() { return Kind().Live(); }
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  /// Its own data; a copy made by `CopyPositions` holds its name and positions alone, the rest lies in `Shape()`.
  const MeshData& Data() const { return data; }
  /// The attributes besides the positions (normals, uvs, colours, bones, indices, sub-meshes): its own, or those of
  /// the mesh its positions were copied from.
  const MeshData& Shape() const { return source ? source->data : data; }
  const std::string& Name() const { return data.name; }
  /// Edits in place; call `MarkChanged()` afterwards so bounds and GPU buffers follow.
  MeshData& EditData() { return data; }
  void MarkChanged();
  /// Replaces the vertices of a mesh copy (per-instance dents).
  void SetPositions(std::vector<Vec3> positions);
  const Aabb& LocalBounds() const { return bounds; }
  int SubMeshCount() const { return Shape().subMeshes.empty() ? 1 : static_cast<int>(Shape().subMeshes.size()); }
  SubMesh SubMeshAt(int index) const;
  /// No skinned vertex has weight on its third or fourth bone, so skinning may blend only the first two.
  bool BlendsTwoBones() const { return twoBones; }
  /// A copy whose positions its holder may move without reaching other users (a car's dents): it has its own
  /// positions and shares every other attribute with `original`, which it keeps alive and which must not change.
  static std::shared_ptr<Mesh> CopyPositions(const std::shared_ptr<const Mesh>& original);

  // Host side.
  struct Gpu {
    unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0, skinBuffer = 0;
    uint32_t generation = 0;
    bool dirty = true;
  };
  /// Binds the vertex array, uploading first when needed.
  void Bind();

 private:
  Mesh(MeshData d, std::shared_ptr<const Mesh> shapeSource);
  void Release();
  void Upload();
  static ResourceTally& Kind();
  MeshData data;
  std::shared_ptr<const Mesh> source;  ///< Holder of `Shape()` for a copy of positions; none for a whole mesh.
  Aabb bounds;
  bool twoBones = false;
  Gpu gpu;
  ResourceTally::Entry tally{Kind()};
};

using MeshHandle = std::shared_ptr<Mesh>;

}  // namespace bay
