#pragma once
/// The install attribution service the game calls: start, the install's conversion data, and attributed events.

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/sdk/analytics.h"

namespace bay {

class InstallAttribution {
 public:
  virtual ~InstallAttribution() = default;
  /// Gives the client the app's attribution key; the first call, before `Start`.
  virtual void SetApiKey(std::string_view /*key*/) {}
  virtual void Start() = 0;
  virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters = {}) = 0;
  /// Names the store the app was installed from.
  virtual void SetAppStore(std::string_view /*store*/) {}
  /// Lets the service count the impressions of ads shown by another service; `source` names the service and the
  /// ad kind.
  virtual void SubscribeAdImpressions(std::string_view /*source*/, std::string_view /*adUnitId*/) {}
};

}  // namespace bay
