#include <gtest/gtest.h>

#include <vector>

#include "runtime/ticks/slow_update_proc.h"

namespace bay {
namespace {

struct TickCase {
  float period;
  float step;
  int steps;
  std::vector<int> fired;  ///< 1-based steps on which the callback ran.
};

class SlowTick : public ::testing::TestWithParam<TickCase> {};

TEST_P(SlowTick, FiresOnTheExpectedSteps) {
  const TickCase& c = GetParam();
  std::vector<int> fired;
  int step = 0;
  SlowUpdateProc proc([&] { fired.push_back(step); }, c.period);
  for (step = 1; step <= c.steps; ++step) proc.ProceedOnFixedUpdate(c.step);
  EXPECT_EQ(fired, c.fired);
}

INSTANTIATE_TEST_SUITE_P(Periods, SlowTick,
                         ::testing::Values(TickCase{1, 0.25f, 12, {1, 5, 9}},  // first step fires, then once per period
                                           TickCase{0.1f, 0.25f, 4, {1, 2, 3, 4}}));  // a long step never catches up

TEST(SlowTickPeriod, ANewPeriodCountsFromTheNextRunAndDeltaTimeIsThePeriodAtFirst) {
  std::vector<int> fired;
  int step = 0;
  float firstDelta = -1;
  SlowUpdateProc* self = nullptr;
  SlowUpdateProc proc(
      [&] {
        fired.push_back(step);
        if (firstDelta < 0) firstDelta = self->DeltaTime();
      },
      1);
  self = &proc;
  step = 1;
  proc.ProceedOnFixedUpdate(0.25f);
  proc.SetUpdateTime(0.1f);  // the 1 s countdown already running must finish first
  for (step = 2; step <= 6; ++step) proc.ProceedOnFixedUpdate(0.25f);
  EXPECT_FLOAT_EQ(firstDelta, 1);
  EXPECT_EQ(fired, (std::vector<int>{1, 5, 6}));
}

}  // namespace
}  // namespace bay
