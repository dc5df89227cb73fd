// How fast a racer lets itself go for the bends of the way ahead.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vehicles/autopilot/autopilot.h"

namespace bay {
namespace {

/// The speed (km/h) from which braking at the planned rate over `metres` ends at `bend` km/h.
float BrakedTo(float bend, float metres) {
  const float v = bend / 3.6f;
  return std::sqrt(v * v + 2 * Autopilot::kBendBraking * metres) * 3.6f;
}

TEST(AutopilotBends, ARacerBrakesInTimeForTheBendsAheadAndFollowsTheOneItIsIn) {
  const Vec3 at{0, 0.5f, 0}, north{0, 0, 1};
  const float slow = Autopilot::kBendSpeed;
  // Through a turn whose legs have that cosine, for a car that would go at 120.
  auto through = [slow](float cosine) { return slow + (120 - slow) * std::pow(cosine, Autopilot::kBendOpening); };
  const struct {
    const char* what;
    std::vector<Vec3> way;
    float cruise, expected;  // km/h
  } cases[] = {
      {"no way at all", {}, 120, 120},
      {"a straight", {{0, 0, 100}, {0, 0, 200}}, 120, 120},
      // A right angle is taken at the bend speed, braking at the planned rate over the way left to it.
      {"a right angle 100 m ahead", {{0, 0, 100}, {100, 0, 100}}, 120, BrakedTo(slow, 100)},
      {"a right angle 10 m ahead", {{0, 0, 10}, {100, 0, 10}}, 120, BrakedTo(slow, 10)},
      {"a hairpin 10 m ahead", {{0, 0, 10}, {0, 0, -90}}, 120, BrakedTo(slow, 10)},
      // Two half turns a step apart are one right angle, not two gentle bends.
      {"a jog of two corners 50 m ahead", {{0, 0, 50}, {1, 0, 51}, {100, 0, 51}}, 120, BrakedTo(through(0.01f), 50)},
      // In the bend: the next corner lies off to the side, so the turn to it is still to be made.
      {"a corner due east", {{50, 0, 0}, {100, 0, 0}}, 120, slow},
      {"a corner half right", {{50, 0, 50}, {100, 0, 100}}, 120, through(0.70711f)},
      // A slow car is never asked to go faster than it would.
      {"a slow car before a right angle", {{0, 0, 1.5f}, {100, 0, 1.5f}}, slow * 0.8f, slow * 0.8f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Autopilot::BendSpeedAlong(c.way, at, north, c.cruise), c.expected, 0.1f) << c.what;
  // A racer told to take its bends slower than a chase car brakes for them sooner.
  EXPECT_NEAR(Autopilot::BendSpeedAlong({{0, 0, 100}, {100, 0, 100}}, at, north, 120, 20), BrakedTo(20, 100), 0.1f);
}

// A path round the corner of a block turns at the mesh's edge; a racer's way turns out on the road, as far from the
// kerbs of both streets as it is told, and heads for its destination where the path does.
TEST(AutopilotBends, ARacersWayTurnsClearOfTheCornerItGoesRound) {
  const Vec3 from{0, 0, 0};
  const struct {
    const char* what;
    std::vector<Vec3> corners, expected;
  } cases[] = {
      {"a left turn round a corner 50 m ahead", {{0, 0, 50}, {-100, 0, 50}}, {{5, 0, 55}, {-100, 0, 50}}},
      {"a right turn", {{0, 0, 50}, {100, 0, 50}}, {{-5, 0, 55}, {100, 0, 50}}},
      {"a straight on through a corner", {{0, 0, 50}, {0, 0, 100}}, {{0, 0, 50}, {0, 0, 100}}},
      {"the destination alone", {{30, 0, 50}}, {{30, 0, 50}}},
      // A hairpin's corner would go far off; it moves twice the inset at most.
      {"a hairpin", {{0, 0, 50}, {0.5f, 0, 0}}, {{0, 0, 60}, {0.5f, 0, 0}}},
  };
  for (const auto& c : cases) {
    const std::vector<Vec3> way = Autopilot::InsetCorners(c.corners, from, 5);
    ASSERT_EQ(way.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < way.size(); ++i) EXPECT_LT(Length(way[i] - c.expected[i]), 0.1f) << c.what << " corner " << i;
  }
}

// Squeezed by a car beside it on the side its way lies to, a racer lifts to drop in behind it; a car on the other
// side, or one beside it while its way runs straight on, leaves its speed alone.
TEST(AutopilotBends, ARacerBlockedOnTheSideItsWayLiesDropsInBehindTheCar) {
  const float own = 40, wanted = 60;  // km/h
  const float behind = own * Autopilot::kGiveWayShare;
  const struct {
    const char* what;
    float steer;
    bool left, right;
    float expected;
  } cases[] = {
      {"way to the right, blocked on the right", 0.6f, false, true, behind},
      {"way to the left, blocked on the left", -0.6f, true, false, behind},
      {"way to the right, blocked on the left", 0.6f, true, false, wanted},
      {"way straight on, blocked on both sides", 0.1f, true, true, wanted},
      {"nothing beside it", -0.9f, false, false, wanted},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(Autopilot::GiveWay(wanted, c.steer, c.left, c.right, own), c.expected) << c.what;
  // Already slower than it would drop to, it keeps the lower speed.
  EXPECT_FLOAT_EQ(Autopilot::GiveWay(20, 0.6f, false, true, own), 20);
}

}  // namespace
}  // namespace bay
