// The game run without a window, as scripts and time limits run it, ends on a termination signal by its own quit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/system/application.h"

namespace bay {
namespace {

namespace fs = std::filesystem;

/// Waits up to `seconds` for the child to end; its wait status, or -1 when it is still running.
int WaitFor(pid_t child, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

// Its window library takes the signal and leaves a quit among the window's events; with nobody reading those, the
// game ran on until it was killed outright, and never saved as a quit does.
TEST(HeadlessRun, ATerminationSignalEndsItByItsOwnQuit) {
  const fs::path game = fs::path(Application::ProgramFolder()) / "bayline";
  if (!fs::exists(game)) GTEST_SKIP() << "no game program beside the tests at " << game;
  const fs::path profile = fs::temp_directory_path() / ("bay-headless-quit-" + std::to_string(::getpid()));
  fs::create_directories(profile);
  const std::string gamePath = game.string(), profilePath = profile.string();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::execl(gamePath.c_str(), gamePath.c_str(), "--headless", "--silent", "--profile", profilePath.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Long enough to be past its start, into the first scenes.
  const int early = WaitFor(child, 3);
  ASSERT_EQ(early, -1) << "the game ended by itself, status " << early;
  ::kill(child, SIGTERM);
  int status = WaitFor(child, 20);
  if (status == -1) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    ADD_FAILURE() << "the game ran on after the termination signal";
  } else {
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  std::error_code ec;
  fs::remove_all(profile, ec);
}

}  // namespace
}  // namespace bay
