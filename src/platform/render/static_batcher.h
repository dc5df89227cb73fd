#pragma once
// Platform-private: merges static mesh renderers into one vertex buffer per area, drawn in ranges per material.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/bounds.h"
#include "platform/render/material.h"

namespace bay {

class MeshRenderer;

class StaticBatcher {
 public:
  static constexpr float kCellSize = 48;  ///< Side of a batch area (m): small enough to cull, large enough to merge.

  struct Range {
    std::shared_ptr<Material> material;
    int layer = 0;
    bool receiveShadows = true;
    uint32_t first = 0, count = 0;
    Bounds bounds;
  };
  struct Cell {
    std::pair<int, int> key;
    std::vector<MeshRenderer*> members;
    std::vector<Range> ranges;
    uint32_t casterIndexCount = 0;  ///< Shadow casters come first in the index buffer.
    Bounds bounds;
    unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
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
  void Build(Cell& cell);
  std::vector<std::unique_ptr<Cell>> cells;
  std::map<std::pair<int, int>, int> cellIndex;
};

}  // namespace bay
