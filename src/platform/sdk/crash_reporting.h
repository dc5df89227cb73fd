#pragma once
/// The crash reporting service the game calls: breadcrumbs, handled errors and keys attached to reports.

#include <string_view>

namespace bay {

class CrashReporting {
 public:
  virtual ~CrashReporting() = default;
  virtual void SetCollectionEnabled(bool on) = 0;
  virtual void Log(std::string_view message) = 0;
  virtual void RecordError(std::string_view message) = 0;
  virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
  virtual void SetUserId(std::string_view id) = 0;
};

}  // namespace bay
