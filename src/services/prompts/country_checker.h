#pragma once
/// Asks a country look-up service once, when created, for the country of the device's public address, and notes
/// whether it is Russia. The address is a setting; while it is empty no request leaves the machine.

#include <string>

#include "platform/core/component.h"

namespace bay {

struct GeoLocation {
  std::string query, city, region, regionCode, regionName, countryCode, countryName;
  int status = 0;
};

class CountryChecker : public Component {
 public:
  static constexpr const char* kPath = "/country";
  static constexpr float kTimeoutSeconds = 10;
  static inline bool russiaCountry = false;

  /// The service's base address; empty takes the deployment setting.
  std::string serviceUrl;

  void OnCreate() { GetCountryFromIP(); }
  void GetCountryFromIP();
  /// Handles the answer; public so a test can feed one without a server.
  static void OnAnswer(bool ok, const std::string& body, const std::string& error);
  bool Finished() const { return finished; }

 private:
  bool finished = false;
};

}  // namespace bay
