#include "platform/render/static_batcher.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <unordered_map>

#include "platform/core/scene_object.h"
#include "platform/render/detail/gl.h"
#include "platform/render/gpu_vertex.h"
#include "platform/render/mesh_renderer.h"

namespace bay {

StaticBatcher& StaticBatcher::Shared() {
  static StaticBatcher batcher;
  return batcher;
}

void StaticBatcher::Add(MeshRenderer& r) {
  if (r.batchSlot.index >= 0 || !r.DrawnMesh()) return;
  Vec3 c = r.WorldBounds().Center();
  std::pair<int, int> key{FloorToInt(c.x / kCellSize), FloorToInt(c.z / kCellSize)};
  auto it = cellIndex.find(key);
  int index;
  if (it == cellIndex.end()) {
    index = static_cast<int>(cells.size());
    cells.push_back(std::make_unique<Cell>());
    cells.back()->key = key;
    cellIndex[key] = index;
  } else {
    index = it->second;
  }
  cells[static_cast<size_t>(index)]->members.push_back(&r);
  cells[static_cast<size_t>(index)]->dirty = true;
  r.batchSlot.index = index;
}

void StaticBatcher::Remove(MeshRenderer& r) {
  if (r.batchSlot.index < 0) return;
  Cell& cell = *cells[static_cast<size_t>(r.batchSlot.index)];
  std::erase(cell.members, &r);
  cell.dirty = true;
  r.batchSlot.index = -1;
}

void StaticBatcher::MarkDirty(MeshRenderer& r) {
  if (r.batchSlot.index >= 0) cells[static_cast<size_t>(r.batchSlot.index)]->dirty = true;
}

void StaticBatcher::Update() {
  for (auto& c : cells)
    if (c->dirty || c->generation != GlContextGeneration()) Build(*c);
}

namespace {

constexpr float kFacetedCosine = 0.999f;  ///< Corner normals this close to the face normal count as faceted.

struct PositionKey {
  Vec3 p;
  bool operator==(const PositionKey& o) const { return p == o.p; }
};
struct PositionHash {
  size_t operator()(const PositionKey& k) const {
    uint32_t h[3];
    std::memcpy(h, &k.p, sizeof(h));
    return (static_cast<size_t>(h[0]) * 73856093u) ^ (static_cast<size_t>(h[1]) * 19349663u) ^
           (static_cast<size_t>(h[2]) * 83492791u);
  }
};

struct FlatKey {
  Vec3 p;
  std::array<uint8_t, 4> color;
  bool operator==(const FlatKey& o) const { return p == o.p && color == o.color; }
};
struct FlatHash {
  size_t operator()(const FlatKey& k) const {
    uint32_t c;
    std::memcpy(&c, k.color.data(), sizeof(c));
    return PositionHash()(PositionKey{k.p}) ^ (static_cast<size_t>(c) * 2654435761u);
  }
};

struct CasterSpan {
  std::pair<int, int> block;
  uint32_t first, count;
  Aabb bounds;
};

void BuildShadowBuffers(StaticBatcher::Cell& cell, const std::vector<GpuVertex>& vertices,
                        const std::vector<uint32_t>& indices, std::vector<CasterSpan>& spans) {
  std::vector<Vec3> positions;
  std::vector<uint32_t> shadowIndices;
  shadowIndices.reserve(cell.casterIndexCount);
  std::stable_sort(spans.begin(), spans.end(),
                   [](const CasterSpan& a, const CasterSpan& b) { return a.block < b.block; });
  cell.shadowBlocks.clear();
  // Indices are handed out in order of first use, so the result does not depend on the hash.
  std::unordered_map<PositionKey, uint32_t, PositionHash> seen;
  for (size_t s = 0; s < spans.size(); ++s) {
    const CasterSpan& span = spans[s];
    if (s == 0 || span.block != spans[s - 1].block)
      cell.shadowBlocks.push_back({static_cast<uint32_t>(shadowIndices.size()), 0, Aabb{}});
    StaticBatcher::ShadowBlock& block = cell.shadowBlocks.back();
    for (uint32_t i = span.first; i < span.first + span.count; ++i) {
      const Vec3& p = vertices[indices[i]].position;
      auto [it, added] = seen.try_emplace(PositionKey{p}, static_cast<uint32_t>(positions.size()));
      if (added) positions.push_back(p);
      shadowIndices.push_back(it->second);
    }
    block.count = static_cast<uint32_t>(shadowIndices.size()) - block.first;
    block.bounds.Encapsulate(span.bounds);
  }
  glBindVertexArray(cell.shadowVao);
  glBindBuffer(GL_ARRAY_BUFFER, cell.shadowVertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vec3)), positions.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(kAttrPosition);
  glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cell.shadowIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowIndices.size() * sizeof(uint32_t)),
               shadowIndices.data(), GL_STATIC_DRAW);
}

}  // namespace

/// True when every triangle's corners carry its own face normal, as on boxes and other faceted shapes.
bool IsFaceted(const MeshData& d) {
  if (d.normals.size() < d.positions.size()) return false;
  for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
    uint32_t a = d.indices[t], b = d.indices[t + 1], c = d.indices[t + 2];
    if (a >= d.positions.size() || b >= d.positions.size() || c >= d.positions.size()) return false;
    Vec3 face = Normalize(Cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]));
    if (face == kVec3Zero) continue;
    for (uint32_t k : {a, b, c})
      if (Dot(Normalize(d.normals[k]), face) < kFacetedCosine) return false;
  }
  return true;
}

void StaticBatcher::Build(Cell& cell) {
  struct Part {
    MeshRenderer* renderer;
    SubMesh sub;
    std::shared_ptr<Material> material;
    bool caster;
    bool flat;
  };
  std::unordered_map<const Mesh*, bool> faceted;
  std::vector<Part> parts;
  for (MeshRenderer* r : cell.members) {
    if (!r->DrawnMesh()) continue;
    const Mesh& mesh = *r->DrawnMesh();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
      size_t mi = std::min(static_cast<size_t>(s), r->materials.empty() ? 0 : r->materials.size() - 1);
      if (r->materials.empty()) continue;
      const auto& material = r->materials[mi];
      if (!material) continue;
      auto [it, added] = faceted.try_emplace(&mesh, false);
      if (added) it->second = IsFaceted(mesh.Data());
      bool flat = it->second && !material->texture && material->shading == Shading::Lit;
      parts.push_back(
          {r, mesh.SubMeshAt(s), material, r->castShadows && material->castShadows && !material->transparent, flat});
    }
  }
  // Casters first, so the shadow pass draws the whole cell in one call; then by material and layer.
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
    return std::make_tuple(!a.caster, a.material->Id(), a.renderer->Owner().layer, !a.renderer->receiveShadows,
                           a.flat) <
           std::make_tuple(!b.caster, b.material->Id(), b.renderer->Owner().layer, !b.renderer->receiveShadows, b.flat);
  });

  std::vector<GpuVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<CasterSpan> spans;
  // Faceted corners are shared by position and colour: a box keeps 8 of its 24.
  std::unordered_map<FlatKey, uint32_t, FlatHash> shared;
  std::vector<uint32_t> remap;
  cell.ranges.clear();
  cell.casterIndexCount = 0;
  cell.bounds = Aabb{};
  for (const Part& p : parts) {
    const MeshData& d = p.renderer->DrawnMesh()->Data();
    const Mat4& m = p.renderer->GetTransform().LocalToWorld();
    Mat3 nm = glm::transpose(glm::inverse(Mat3(m)));
    int layer = p.renderer->Owner().layer;
    bool receive = p.renderer->receiveShadows;
    if (cell.ranges.empty() || cell.ranges.back().material != p.material || cell.ranges.back().layer != layer ||
        cell.ranges.back().receiveShadows != receive || cell.ranges.back().flat != p.flat) {
      cell.ranges.push_back(
          Range{p.material, layer, receive, p.flat, static_cast<uint32_t>(indices.size()), 0, Aabb{}});
    }
    Range& range = cell.ranges.back();
    const uint32_t firstIndex = static_cast<uint32_t>(indices.size());
    Aabb partBounds;
    const size_t n = d.positions.size();
    // Only the vertices this sub-mesh uses would be tighter; boxes and props use all of theirs.
    remap.resize(n);
    for (size_t i = 0; i < n; ++i) {
      GpuVertex v;
      v.position = Vec3(m * Vec4(d.positions[i], 1.0f));
      v.color = i < d.colors.size() ? PackColor(d.colors[i]) : std::array<uint8_t, 4>{255, 255, 255, 255};
      partBounds.Encapsulate(v.position);
      if (p.flat) {
        v.normal = kVec3Zero;
        v.uv = Vec2(0);
        auto [it, added] = shared.try_emplace(FlatKey{v.position, v.color}, static_cast<uint32_t>(vertices.size()));
        if (added) vertices.push_back(v);
        remap[i] = it->second;
        continue;
      }
      v.normal = Normalize(nm * (i < d.normals.size() ? d.normals[i] : kVec3Up));
      v.uv = i < d.uvs.size() ? d.uvs[i] : Vec2(0);
      remap[i] = static_cast<uint32_t>(vertices.size());
      vertices.push_back(v);
    }
    for (uint32_t k = 0; k < p.sub.indexCount; ++k) {
      uint32_t idx = d.indices[p.sub.firstIndex + k];
      indices.push_back(remap[idx < n ? idx : 0]);
    }
    range.count = static_cast<uint32_t>(indices.size()) - range.first;
    range.bounds.Encapsulate(partBounds);
    if (p.caster) {
      cell.casterIndexCount = static_cast<uint32_t>(indices.size());
      Vec3 c = partBounds.Center();
      spans.push_back({{FloorToInt(c.x / kShadowBlockSize), FloorToInt(c.z / kShadowBlockSize)},
                       firstIndex,
                       static_cast<uint32_t>(indices.size()) - firstIndex,
                       partBounds});
    }
    cell.bounds.Encapsulate(range.bounds);
  }

  if (cell.generation != GlContextGeneration()) {
    cell.vao = cell.vertexBuffer = cell.indexBuffer = 0;
    cell.shadowVao = cell.shadowVertexBuffer = cell.shadowIndexBuffer = 0;
  }
  if (cell.vao == 0) {
    glGenVertexArrays(1, &cell.vao);
    glGenBuffers(1, &cell.vertexBuffer);
    glGenBuffers(1, &cell.indexBuffer);
    glGenVertexArrays(1, &cell.shadowVao);
    glGenBuffers(1, &cell.shadowVertexBuffer);
    glGenBuffers(1, &cell.shadowIndexBuffer);
    cell.generation = GlContextGeneration();
  }
  BuildShadowBuffers(cell, vertices, indices, spans);
  glBindVertexArray(cell.vao);
  glBindBuffer(GL_ARRAY_BUFFER, cell.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  SetupVertexLayout();
  glDisableVertexAttribArray(kAttrBones);
  glDisableVertexAttribArray(kAttrWeights);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cell.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  cell.dirty = false;
}

}  // namespace bay
