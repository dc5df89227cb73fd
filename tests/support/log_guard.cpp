#include "support/log_guard.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace bay {
namespace {

int allowDepth = 0;

/// Counts errors logged outside an allowance between a test's start and end.
class LogGuard : public ::testing::EmptyTestEventListener {
 public:
  LogGuard() {
    handle = Log::AddListener([this](LogLevel level, std::string_view message) {
      if (level != LogLevel::Error || allowDepth > 0 || !running) return;
      ++unexpected;
      if (first.empty()) first = std::string(message);
    });
  }

  void OnTestStart(const ::testing::TestInfo&) override {
    running = true;
    unexpected = 0;
    first.clear();
    allowDepth = 0;
  }

  // End events reach the last-appended listener first, while the test is still current, so the failure is the
  // test's own and the printer reports it.
  void OnTestEnd(const ::testing::TestInfo&) override {
    running = false;
    if (unexpected > 0) ADD_FAILURE() << unexpected << " unexpected error(s) logged; first: " << first;
  }

  int handle = 0;
  bool running = false;
  int unexpected = 0;
  std::string first;
};

struct Install {
  Install() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LogGuard);
  }
} install;

}  // namespace

AllowLoggedErrors::AllowLoggedErrors() { ++allowDepth; }
AllowLoggedErrors::~AllowLoggedErrors() { --allowDepth; }

}  // namespace bay
