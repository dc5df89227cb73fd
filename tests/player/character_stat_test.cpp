/*
 * Checks CharacterStat's arithmetic on a bare object without a scene: clamping, the fallback for a
 * maximum of zero, and regeneration stepped by hand through DoFixedUpdate.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "player/stats/character_stat.h"

namespace bay {
namespace {

TEST(CharacterStatTest, ChangesStayWithinZeroAndMax) {
  struct Case {
    float start, op;
    bool set;
    float expected;
  } cases[] = {{20, -30, false, 0}, {80, 50, false, 100}, {50, 150, true, 100}, {50, -1, true, 0}};
  for (auto& c : cases) {
    CharacterStat s("Health", 100, 0);
    s.Setup(c.start, 100);
    if (c.set) {
      s.Set(c.op);
    } else {
      s.Change(c.op);
    }
    EXPECT_FLOAT_EQ(s.Current, c.expected);
  }
}

TEST(CharacterStatTest, SetupKeepsMaxForNonPositiveAndRegenerationSettlesAtMax) {
  Time::Reset();
  CharacterStat s("Stamina", 100, 2);
  s.Setup(50, 0);
  EXPECT_FLOAT_EQ(s.Max, 100);
  EXPECT_FLOAT_EQ(s.Current, 50);
  s.Setup(99.98f, 100);
  s.DoFixedUpdate();
  // One step adds 2 per second times 0.02 s, taking 99.98 to 100.02: a step may pass the maximum,
  // and the next one settles it.
  EXPECT_NEAR(s.Current, 100.02f, 1e-4);
  s.DoFixedUpdate();
  EXPECT_FLOAT_EQ(s.Current, 100);
}

TEST(CharacterStatTest, ANewRegenerationRateTakesEffectAtOnce) {
  Time::Reset();
  CharacterStat s("Stamina", 100, 1);
  s.Setup(10, 100);
  // A step at the old rate comes first, so a rate held over from it would show.
  s.DoFixedUpdate();
  s.SetRegenPerSecond(10);
  float before = s.Current;
  s.DoFixedUpdate();
  EXPECT_NEAR(s.Current - before, 10 * Time::FixedDelta(), 1e-5);
}

}  // namespace
}  // namespace bay
