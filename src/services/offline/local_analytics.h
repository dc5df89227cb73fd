#pragma once
/// A local analytics service: each event is appended as one JSON line to a file in the profile folder and kept in
/// memory for tests. Parameters keep their order. Consent and user properties are only recorded.

#include <string>
#include <vector>

#include "platform/sdk/analytics.h"

namespace bay {

class LocalAnalytics : public Analytics {
 public:
  struct Record {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
  };
  static constexpr const char* kFileName = "analytics.jsonl";

  /// `folder` empty keeps events in memory only.
  explicit LocalAnalytics(std::string folder);
  bool IsAvailable() const override { return available; }
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
  void SetConsent(const AnalyticsConsent& given) override { consent = given; }

  const std::vector<Record>& Events() const { return events; }
  int Count(std::string_view name) const;
  bool available = true;  ///< Tests switch the service off.
  AnalyticsConsent consent;

 private:
  std::string path;
  std::vector<Record> events;
};

}  // namespace bay
