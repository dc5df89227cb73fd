#pragma once
// Platform-private: the vertex layout that every mesh, batch and dynamic buffer shares.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/math.h"

namespace bay {

struct GpuVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  std::array<uint8_t, 4> color;
};

struct GpuSkin {
  std::array<uint8_t, 4> bones;
  std::array<uint8_t, 4> weights;
};

enum VertexAttribute {
  kAttrPosition = 0,
  kAttrNormal = 1,
  kAttrUv = 2,
  kAttrColor = 3,
  kAttrBones = 4,
  kAttrWeights = 5
};

/// Points the vertex attributes at the bound array buffer of `GpuVertex`.
void SetupVertexLayout();
void SetupSkinLayout();
std::array<uint8_t, 4> PackColor(const Vec4& linear);
/// Merges vertices whose uploaded bytes are the same (with `skin`, when it has one entry per vertex, its bytes too)
/// and points the indices at the survivors, which keep their first order.
void WeldIdenticalVertices(std::vector<GpuVertex>& vertices, std::vector<GpuSkin>& skin,
                           std::vector<uint32_t>& indices);

}  // namespace bay
