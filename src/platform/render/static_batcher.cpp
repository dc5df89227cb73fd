/*
 * Merges the meshes of static renderers into world-space buffers, one set per square cell of the
 * ground plane, so that many objects draw in few calls. Adding, removing or changing a renderer
 * only edits cell membership and sets dirty flags; the update then rebuilds the flagged cells, and
 * those whose buffers belong to an earlier GL context. A rebuild sorts the pieces with shadow
 * casters first, writes vertices, indices and draw ranges, and derives a second, position-only set
 * of buffers grouped into shadow blocks. A renderer's batch slot tells whether it is batched, and
 * large meshes are cut up among several cells.
 */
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

namespace {

// Height is ignored. Rounding down rather than towards zero keeps squares equal across the origin:
// with size 10, x = -3 falls in square -1 and x = 3 in square 0.
std::pair<int, int> CellKeyOf(const Vec3& p, float size) { return {FloorToInt(p.x / size), FloorToInt(p.z / size)}; }

}  // namespace

// The index is taken before the push, so it names the slot that the new cell is about to fill.
// Cells are held by pointer, so a reference to one survives growth of the list.
int StaticBatcher::CellAt(std::pair<int, int> key) {
  auto [it, added] = cellIndex.try_emplace(key, static_cast<int>(cells.size()));
  if (added) {
    cells.push_back(std::make_unique<Cell>());
    cells.back()->key = key;
  }
  return it->second;
}

// Does nothing for a renderer already batched or without a mesh. Only a mesh that is both wider
// than a cell and rich in triangles is cut up; others go whole to the cell under the centre of
// their bounds.
void StaticBatcher::Add(MeshRenderer& r) {
  if (r.batchSlot.index >= 0 || !r.DrawnMesh()) return;
  Aabb bounds = r.WorldBounds();
  if ((bounds.Size().x > kCellSize || bounds.Size().z > kCellSize) &&
      r.DrawnMesh()->Data().TriangleCount() >= kSpreadTriangles) {
    Spread(r);
    // Still negative when no whole triangle was found to spread; the renderer then goes whole into
    // one cell below.
    if (r.batchSlot.index >= 0) return;
  }
  int index = CellAt(CellKeyOf(bounds.Center(), kCellSize));
  cells[static_cast<size_t>(index)]->members.push_back({&r, nullptr});
  cells[static_cast<size_t>(index)]->dirty = true;
  r.batchSlot.index = index;
}

// Sorts each triangle into the cell under its centre, and makes the renderer a member of each such
// cell with its own list of triangles. Triangles are not clipped, so they may reach over a cell's
// edge.
void StaticBatcher::Spread(MeshRenderer& r) {
  const Mesh& mesh = *r.DrawnMesh();
  const MeshData& d = mesh.Data();
  if (d.positions.empty()) return;
  const Mat4& m = r.GetTransform().LocalToWorld();
  std::vector<Vec3> world(d.positions.size());
  for (size_t i = 0; i < world.size(); ++i) world[i] = Vec3(m * Vec4(d.positions[i], 1.0f));
  // A stray index reads vertex 0, which exists because empty meshes have returned above. Build
  // falls back the same way, so both see the same triangle.
  auto corner = [&](uint32_t k) -> const Vec3& { return world[d.indices[k] < world.size() ? d.indices[k] : 0]; };
  const size_t subMeshes = static_cast<size_t>(mesh.SubMeshCount());
  // Ordered by cell, so that cells are made in the same order on every run.
  std::map<std::pair<int, int>, std::vector<std::vector<uint32_t>>> picks;
  for (size_t s = 0; s < subMeshes; ++s) {
    SubMesh sub = mesh.SubMeshAt(static_cast<int>(s));
    uint32_t end = std::min<uint32_t>(sub.firstIndex + sub.indexCount, static_cast<uint32_t>(d.indices.size()));
    // A leftover of one or two indices is dropped: with 8 indices from 0, k takes 0 and 3, and
    // stops at 6 because 9 exceeds 8.
    for (uint32_t k = sub.firstIndex; k + 3 <= end; k += 3) {
      Vec3 centre = (corner(k) + corner(k + 1) + corner(k + 2)) / 3.0f;
      auto& lists = picks[CellKeyOf(centre, kCellSize)];
      // One list per sub-mesh, even if it stays empty, because Build looks the triangles up by
      // sub-mesh number.
      if (lists.empty()) lists.resize(subMeshes);
      lists[s].push_back(k);
    }
  }
  // Leaving before the spread entry is made keeps the slot at -1, by which Add knows that nothing
  // was placed.
  if (picks.empty()) return;
  std::vector<int>& homes = spread[&r];
  for (auto& [key, lists] : picks) {
    int index = CellAt(key);
    Cell& cell = *cells[static_cast<size_t>(index)];
    cell.members.push_back({&r, std::make_shared<const std::vector<std::vector<uint32_t>>>(std::move(lists))});
    cell.dirty = true;
    homes.push_back(index);
  }
  // The slot holds just the first cell; the full list stays in the spread map, which Remove and
  // MarkDirty consult first.
  r.batchSlot.index = homes.front();
}

void StaticBatcher::Remove(MeshRenderer& r) {
  if (r.batchSlot.index < 0) return;
  std::vector<int> homes{r.batchSlot.index};
  if (auto it = spread.find(&r); it != spread.end()) {
    // Moved out before the erase, which destroys the stored list.
    homes = std::move(it->second);
    spread.erase(it);
  }
  for (int index : homes) {
    Cell& cell = *cells[static_cast<size_t>(index)];
    std::erase_if(cell.members, [&](const Member& m) { return m.renderer == &r; });
    cell.dirty = true;
  }
  r.batchSlot.index = -1;
}

// Flags the cells that hold the renderer now. Its cells and triangle lists stay as Add chose them,
// so sorting it anew takes a Remove and an Add.
void StaticBatcher::MarkDirty(MeshRenderer& r) {
  if (r.batchSlot.index < 0) return;
  if (auto it = spread.find(&r); it != spread.end())
    for (int index : it->second) cells[static_cast<size_t>(index)]->dirty = true;
  else
    cells[static_cast<size_t>(r.batchSlot.index)]->dirty = true;
}

void StaticBatcher::Update() {
  // Lives for one update: a mesh shared by many cells is tested once, and no result outlasts the
  // mesh it was taken from.
  FacetedMeshes faceted;
  for (auto& c : cells)
    if (c->dirty || c->generation != GlContextGeneration()) Build(*c, faceted);
}

namespace {

// About 2.6 degrees of leeway.
constexpr float kFacetedCosine = 0.999f;  ///< Corner normals this close to the face normal count as faceted.

struct PositionKey {
  Vec3 p;
  bool operator==(const PositionKey& o) const { return p == o.p; }
};
// Hashes the bits of the three floats, so positions merge on exact match, without tolerance. The
// copy avoids reading floats through an integer pointer, which the language does not allow.
struct PositionHash {
  size_t operator()(const PositionKey& k) const {
    uint32_t h[3];
    std::memcpy(h, &k.p, sizeof(h));
    return (static_cast<size_t>(h[0]) * 73856093u) ^ (static_cast<size_t>(h[1]) * 19349663u) ^
           (static_cast<size_t>(h[2]) * 83492791u);
  }
};

// Needs no normal, since flat pieces take theirs from the surface's slope. Colour must be part of
// the key, or faces of different colours meeting at a corner would share one.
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

// A run of the cell's indices that falls into one shadow block, with the box around it.
struct CasterSpan {
  std::pair<int, int> block;
  uint32_t first, count;
  Aabb bounds;
};

// Rewrites the casters' indices so that each shadow block is one unbroken run. Sorting the spans
// by block is what makes this work: a block is opened whenever the key changes, so unsorted spans
// would open the same one repeatedly. Spans of 36 and 12 indices in one block and 6 in the next
// give runs starting at 0 and 48, with counts 48 and 6.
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
      // Depth needs no normal, colour or texture coordinate, so corners that differ only in those
      // become one vertex.
      auto [it, added] = seen.try_emplace(PositionKey{p}, static_cast<uint32_t>(positions.size()));
      if (added) positions.push_back(p);
      shadowIndices.push_back(it->second);
    }
    block.count = static_cast<uint32_t>(shadowIndices.size()) - block.first;
    block.bounds.Encapsulate(span.bounds);
  }
  // The vertex array records the attribute setup and the index buffer binding, so it must be bound
  // before both.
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
  // Every position needs a normal, or the corner test below would read past the end.
  if (d.normals.size() < d.positions.size()) return false;
  for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
    uint32_t a = d.indices[t], b = d.indices[t + 1], c = d.indices[t + 2];
    if (a >= d.positions.size() || b >= d.positions.size() || c >= d.positions.size()) return false;
    Vec3 face = Normalize(Cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]));
    // A triangle without area has no direction to compare, so it does not decide.
    if (face == kVec3Zero) continue;
    for (uint32_t k : {a, b, c})
      if (Dot(Normalize(d.normals[k]), face) < kFacetedCosine) return false;
  }
  return true;
}

namespace {

/// The first index of each whole triangle of a sub-mesh.
void AllTriangles(const MeshData& d, const SubMesh& sub, std::vector<uint32_t>& out) {
  uint32_t end = std::min<uint32_t>(sub.firstIndex + sub.indexCount, static_cast<uint32_t>(d.indices.size()));
  for (uint32_t k = sub.firstIndex; k + 3 <= end; k += 3) out.push_back(k);
}

}  // namespace

// Works in three stages: lists the drawable parts of all members, sorts them, then appends their
// triangles to shared arrays and uploads these. Needs a current GL context. A cell left without
// members ends up with no ranges and empty buffers.
void StaticBatcher::Build(Cell& cell, FacetedMeshes& faceted) {
  struct Part {
    MeshRenderer* renderer;
    SubMesh sub;
    const std::vector<uint32_t>* triangles;  ///< Those of a cut-up renderer in this cell; nullptr: all of `sub`.
    std::shared_ptr<Material> material;
    bool caster;
    bool flat;
  };
  std::vector<Part> parts;
  for (const Member& member : cell.members) {
    MeshRenderer* r = member.renderer;
    if (!r->DrawnMesh()) continue;
    const Mesh& mesh = *r->DrawnMesh();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
      // The last material covers the remaining sub-meshes: with 2 materials, sub-mesh 3 uses index
      // 1.
      size_t mi = std::min(static_cast<size_t>(s), r->materials.empty() ? 0 : r->materials.size() - 1);
      if (r->materials.empty()) continue;
      const auto& material = r->materials[mi];
      if (!material) continue;
      const std::vector<uint32_t>* picked = nullptr;
      if (member.triangles) {
        if (static_cast<size_t>(s) >= member.triangles->size()) continue;
        picked = &(*member.triangles)[static_cast<size_t>(s)];
        if (picked->empty()) continue;
      }
      auto [it, added] = faceted.try_emplace(&mesh, false);
      if (added) it->second = IsFaceted(mesh.Data());
      // Textured materials are ruled out because flat vertices are stored without texture
      // coordinates.
      bool flat = it->second && !material->texture && material->shading == Shading::Lit;
      parts.push_back({r, mesh.SubMeshAt(s), picked, material,
                       r->castShadows && material->castShadows && !material->transparent, flat});
    }
  }
  // Casters first, so the shadow pass draws the whole cell in one call; then by material and layer.
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
    return std::make_tuple(!a.caster, a.material->Id(), a.renderer->Owner().layer, !a.renderer->receiveShadows,
                           a.flat) <
           std::make_tuple(!b.caster, b.material->Id(), b.renderer->Owner().layer, !b.renderer->receiveShadows, b.flat);
  });

  // Marks a mesh vertex that has no place in the cell's buffer yet.
  constexpr uint32_t kUnplaced = ~0u;
  std::vector<GpuVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<CasterSpan> spans;
  // Faceted corners are shared by position and colour: a box keeps 8 of its 24.
  std::unordered_map<FlatKey, uint32_t, FlatHash> shared;
  std::vector<uint32_t> remap;
  std::vector<uint32_t> triangles;
  std::vector<std::pair<std::pair<int, int>, uint32_t>> byBlock;
  cell.ranges.clear();
  cell.layers = 0;
  cell.casterIndexCount = 0;
  cell.bounds = Aabb{};
  for (const Part& p : parts) {
    const MeshData& d = p.renderer->DrawnMesh()->Data();
    const size_t n = d.positions.size();
    if (n == 0) continue;
    const Mat4& m = p.renderer->GetTransform().LocalToWorld();
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale; the
    // matrix itself would tilt them.
    Mat3 nm = glm::transpose(glm::inverse(Mat3(m)));
    int layer = p.renderer->Owner().layer;
    bool receive = p.renderer->receiveShadows;
    triangles.clear();
    if (p.triangles)
      triangles = *p.triangles;
    else
      AllTriangles(d, p.sub, triangles);
    if (triangles.empty()) continue;
    auto corner = [&](uint32_t k) { return d.indices[k] < n ? d.indices[k] : 0u; };
    auto worldAt = [&](uint32_t i) { return Vec3(m * Vec4(d.positions[i], 1.0f)); };
    Aabb partBounds;
    for (uint32_t t : triangles)
      for (uint32_t k = t; k < t + 3; ++k) partBounds.Encapsulate(worldAt(corner(k)));
    // A caster wider than a shadow block is sorted into blocks by its triangles' centres, so the shadow pass can
    // leave out the parts of it that miss the map; smaller ones go whole to the block under their centre.
    const bool splitCasts =
        p.caster && (partBounds.Size().x > kShadowBlockSize || partBounds.Size().z > kShadowBlockSize);
    byBlock.clear();
    if (splitCasts) {
      for (uint32_t t : triangles) {
        Vec3 centre = (worldAt(corner(t)) + worldAt(corner(t + 1)) + worldAt(corner(t + 2))) / 3.0f;
        byBlock.push_back({CellKeyOf(centre, kShadowBlockSize), t});
      }
      std::stable_sort(byBlock.begin(), byBlock.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      // Keeps both lists in step: the loop that writes indices reads the block of triangle i from
      // entry i.
      for (size_t i = 0; i < byBlock.size(); ++i) triangles[i] = byBlock[i].second;
    }

    // Comparing with the last range is enough, as sorting has put like parts together. Casting is
    // not compared, so one range may hold casters and others; casterIndexCount marks where the
    // casters end.
    if (cell.ranges.empty() || cell.ranges.back().material != p.material || cell.ranges.back().layer != layer ||
        cell.ranges.back().receiveShadows != receive || cell.ranges.back().flat != p.flat) {
      cell.ranges.push_back(
          Range{p.material, layer, receive, p.flat, static_cast<uint32_t>(indices.size()), 0, Aabb{}});
    }
    Range& range = cell.ranges.back();
    cell.layers |= 1u << Clamp(layer, 0, kLayerCount - 1);
    const uint32_t firstIndex = static_cast<uint32_t>(indices.size());
    // Only the corners the triangles use become vertices.
    remap.assign(n, kUnplaced);
    // Returns the cell's vertex for a mesh vertex, creating it on first use. Flat vertices also go
    // through the shared map, so they can merge across parts, while lit ones keep their own normal
    // and coordinates.
    auto place = [&](uint32_t i) {
      if (remap[i] != kUnplaced) return remap[i];
      GpuVertex v;
      v.position = worldAt(i);
      v.color = i < d.colors.size() ? PackColor(d.colors[i]) : std::array<uint8_t, 4>{255, 255, 255, 255};
      if (p.flat) {
        v.normal = kVec3Zero;
        v.uv = Vec2(0);
        auto [it, added] = shared.try_emplace(FlatKey{v.position, v.color}, static_cast<uint32_t>(vertices.size()));
        if (added) vertices.push_back(v);
        return remap[i] = it->second;
      }
      v.normal = Normalize(nm * (i < d.normals.size() ? d.normals[i] : kVec3Up));
      v.uv = i < d.uvs.size() ? d.uvs[i] : Vec2(0);
      vertices.push_back(v);
      return remap[i] = static_cast<uint32_t>(vertices.size() - 1);
    };
    for (size_t t = 0; t < triangles.size(); ++t) {
      // Triangles are ordered by block here, so a change of key starts a new span; its count is
      // brought up to date after each triangle.
      if (splitCasts && (t == 0 || byBlock[t].first != byBlock[t - 1].first))
        spans.push_back({byBlock[t].first, static_cast<uint32_t>(indices.size()), 0, Aabb{}});
      for (uint32_t k = triangles[t]; k < triangles[t] + 3; ++k) {
        uint32_t at = place(corner(k));
        indices.push_back(at);
        if (splitCasts) spans.back().bounds.Encapsulate(vertices[at].position);
      }
      if (splitCasts) spans.back().count = static_cast<uint32_t>(indices.size()) - spans.back().first;
    }
    // Counted from the range's own start, since several parts may have been added to it.
    range.count = static_cast<uint32_t>(indices.size()) - range.first;
    range.bounds.Encapsulate(partBounds);
    if (p.caster) {
      // With casters sorted first, the total so far is the length of the casting run; later parts
      // leave it alone.
      cell.casterIndexCount = static_cast<uint32_t>(indices.size());
      if (!splitCasts)
        spans.push_back({CellKeyOf(partBounds.Center(), kShadowBlockSize), firstIndex,
                         static_cast<uint32_t>(indices.size()) - firstIndex, partBounds});
    }
    cell.bounds.Encapsulate(range.bounds);
  }

  // Names from an earlier context mean nothing in this one, so they are forgotten rather than
  // deleted: a delete could hit new objects with the same numbers.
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
  // Replaces the shadow vertex array left bound by the call above; otherwise the setup below would
  // overwrite its attributes and index buffer.
  glBindVertexArray(cell.vao);
  glBindBuffer(GL_ARRAY_BUFFER, cell.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  SetupVertexLayout();
  // Static geometry has no skinning, so these arrays are switched off after the common layout is
  // set.
  glDisableVertexAttribArray(kAttrBones);
  glDisableVertexAttribArray(kAttrWeights);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cell.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding cannot change this cell's vertex array.
  glBindVertexArray(0);
  cell.dirty = false;
}

}  // namespace bay
