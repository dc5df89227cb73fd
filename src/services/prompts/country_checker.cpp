/*
 * Sends one web request for the country and turns the answer into the static russiaCountry flag.
 * The flag is shared by all instances, so it outlives the component that asked; `finished` belongs
 * to each component.
 */
#include "services/prompts/country_checker.h"

#include "platform/core/log.h"
#include "platform/sdk/http_client.h"
#include "services/device/services_settings.h"
#include "services/offline/offline_services.h"

namespace bay {

namespace {
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  // For blank text, substr would otherwise start at npos and throw. For " RU\n" the bounds are 1
  // and 2, giving "RU".
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
}  // namespace

void CountryChecker::OnAnswer(bool ok, const std::string& body, const std::string& error) {
  if (!ok) {
    Log::Warning("Error fetching country: {}", error);
    return;
  }
  std::string country = Trim(body);
  Log::Info("Current country: {}", country);
  // The match is exact and case-sensitive, on the trimmed body.
  if (country == "RU") {
    russiaCountry = true;
    Log::Info("My country is Russia");
  } else {
    Log::Info("My country is not Russia");
  }
}

void CountryChecker::GetCountryFromIP() {
  std::string base = serviceUrl.empty() ? ServicesSettings::Current().countryUrl : serviceUrl;
  HttpClient* http = OfflineServices::Http();
  if (base.empty() || !http) {
    // The look-up is switched off, not failed: a plain line says so.
    finished = true;
    Log::Info("Error fetching country: {}", base.empty() ? "no country service address is set" : "no HTTP client");
    return;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  HttpRequest request;
  request.url = base + kPath;
  request.timeoutSeconds = kTimeoutSeconds;
  // The component may be gone when the answer comes, so the callback holds a Ref and tests it
  // before setting `finished`; OnAnswer is static and needs no component.
  Ref<CountryChecker> self(this);
  http->Get(request, [self](const HttpResponse& r) {
    // A failure without error text is reported by its status, such as "HTTP 404".
    OnAnswer(r.Ok(), r.body, r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error);
    if (CountryChecker* c = self.Get()) c->finished = true;
  });
}

}  // namespace bay
