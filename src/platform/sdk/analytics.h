#pragma once
/// The analytics service the game calls: named events with ordered parameters, user properties and consent.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace bay {

struct AnalyticsParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

/// What the player allows the service to store and use.
struct AnalyticsConsent {
  bool analyticsStorage = false;
  bool adStorage = false;
  bool adUserData = false;
  bool adPersonalization = false;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  /// Whether the service can record (a build without it answers false and records nothing).
  virtual bool IsAvailable() const = 0;
  /// Parameters keep their order.
  virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters = {}) = 0;
  virtual void SetConsent(const AnalyticsConsent& consent) = 0;
};

}  // namespace bay
