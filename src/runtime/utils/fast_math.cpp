/*
 * Solves segment crossings with 2D cross products and builds the rectangle test on top of them.
 */
#include "runtime/utils/fast_math.h"

namespace bay {
namespace {

float Cross2(const Vec3& p, const Vec3& q) { return p.x * q.y - p.y * q.x; }

}  // namespace

// Solves a1 + t*dA = b1 + u*dB. For (0,0)-(4,4) and (0,4)-(4,0), d is -32 and t and u are both
// 0.5, giving (2,2). Parallel segments have d = 0 and count as not crossing, even when they
// overlap.
bool FastMath::Intersects(const Vec3& a1, const Vec3& a2, const Vec3& b1, const Vec3& b2, Vec3& point) {
  point = kVec3Zero;
  Vec3 dA = a2 - a1, dB = b2 - b1, w = b1 - a1;
  float d = Cross2(dA, dB);
  if (d == 0) return false;
  float t = Cross2(w, dB) / d;
  if (t < 0 || t > 1) return false;
  float u = Cross2(w, dA) / d;
  if (u < 0 || u > 1) return false;
  point = Vec3(a1.x + t * dA.x, a1.y + t * dA.y, a1.z + t * (a2.z - a1.z));
  return true;
}

Vec3 FastMath::LineIntersectionRect(const Vec3& start, const Vec3& end, const ScreenRect& r) {
  const Vec3 corners[4][2] = {
      {{r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}},  // right
      {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}},  // left
      {{r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}},  // top
      {{r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}},  // bottom
  };
  Vec3 point{0};
  // A line across the whole rectangle reports the first edge in the list, not the one nearest to
  // `start`.
  for (const auto& edge : corners)
    if (Intersects(start, end, edge[0], edge[1], point)) return point;
  return kVec3Zero;
}

bool FastMath::PointInRect(const Vec3& p, const ScreenRect& r) {
  return p.x >= r.xMin() && p.x <= r.xMin() + r.width && p.y >= r.yMin() && p.y <= r.yMin() + r.height;
}

Vec3 FastMath::SetVectorLength(const Vec3& vector, float length) {
  float current = Length(vector);
  // Guards the division below against a length near zero.
  if (current <= kMinLength) return kVec3Zero;
  return vector / current * length;
}

}  // namespace bay
