// Each test starts from what a fresh process would hold, so a test passes or fails the same whether it runs alone
// or after others in one process: a clock fixed by the last test no longer runs on into this one, and a log filter
// a launch narrowed (the remote values do, for devices they do not know) no longer hides this test's lines, and the
// remote values and ad state a launch starts from are back at their defaults for tests that launch no game.
// The tests read the shipped data folder through the working folder, as the test runner starts them in the
// repository; started from anywhere else (the build folder, say) they first move to the repository of their build.

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "app/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/system/application.h"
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

void EnterTheRepository() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory("data", ec)) return;
  if (std::optional<std::string> data = DataFolder::Resolve("data", Application::ProgramFolder()))
    fs::current_path(fs::path(*data).parent_path(), ec);
}

struct Install {
  Install() {
    EnterTheRepository();
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestStartState);
  }
} install;

}  // namespace
}  // namespace bay
