#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/metro_stations.h"

namespace bay {
namespace {

// Each side of the sign cube carries the letter: every corner of it stands on or off a face, never inside the cube
// where the cube's own faces would hide it, and within that face's edges; each face has the letter's front facing
// out, just proud of it.
TEST(MetroSign, TheLetterStandsOnEveryFaceOfTheCubeWithinItsEdges) {
  constexpr float kSide = 0.9f, kHalf = kSide * 0.5f, kSlack = 1e-4f;
  const MeshData letters = MetroSignLetters(kSide);
  ASSERT_FALSE(letters.positions.empty());
  for (const Vec3& p : letters.positions) {
    const float out = std::max(std::fabs(p.x), std::fabs(p.z));
    EXPECT_GE(out, kHalf - kSlack) << p.x << " " << p.z;
    EXPECT_LT(out, kHalf + 0.1f);
    EXPECT_LT(std::fabs(p.y), kHalf);
    EXPECT_LT(std::min(std::fabs(p.x), std::fabs(p.z)), kHalf);  // off the cube's edges
  }
  const Vec3 ways[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
  for (const Vec3& way : ways) {
    bool front = false;
    for (size_t i = 0; i < letters.positions.size(); ++i)
      front |= glm::dot(letters.normals[i], way) > 0.99f && glm::dot(letters.positions[i], way) > kHalf + kSlack;
    EXPECT_TRUE(front) << "no letter facing " << way.x << " " << way.z;
  }
}

}  // namespace
}  // namespace bay
