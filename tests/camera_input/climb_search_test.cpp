#include <gtest/gtest.h>

#include "camera_input/modes/climb_search.h"

namespace bay {
namespace {

constexpr float kStep = 0.1f;  // rad a coarse step
constexpr int kSteps = 10;
constexpr int kHalvings = 3;
constexpr float kFine = kStep / 8;

// Wherever the search starts, it lands on the least fine tilt that clears, or on none.
TEST(ClimbSearch, FindsTheLeastFineTiltThatClearsFromAnyStart) {
  struct Case {
    int firstClear;  // fine step from which the tilts clear; past the last one: none does
    float last;      // rad the previous search found
  };
  const Case cases[] = {{1, 0},           {13, 0},          {80, 0},         {81, 0},          {13, 13 * kFine},
                        {13, 14 * kFine}, {13, 70 * kFine}, {13, 2 * kFine}, {40, 39 * kFine}, {1, 40 * kFine},
                        {80, 1 * kFine},  {81, 79 * kFine}, {27, 9.0f}};
  for (const Case& c : cases) {
    ClimbSearch search(kStep, kSteps, kHalvings, [&](float tilt) { return tilt >= c.firstClear * kFine - 1e-5f; });
    const float want = c.firstClear <= kSteps * 8 ? c.firstClear * kFine : 0;
    EXPECT_NEAR(search.Find(c.last), want, 1e-5f) << "first clear " << c.firstClear << ", from " << c.last;
  }
}

// A view that holds its climb tests a couple of tilts a frame, not the whole way up.
TEST(ClimbSearch, AHeldClimbTestsOnlyTheTiltsNextToIt) {
  int tests = 0;
  ClimbSearch search(kStep, kSteps, kHalvings, [&](float tilt) {
    ++tests;
    return tilt >= 57 * kFine - 1e-5f;
  });
  EXPECT_NEAR(search.Find(57 * kFine), 57 * kFine, 1e-5f);
  EXPECT_LE(tests, 2);
  tests = 0;
  ClimbSearch cold(kStep, kSteps, kHalvings, [&](float tilt) {
    ++tests;
    return tilt >= 57 * kFine - 1e-5f;
  });
  EXPECT_NEAR(cold.Find(0), 57 * kFine, 1e-5f);
  EXPECT_EQ(tests, 8 + kHalvings);  // up by coarse steps to the eighth, then halved down to the fine one
}

}  // namespace
}  // namespace bay
