#pragma once
/// An axis-aligned box by its corners, as the renderer culls with; physics keeps its own centre-and-extents box.

#include <algorithm>
#include <limits>

#include "platform/math/math.h"

namespace bay {

struct Aabb {
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{-std::numeric_limits<float>::max()};

  bool IsEmpty() const { return min.x > max.x; }
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
  Vec3 Size() const { return max - min; }
  void Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Encapsulate(const Aabb& b) {
    if (b.IsEmpty()) return;
    min = glm::min(min, b.min);
    max = glm::max(max, b.max);
  }
  void Expand(float amount) {
    min -= Vec3(amount);
    max += Vec3(amount);
  }
  /// The box around this one after `m` moves it.
  Aabb Transformed(const Mat4& m) const {
    if (IsEmpty()) return *this;
    Vec3 c = Vec3(m * Vec4(Center(), 1.0f));
    Vec3 e = Extents();
    Vec3 r{std::abs(m[0][0]) * e.x + std::abs(m[1][0]) * e.y + std::abs(m[2][0]) * e.z,
           std::abs(m[0][1]) * e.x + std::abs(m[1][1]) * e.y + std::abs(m[2][1]) * e.z,
           std::abs(m[0][2]) * e.x + std::abs(m[1][2]) * e.y + std::abs(m[2][2]) * e.z};
    return Aabb{c - r, c + r};
  }
};

}  // namespace bay
