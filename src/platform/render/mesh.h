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

  const MeshData& Data() const { return data; }
  const std::string& Name() const { return data.name; }
  /// Edits in place; call `MarkChanged()` afterwards so bounds and GPU buffers follow.
  MeshData& EditData() { return data; }
  void MarkChanged();
  /// Replaces the vertices of a mesh copy (per-instance dents).
  void SetPositions(std::vector<Vec3> positions);
  const Aabb& LocalBounds() const { return bounds; }
  int SubMeshCount() const { return data.subMeshes.empty() ? 1 : static_cast<int>(data.subMeshes.size()); }
  SubMesh SubMeshAt(int index) const;
  /// No skinned vertex has weight on its third or fourth bone, so skinning may blend only the first two.
  bool BlendsTwoBones() const { return twoBones; }
  /// A separate copy, for edits that must not reach other users.
  std::shared_ptr<Mesh> Clone() const { return Create(data); }

  // Host side.
  struct Gpu {
    unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0, skinBuffer = 0;
    uint32_t generation = 0;
    bool dirty = true;
  };
  /// Binds the vertex array, uploading first when needed.
  void Bind();

 private:
  explicit Mesh(MeshData d);
  void Release();
  void Upload();
  static ResourceTally& Kind();
  MeshData data;
  Aabb bounds;
  bool twoBones = false;
  Gpu gpu;
  ResourceTally::Entry tally{Kind()};
};

using MeshHandle = std::shared_ptr<Mesh>;

}  // namespace bay
