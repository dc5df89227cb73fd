#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/storage/preferences.h"

namespace bay {

/// A preferences store of its own for one test, so tests run in parallel processes never share a file.
class TestPreferences {
 public:
  TestPreferences() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(getpid());
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised names
    folder = std::filesystem::path(::testing::TempDir()) / ("bayline_prefs_" + name);
    Preferences::Open(folder.string());
    Preferences::DeleteAll();
  }
  ~TestPreferences() {
    Preferences::Close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  /// The store's folder, for a test that reads the file as a killed game would leave it.
  const std::filesystem::path& Folder() const { return folder; }
  /// Closes and opens the same store again, as a new launch does.
  void Reopen() {
    Preferences::Close();
    Preferences::Open(folder.string());
  }

 private:
  std::filesystem::path folder;
};

}  // namespace bay
