#pragma once

#include "platform/math/math.h"

namespace bay {

/// A screen rectangle: corner and size (pixels).
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
};

/// 2D geometry (x and y) for the screen-edge marks.
class FastMath {
 public:
  static constexpr float kMinLength = 0.00001f;

  /// Whether two segments cross; `point` is the crossing (z along the first segment), else zero.
  static bool Intersects(const Vec3& a1, const Vec3& a2, const Vec3& b1, const Vec3& b2, Vec3& point);
  /// The first crossing with the right, left, top and bottom edges, in that order; zero when none.
  static Vec3 LineIntersectionRect(const Vec3& start, const Vec3& end, const ScreenRect& rect);
  /// Edges included.
  static bool PointInRect(const Vec3& point, const ScreenRect& rect);
  /// The vector's direction at the length; zero for a vector of length `kMinLength` or less.
  static Vec3 SetVectorLength(const Vec3& vector, float length);
};

}  // namespace bay
