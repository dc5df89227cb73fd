// Each test starts from what a fresh process would hold, so a test passes or fails the same whether it runs alone
// or after others in one process: a clock fixed by the last test no longer runs on into this one.

#include <gtest/gtest.h>

#include "platform/core/wall_clock.h"

namespace bay {
namespace {

class TestStartState : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { WallClock::Set(-1); }
};

struct Install {
  Install() { ::testing::UnitTest::GetInstance()->listeners().Append(new TestStartState); }
} install;

}  // namespace
}  // namespace bay
