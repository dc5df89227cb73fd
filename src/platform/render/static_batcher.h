#pragma once
// Platform-private: merges static mesh renderers into one vertex buffer per area, drawn in ranges per material.
// A large renderer wider than an area (a whole district's walls in one mesh) is cut up by triangle, each triangle going
// to the area under its centre, so that culling and the shadow map's blocks drop what is out of sight.

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/aabb.h"
#include "platform/render/material.h"

namespace bay {

class Mesh;
class MeshRenderer;

class StaticBatcher {
 public:
  static constexpr float kCellSize = 32;  ///< Side of a batch area (m): small enough to cull, large enough to merge.
  static constexpr float kShadowBlockSize = 8;  ///< Side of a shadow block (m).
  /// A renderer wider than a cell is cut up from this many triangles: below it, the extra draws of its pieces
  /// cost more than the triangles that culling would save (a district's kerbs, a few towers).
  static constexpr size_t kSpreadTriangles = 4096;

  struct Range {
    std::shared_ptr<Material> material;
    int layer = 0;
    bool receiveShadows = true;
    bool flat = false;  ///< Faces carry no normals: shared corners, normals found per pixel.
    uint32_t first = 0, count = 0;
    Aabb bounds;
  };
  /// Casters of one small block of a cell, so that the shadow pass draws only what reaches the shadow map.
  struct ShadowBlock {
    uint32_t first = 0, count = 0;
    Aabb bounds;
  };
  /// A renderer in a cell: whole, or only the triangles of a wide one that fall in the cell.
  struct Member {
    MeshRenderer* renderer = nullptr;
    /// Per sub-mesh, the first index of each triangle taken; none takes them all.
    std::shared_ptr<const std::vector<std::vector<uint32_t>>> triangles;
  };
  struct Cell {
    std::pair<int, int> key;
    std::vector<Member> members;
    std::vector<Range> ranges;
    uint32_t casterIndexCount = 0;  ///< Shadow casters come first in the index buffer.
    std::vector<ShadowBlock> shadowBlocks;
    Aabb bounds;
    uint32_t layers = 0;  ///< Bit per layer that one of its ranges is on.
    unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
    /// Casters again as shared positions only: the shadow pass shades a third of the vertices.
    unsigned shadowVao = 0, shadowVertexBuffer = 0, shadowIndexBuffer = 0;
    uint32_t generation = 0;
    bool dirty = true;
  };

  static StaticBatcher& Shared();
  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void MarkDirty(MeshRenderer& renderer);
  /// Rebuilds the cells that changed; needs a current context.
  void Update();
  const std::vector<std::unique_ptr<Cell>>& Cells() const { return cells; }

 private:
  int CellAt(std::pair<int, int> key);
  void Spread(MeshRenderer& renderer);
  /// Whether each mesh is faceted, found once per pass: a cut-up renderer's whole mesh is read once, not per cell.
  using FacetedMeshes = std::unordered_map<const Mesh*, bool>;
  void Build(Cell& cell, FacetedMeshes& faceted);
  std::vector<std::unique_ptr<Cell>> cells;
  std::map<std::pair<int, int>, int> cellIndex;
  /// The cells holding each cut-up renderer; looked up only, never walked.
  std::unordered_map<const MeshRenderer*, std::vector<int>> spread;
};

}  // namespace bay
