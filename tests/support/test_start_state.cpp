// Each test starts from what a fresh process would hold, so a test passes or fails the same whether it runs alone
// or after others in one process: a clock fixed by the last test no longer runs on into this one, and a log filter
// a launch narrowed (the remote values do, for devices they do not know) no longer hides this test's lines, and the
// remote values and ad state a launch starts from are back at their defaults for tests that launch no game.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "services/offline/offline_services.h"

namespace bay {
namespace {

class TestStartState : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    WallClock::Set(-1);
    Log::SetFilter(LogLevel::Info);
    OfflineServices::ResetForLaunch();
  }
};

struct Install {
  Install() { ::testing::UnitTest::GetInstance()->listeners().Append(new TestStartState); }
} install;

}  // namespace
}  // namespace bay
