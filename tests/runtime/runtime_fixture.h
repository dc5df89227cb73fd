#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "test_preferences.h"

namespace bay {

/// An engine with one empty scene loaded, and a record of what was logged.
class RuntimeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    SceneManager::Register("RuntimeTest", [](Scene&) {});
    engine.LoadSceneNow("RuntimeTest", false);
    logHandle = Log::AddListener([this](LogLevel level, std::string_view m) {
      logged.push_back({level, std::string(m)});
    });
    Log::SetEcho(false);
  }
  void TearDown() override {
    engine.Shutdown();
    Log::RemoveListener(logHandle);
    Log::SetEcho(true);
  }
  /// Runs physics steps of the fixed delta, one frame each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(Time::FixedDelta());
  }
  int CountLogged(LogLevel level, std::string_view text) const {
    int n = 0;
    for (auto& [l, m] : logged)
      if (l == level && m == text) ++n;
    return n;
  }
  int CountLevel(LogLevel level) const {
    int n = 0;
    for (auto& [l, m] : logged)
      if (l == level) ++n;
    return n;
  }

  Engine engine;
  std::vector<std::pair<LogLevel, std::string>> logged;
  int logHandle = 0;
};

/// The same with a preferences store of the test's own, open before the scene loads and until after the engine is
/// shut down.
class StoredRuntimeFixture : public RuntimeFixture {
 protected:
  void SetUp() override {
    prefs = std::make_unique<TestPreferences>();
    RuntimeFixture::SetUp();
  }
  void TearDown() override {
    RuntimeFixture::TearDown();
    prefs.reset();
  }

  std::unique_ptr<TestPreferences> prefs;
};

}  // namespace bay
