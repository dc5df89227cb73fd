/*
 * Checks that ClosestOnSegment, in the plane and in space, returns the nearest point of a segment
 * and never one beyond its ends.
 */
#include <gtest/gtest.h>

#include "platform/math/math.h"

namespace bay {
namespace {

TEST(ClosestOnSegment, ClampsToTheEndsAndTakesANoLengthSegmentAsItsPoint) {
  struct Case {
    const char* what;
    Vec2 p, a, b, want;
  };
  // On the slanted segment the projection is (0*2 + 2*2) / 8 = 0.5, giving (1, 1). With no length
  // that divisor is zero.
  const Case cases[] = {
      {"beside the middle", {1, 2}, {0, 0}, {4, 0}, {1, 0}},
      {"before the start", {-3, 1}, {0, 0}, {4, 0}, {0, 0}},
      {"past the end", {9, -1}, {0, 0}, {4, 0}, {4, 0}},
      {"on a slanted segment", {0, 2}, {0, 0}, {2, 2}, {1, 1}},
      {"a segment of no length", {5, 5}, {1, 1}, {1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    const Vec2 q = ClosestOnSegment(c.p, c.a, c.b);
    EXPECT_NEAR(q.x, c.want.x, 1e-6f) << c.what;
    EXPECT_NEAR(q.y, c.want.y, 1e-6f) << c.what;
  }
  const Vec3 q = ClosestOnSegment(Vec3(1, 5, 2), Vec3(0, 0, 0), Vec3(0, 4, 0));
  EXPECT_FLOAT_EQ(Distance(q, Vec3(0, 4, 0)), 0) << "in space, past the end";
}

}  // namespace
}  // namespace bay
