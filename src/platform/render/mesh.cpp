/*
 * Turns CPU mesh data into vertex, index and skin buffers and keeps them in step with edits. An
 * edit only recomputes bounds and sets the dirty flag; the GL work waits for `Bind`, which uploads
 * when the data changed or the GL context generation moved on. `Upload` takes positions from the
 * mesh itself and the other attributes through `Shape()`, so a position copy relies on its source
 * staying unchanged. Welding works on temporary upload arrays, so the CPU copy keeps its own
 * vertex numbering.
 */
#include "platform/render/mesh.h"

#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "platform/render/detail/gl.h"
#include "platform/render/gpu_vertex.h"

namespace bay {

// Records into whichever vertex array and array buffer are bound, so both must be bound before the
// call.
void SetupVertexLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
  glEnableVertexAttribArray(kAttrPosition);
  glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(kAttrNormal);
  glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(kAttrUv);
  glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
  glEnableVertexAttribArray(kAttrColor);
  glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GpuVertex, color)));
}

void SetupSkinLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(GpuSkin));
  glEnableVertexAttribArray(kAttrBones);
  // Not normalised, so bone 7 reaches the shader as 7.0; the weights below are normalised, so byte
  // 255 arrives as 1.0.
  glVertexAttribPointer(kAttrBones, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GpuSkin, bones)));
  glEnableVertexAttribArray(kAttrWeights);
  glVertexAttribPointer(kAttrWeights, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GpuSkin, weights)));
}

std::array<uint8_t, 4> PackColor(const Vec4& c) {
  // Clamping first keeps the result within a byte: 1.7 gives 255 instead of wrapping, and 0.5
  // gives 127.5 + 0.5 = 128.
  auto to8 = [](float v) { return static_cast<uint8_t>(FloatToInt(Clamp01(v) * 255.0f + 0.5f)); };
  return {to8(c.x), to8(c.y), to8(c.z), to8(c.w)};
}

namespace {

/// Bone weights as uploaded: normalised to a sum of one, one byte each; no weight at all binds to the first bone.
std::array<uint8_t, 4> PackWeights(const MeshData& data, size_t i) {
  Vec4 w = i < data.boneWeights.size() ? data.boneWeights[i] : Vec4(1, 0, 0, 0);
  float sum = w.x + w.y + w.z + w.w;
  // Written as a negated test so that a NaN sum also takes the fallback.
  if (!(sum > 0)) w = Vec4(1, 0, 0, 0), sum = 1;
  return PackColor(w / sum);
}

template <class T>
int64_t BytesOf(const std::vector<T>& v) {
  // Capacity rather than size, so reserved but unused memory is counted too.
  return static_cast<int64_t>(v.capacity() * sizeof(T));
}

int64_t CpuBytes(const MeshData& d) {
  return BytesOf(d.positions) + BytesOf(d.normals) + BytesOf(d.uvs) + BytesOf(d.colors) + BytesOf(d.boneIndices) +
         BytesOf(d.boneWeights) + BytesOf(d.indices) + BytesOf(d.subMeshes);
}

}  // namespace

ResourceTally& Mesh::Kind() {
  static ResourceTally meshes;
  return meshes;
}

// Merges vertices whose bytes, skin included, are equal, numbering survivors by first appearance.
// For vertices A B A C, `remap` becomes 0 1 0 2 and three remain. As bytes are compared, 0.0 and
// -0.0 count as different.
void WeldIdenticalVertices(std::vector<GpuVertex>& vertices, std::vector<GpuSkin>& skin,
                           std::vector<uint32_t>& indices) {
  const size_t n = vertices.size();
  const bool skinned = skin.size() == n;
  auto bytesEqual = [&](uint32_t a, uint32_t b) {
    return std::memcmp(&vertices[a], &vertices[b], sizeof(GpuVertex)) == 0 &&
           (!skinned || std::memcmp(&skin[a], &skin[b], sizeof(GpuSkin)) == 0);
  };
  // Must cover exactly the bytes that `bytesEqual` compares, since the map needs equal keys to
  // hash alike.
  auto hash = [&](uint32_t i) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t size) {
      const auto* b = static_cast<const unsigned char*>(p);
      for (size_t k = 0; k < size; ++k) h = (h ^ b[k]) * 1099511628211ull;
    };
    mix(&vertices[i], sizeof(GpuVertex));
    if (skinned) mix(&skin[i], sizeof(GpuSkin));
    return static_cast<size_t>(h);
  };
  // Keys are vertex numbers, and hash and equality look through them into the arrays, so these
  // must not change while the map is in use.
  std::unordered_map<uint32_t, uint32_t, decltype(hash), decltype(bytesEqual)> kept(n, hash, bytesEqual);
  std::vector<uint32_t> remap(n);
  uint32_t next = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // An existing entry is left alone, so `it->second` is the new number of the first equal
    // vertex.
    auto [it, fresh] = kept.try_emplace(i, next);
    if (fresh) ++next;
    remap[i] = it->second;
  }
  if (next == n) return;
  std::vector<GpuVertex> weldedVertices(next);
  std::vector<GpuSkin> weldedSkin(skinned ? next : 0);
  for (uint32_t i = 0; i < n; ++i) {
    // Duplicates write the same bytes to the same slot, so their order does not matter.
    weldedVertices[remap[i]] = vertices[i];
    if (skinned) weldedSkin[remap[i]] = skin[i];
  }
  vertices = std::move(weldedVertices);
  if (skinned) skin = std::move(weldedSkin);
  // Indices past the vertex list have no entry in `remap` and stay as they are.
  for (uint32_t& i : indices)
    if (i < n) i = remap[i];
}

std::shared_ptr<Mesh> Mesh::Create(MeshData data) {
  return std::shared_ptr<Mesh>(new Mesh(std::move(data), nullptr));
}

// Keeps the source chain one link deep. `Shape()` follows a single link, so a copy pointing at
// another copy would find no normals or indices there.
std::shared_ptr<Mesh> Mesh::CopyPositions(const std::shared_ptr<const Mesh>& original) {
  MeshData own;
  own.name = original->data.name;
  own.positions = original->data.positions;
  // A copy of a copy shares the same shape.
  return std::shared_ptr<Mesh>(new Mesh(std::move(own), original->source ? original->source : original));
}

Mesh::Mesh(MeshData d, std::shared_ptr<const Mesh> shapeSource) : data(std::move(d)), source(std::move(shapeSource)) {
  MarkChanged();
}

Mesh::~Mesh() { Release(); }

void Mesh::MarkChanged() {
  bounds = Aabb{};
  for (const Vec3& p : data.positions) bounds.Encapsulate(p);
  // A mesh without positions gets a point-sized box at the origin instead of an empty one.
  if (bounds.IsEmpty()) bounds = Aabb{Vec3(0), Vec3(0)};
  const MeshData& shape = Shape();
  twoBones = shape.IsSkinned();
  // Tests the packed bytes, which are what the GPU receives, and stops at the first vertex that
  // uses a third or fourth bone.
  for (size_t i = 0; twoBones && i < data.positions.size(); ++i) {
    const std::array<uint8_t, 4> w = PackWeights(shape, i);
    twoBones = w[2] == 0 && w[3] == 0;
  }
  gpu.dirty = true;
  tally.Set(CpuBytes(data), tally.Uploaded());
}

void Mesh::SetPositions(std::vector<Vec3> positions) {
  data.positions = std::move(positions);
  MarkChanged();
}

SubMesh Mesh::SubMeshAt(int index) const {
  const MeshData& shape = Shape();
  if (shape.subMeshes.empty()) return SubMesh{0, static_cast<uint32_t>(shape.indices.size()), 0};
  // With a sub-mesh list present, an index outside it yields an empty range, which draws nothing.
  if (index < 0 || index >= static_cast<int>(shape.subMeshes.size())) return SubMesh{0, 0, 0};
  SubMesh s = shape.subMeshes[static_cast<size_t>(index)];
  // A sub-mesh reaching past the index list draws only what exists.
  uint32_t total = static_cast<uint32_t>(shape.indices.size());
  if (s.firstIndex > total) s.firstIndex = total;
  // `firstIndex` is clamped first, so this subtraction cannot wrap. With 36 indices, a range
  // starting at 30 with count 12 is cut to 6.
  if (s.indexCount > total - s.firstIndex) s.indexCount = total - s.firstIndex;
  return s;
}

void Mesh::Release() {
  // Buffer names belong to the context that made them. After a context change the same numbers may
  // name other objects, so they are forgotten without being deleted.
  if (gpu.generation != 0 && gpu.generation == GlContextGeneration()) {
    GLuint buffers[] = {gpu.vertexBuffer, gpu.indexBuffer, gpu.skinBuffer};
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &gpu.vao);
  }
  gpu = Gpu{};
  tally.Set(tally.Cpu(), 0);
}

void Mesh::Upload() {
  const MeshData& shape = Shape();
  const size_t n = data.positions.size();
  std::vector<GpuVertex> vertices(n);
  for (size_t i = 0; i < n; ++i) {
    GpuVertex& v = vertices[i];
    v.position = data.positions[i];
    // Attribute lists may be shorter than the positions; the missing entries get defaults.
    v.normal = i < shape.normals.size() ? shape.normals[i] : kVec3Up;
    v.uv = i < shape.uvs.size() ? shape.uvs[i] : Vec2(0);
    v.color = i < shape.colors.size() ? PackColor(shape.colors[i]) : std::array<uint8_t, 4>{255, 255, 255, 255};
  }
  // Indices past the vertex list would read outside the buffer; they collapse to vertex 0.
  std::vector<uint32_t> indices = shape.indices;
  for (uint32_t& i : indices)
    if (i >= n) i = 0;
  std::vector<GpuSkin> skin;
  if (shape.IsSkinned()) {
    skin.resize(n);
    for (size_t i = 0; i < n; ++i) {
      skin[i].bones = i < shape.boneIndices.size() ? shape.boneIndices[i] : std::array<uint8_t, 4>{0, 0, 0, 0};
      skin[i].weights = PackWeights(shape, i);
    }
  }
  // The corners that the triangles of one flat face share are uploaded once. The picture does not change; the
  // vertex stage, which software drawing runs on one thread once per distinct index of a draw, does a third less
  // for meshes made of quads.
  WeldIdenticalVertices(vertices, skin, indices);

  if (gpu.generation != GlContextGeneration()) gpu = Gpu{};
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    gpu.generation = GlContextGeneration();
  }
  // The vertex array comes first because it records the index buffer binding and the attribute
  // pointers set below.
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  // Must run while the vertex buffer is bound, before the skin buffer takes its place, because
  // each pointer captures the current array buffer.
  SetupVertexLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  if (shape.IsSkinned()) {
    if (gpu.skinBuffer == 0) glGenBuffers(1, &gpu.skinBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.skinBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(GpuSkin)), skin.data(), GL_STATIC_DRAW);
    SetupSkinLayout();
  } else {
    // An earlier upload may have enabled these while the mesh was still skinned; left on, they
    // would read the old skin buffer.
    glDisableVertexAttribArray(kAttrBones);
    glDisableVertexAttribArray(kAttrWeights);
  }
  gpu.dirty = false;
  tally.Set(tally.Cpu(), static_cast<int64_t>(vertices.size() * sizeof(GpuVertex) + indices.size() * sizeof(uint32_t) +
                                             skin.size() * sizeof(GpuSkin)));
}

void Mesh::Bind() {
  if (gpu.dirty || gpu.generation != GlContextGeneration()) Upload();
  glBindVertexArray(gpu.vao);
}

}  // namespace bay
