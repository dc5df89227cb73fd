#pragma once
/// A mesh on the CPU side, as content builds it and the renderer uploads it. Skinned meshes carry up to four
/// bone influences per vertex, indexing the skeleton's bone list.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace bay {

struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  int material = 0;  ///< Index into the renderer's material list for this mesh.
};

struct MeshData {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Vec4> colors;                     ///< Linear RGBA per vertex; empty means white.
  std::vector<std::array<uint8_t, 4>> boneIndices;
  std::vector<Vec4> boneWeights;                ///< Sums to 1 where present.
  std::vector<uint32_t> indices;                ///< Triangles, clockwise seen from the front (left-handed).
  std::vector<SubMesh> subMeshes;               ///< Empty means one sub-mesh over all indices.

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  bool IsSkinned() const { return !boneIndices.empty(); }
};

/// An RGBA8 picture, row 0 at the top.
struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  ///< width * height * 4 bytes.
};

}  // namespace bay
