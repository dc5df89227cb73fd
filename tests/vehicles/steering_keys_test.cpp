// How far a held steering key turns a car's wheel at each speed: all the way at a crawl, less the faster it goes and
// the steeper its falloff, never under the least share, and the same backing up as going forward.

#include <gtest/gtest.h>

#include <cmath>

#include "vehicles/controllers/steering_keys.h"

namespace bay {
namespace {

TEST(SteeringKeys, AHeldKeysReachFallsWithSpeedDownToTheLeastShare) {
  SteeringKeys keys;
  keys.FullLockSpeed = 6;
  keys.LeastReach = 0.3f;
  struct Case {
    float speed, reach;
  } cases[] = {{0, 1}, {5, 1}, {6, 1}, {12, 0.5f}, {15, 0.4f}, {20, 0.3f}, {40, 0.3f}, {-12, 0.5f}};
  for (const Case& c : cases) EXPECT_NEAR(keys.Reach(c.speed), c.reach, 1e-5f) << c.speed << " m/s";
}

TEST(SteeringKeys, ASteeperFalloffTakesTheReachDownFasterPastFullLock) {
  SteeringKeys keys;
  keys.FullLockSpeed = 5;
  keys.LeastReach = 0.05f;
  keys.Falloff = 2;
  struct Case {
    float speed, reach;
  } cases[] = {{4, 1}, {5, 1}, {10, 0.25f}, {20, 0.0625f}, {40, 0.05f}, {-10, 0.25f}};
  for (const Case& c : cases) EXPECT_NEAR(keys.Reach(c.speed), c.reach, 1e-5f) << c.speed << " m/s";
}

// Past the knee the reach falls by the second falloff, from where the first one left it; a knee at or under full
// lock's speed is no knee.
TEST(SteeringKeys, PastTheKneeTheReachFallsByTheSecondFalloff) {
  SteeringKeys keys;
  keys.FullLockSpeed = 4;
  keys.LeastReach = 0.1f;
  keys.Falloff = 1;
  keys.KneeSpeed = 8;
  keys.FalloffPastKnee = 2;
  struct Case {
    float speed, reach;
  } cases[] = {{4, 1}, {6, 4.0f / 6}, {8, 0.5f}, {16, 0.125f}, {-16, 0.125f}, {40, 0.1f}};
  for (const Case& c : cases) EXPECT_NEAR(keys.Reach(c.speed), c.reach, 1e-5f) << c.speed << " m/s";
  keys.KneeSpeed = 3;
  EXPECT_NEAR(keys.Reach(16), 0.25f, 1e-5f) << "a knee under full lock's speed";
}

// Held on round a corner, the key's reach falls by the corner's own knee, falloff and least share, from the same full
// lock's speed and first falloff; its ramp takes the usual moment to that reach. Without a corner knee a corner
// takes the usual reach.
TEST(SteeringKeys, RoundACornerTheReachFallsByTheCornersOwnKnee) {
  SteeringKeys keys;
  keys.FullLockSpeed = 4;
  keys.Falloff = 1;
  keys.KneeSpeed = 5;
  keys.FalloffPastKnee = 2;
  keys.LeastReach = 0.05f;
  keys.ReachTime = 0.2f;
  keys.LongestReachTime = 0.5f;
  EXPECT_NEAR(keys.CornerReach(10), keys.Reach(10), 1e-6f) << "no corner knee";
  keys.CornerKneeSpeed = 8;
  keys.CornerFalloffPastKnee = 3;
  keys.CornerLeastReach = 0.2f;
  struct Case {
    float speed, reach, cornerReach, cornerRamp;  ///< m/s; shares of full lock; seconds from straight to full lock
  } cases[] = {{4, 1, 1, 0.2f}, {6, 0.8f * 25.0f / 36, 4.0f / 6, 0.45f}, {16, 0.078125f, 0.2f, 2.5f},
               {-16, 0.078125f, 0.2f, 2.5f}, {40, 0.05f, 0.2f, 2.5f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(keys.Reach(c.speed), c.reach, 1e-5f) << c.speed << " m/s";
    EXPECT_NEAR(keys.CornerReach(c.speed), c.cornerReach, 1e-5f) << c.speed << " m/s";
    EXPECT_NEAR(keys.CornerRampTime(c.speed), c.cornerRamp, 1e-5f) << c.speed << " m/s";
  }
}

// At a crawl a held key takes the quick moment to full lock; at speed, where it turns the wheel less, it takes longer
// to get there, up to the longest moment, so a short tap at speed turns the wheel only a little.
TEST(SteeringKeys, AHeldKeyTakesLongerToItsReachTheFasterTheCarGoes) {
  SteeringKeys keys;
  keys.FullLockSpeed = 5;
  keys.LeastReach = 0.25f;
  keys.Falloff = 2;
  keys.ReachTime = 0.2f;
  keys.LongestReachTime = 0.5f;
  struct Case {
    float speed, ramp;  ///< m/s; seconds from straight to full lock
  } cases[] = {{0, 0.2f}, {5, 0.2f}, {7.0710678f, 0.8f}, {10, 2}, {40, 2}, {-7.0710678f, 0.8f}};
  for (const Case& c : cases) EXPECT_NEAR(keys.RampTime(c.speed), c.ramp, 1e-5f) << c.speed << " m/s";
  keys.LeastReach = 0;
  EXPECT_TRUE(std::isfinite(keys.RampTime(1e6f))) << "a reach of nothing still ramps";
}


// At a standstill a held key turns the wheel at the crawl's quick moment and a let-go wheel comes back over the
// crawl's longer one; both ease into the moments of speed as the car comes up to full lock's speed, and keep to them
// past it. Unset, the crawl takes the moments of speed.
TEST(SteeringKeys, AtACrawlTheWheelTurnsAtOnceAndComesBackOverAMoment) {
  SteeringKeys keys;
  keys.FullLockSpeed = 4;
  keys.ReachTime = 0.25f;
  keys.LongestReachTime = 0.5f;
  keys.ReturnTime = 0.1f;
  keys.CrawlReachTime = 0.05f;
  keys.CrawlReturnTime = 0.3f;
  struct Case {
    float speed, ramp, back;  ///< m/s; seconds from straight to full lock, and back
  } cases[] = {{0, 0.05f, 0.3f}, {2, 0.1f, 0.25f}, {-2, 0.1f, 0.25f}, {4, 0.25f, 0.1f}, {6, 0.5625f, 0.1f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(keys.RampTime(c.speed), c.ramp, 1e-5f) << c.speed << " m/s";
    EXPECT_NEAR(keys.BackTime(c.speed), c.back, 1e-5f) << c.speed << " m/s";
  }
  keys.CrawlReachTime = keys.CrawlReturnTime = 0;
  EXPECT_NEAR(keys.RampTime(0), 0.25f, 1e-5f);
  EXPECT_NEAR(keys.BackTime(0), 0.1f, 1e-5f);
}

// Round a crossing's corner a shorter car gets the wheel angle that puts it on the same circle as a car of the set
// wheelbase: the tangent of its angle shortened by the ratio of the two, or by a power of it, which puts it on a
// wider circle. A car as long or longer, one whose wheelbase is not known, and keys with no wheelbase set keep the
// reach of the speed.
TEST(SteeringKeys, RoundACrossingsCornerAShortCarIsTurnedOnTheLineOfTheSetWheelbase) {
  SteeringKeys keys;
  keys.CrossingWheelBase = 3;
  const float lock = 30 * kDeg2Rad;
  struct Case {
    float reach, wheelBase, expected;
  } cases[] = {
      {1, 2.4f, std::atan(std::tan(lock) * 0.8f) / lock},
      {0.5f, 1.5f, std::atan(std::tan(lock * 0.5f) * 0.5f) / lock},
      {1, 3, 1},
      {0.7f, 4.5f, 0.7f},
      {0.7f, 0, 0.7f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(keys.ReachForWheelBase(c.reach, c.wheelBase), c.expected, 1e-5f) << c.reach << " at " << c.wheelBase;
  keys.CrossingWheelBasePower = 2;
  EXPECT_NEAR(keys.ReachForWheelBase(1, 2.4f), std::atan(std::tan(lock) * 0.64f) / lock, 1e-5f);
  EXPECT_EQ(keys.ReachForWheelBase(0.7f, 4.5f), 0.7f);
  keys.CrossingWheelBase = 0;
  EXPECT_EQ(keys.ReachForWheelBase(1, 2.4f), 1);
}

}  // namespace
}  // namespace bay
