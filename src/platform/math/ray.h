#pragma once
/// A half-line from an origin along a unit direction (camera rays, casts).

#include "platform/math/math.h"

namespace bay {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  ///< Unit length, or zero for a ray that hits nothing.
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace bay
