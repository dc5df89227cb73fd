#pragma once
/// An axis-aligned rectangle: a corner (x, y) at its minimum and a size, in pixels or layout units.

#include <algorithm>

#include "platform/math/math.h"

namespace bay {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 Size() const { return {width, height}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool Empty() const { return width <= 0 || height <= 0; }
  static Rect FromMinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  Rect Intersect(const Rect& o) const {
    Vec2 lo = glm::max(Min(), o.Min()), hi = glm::min(Max(), o.Max());
    return FromMinMax(lo, glm::max(lo, hi));
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace bay
