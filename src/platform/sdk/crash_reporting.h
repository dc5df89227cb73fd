#pragma once
/// The crash reporting service the game calls: breadcrumbs, and whether reports are sent at all.

#include <string_view>

namespace bay {

class CrashReporting {
 public:
  virtual ~CrashReporting() = default;
  virtual void SetCollectionEnabled(bool on) = 0;
  virtual void Log(std::string_view message) = 0;
};

}  // namespace bay
