/*
 * Runs two launch chains side by side from OnStart. One starts the ads wrapper, waits, then starts
 * the ad controller; the other probes the analytics suite, sets sendAnalytics and raises
 * OnFirebaseInitialized, which leads through FetchFireBase to FetchComplete. The event methods
 * share sendAnalytics as their gate, so whatever is reported before the suite is up is dropped,
 * not queued. The static FetchValue overloads read single keys and hand back the caller's current
 * value when a key cannot be used.
 */
#include "services/analytics/quorv_analysis_manager.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/wall_clock.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/cloud_messaging.h"
#include "platform/sdk/crash_reporting.h"
#include "platform/sdk/remote_values.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/storage/preferences.h"
#include "platform/system/application.h"
#include "runtime/profile/json_value.h"
#include "services/ads/device_settings_manager.h"
#include "services/ads/quorv_admob.h"
#include "services/analytics/ad_constants.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {

// Still returns null after the warning, so callers have to test the result.
QuorvAnalysisManager* QuorvAnalysisManager::instance() {
  if (!Instance)
    Log::Warning("QuorvAnalysisManager instance is null. Make sure the instance is initialized before accessing it.");
  return Instance.Get();
}

void QuorvAnalysisManager::OnCreate() {
  // A second manager destroys its own owner and returns before it registers, so the first one
  // stays in place and the duplicate's registered flag remains false.
  if (Instance && Instance.Get() != this) {
    SceneObject::Destroy(Owner());
    return;
  }
  Instance = this;
  registered = true;
}

void QuorvAnalysisManager::OnDestroy() {
  // Both tests guard the shared reference: a duplicate on its way out must not clear the entry of
  // the manager that is still in use.
  if (registered && Instance.Get() == this) Instance = nullptr;
}

void QuorvAnalysisManager::OnStart() {
  StartRoutine(StartAdsInitilization(this));
  // Subscribed before the routine that raises this event is started, so the single raise at launch
  // cannot be missed.
  OnFirebaseInitialized.Add(this, &QuorvAnalysisManager::FetchFireBase);
  StartRoutine(firebaseAnalysis(this));
  SetupPluginRemoteData();
}

// Init comes first and the controller follows after kAdsStartDelay. A missing wrapper or
// controller is logged and does not stop the other step. self is a bare pointer used after the
// wait, so the component has to be alive when the routine resumes.
Routine QuorvAnalysisManager::StartAdsInitilization(QuorvAnalysisManager* self) {
  if (QuorvAdmob* admob = QuorvAdmob::Instance())
    admob->Init();
  else
    Log::Error("the second ads service's wrapper is missing; the ad controller starts without it");
  co_await RealSeconds(kAdsStartDelay);
  // The reference is read only now, after the wait, so a controller assigned during that second is
  // still found.
  if (AdController* c = self->adController.Get())
    c->StartAdController();
  else
    Log::Error("the analysis manager has no ad controller to start");
}

// Sets consent, waits one frame, then turns crash collection on and checks the suite. A null
// analytics service is allowed throughout: sendAnalytics then stays false, while crash reporting
// is still switched on if it is present.
Routine QuorvAnalysisManager::firebaseAnalysis(QuorvAnalysisManager* self) {
  try {
    Analytics* analytics = SdkRegistry::Get<Analytics>();
    if (analytics)
      analytics->SetConsent(
          {.analyticsStorage = true, .adStorage = true, .adUserData = true, .adPersonalization = true});
    Log::Info("Checking Dependencies");
    co_await NextFrame();
    if (CrashReporting* crash = SdkRegistry::Get<CrashReporting>()) crash->SetCollectionEnabled(true);
    if (analytics && analytics->IsAvailable()) {
      // From here on the event methods let events through; this is the one place in this class
      // that opens the gate.
      self->sendAnalytics = true;
      if (CloudMessaging* messaging = SdkRegistry::Get<CloudMessaging>()) {
        messaging->TokenReceived().Add(self, &QuorvAnalysisManager::OnTokenReceived);
        messaging->MessageReceived().Add(self, &QuorvAnalysisManager::OnMessageReceived);
      }
      Log::Info("=================> Firebase Initialized Successfully =================>");
    } else {
      Log::Info("=================> Firebase Initialization Failed =================>");
    }
  } catch (...) {
    // A broken suite only leaves the events off: the remote fetch below must still run.
  }
  // Stands outside the try block so that it is reached after success, after a missing suite and
  // after an exception alike.
  self->OnFirebaseInitialized.Raise();
}

// Asks for one fetch and leaves the rest to FetchComplete. When there is no service, or Fetch
// itself throws, FetchComplete is not called from here and OnRemoteConfigInitialized is not
// raised, so a listener must not depend on that event to go on.
void QuorvAnalysisManager::FetchFireBase() {
  Log::Info("FetchFireBase Start");
  RemoteValues* remote = SdkRegistry::Get<RemoteValues>();
  if (!remote) {
    Log::Info("no remote configuration service; the defaults serve");
    return;
  }
  // The completion may arrive after this component is gone, so the callback holds a Ref and tests
  // it instead of capturing this.
  Ref<QuorvAnalysisManager> self(this);
  try {
    remote->Fetch([self](FetchEnd end) {
      if (QuorvAnalysisManager* m = self.Get()) m->FetchComplete(end);
    });
  } catch (const std::exception& e) {
    Log::Warning("{}", e.what());
  }
}

// Only the log line depends on end; the branch taken depends on the status the service reports. A
// Canceled end with a last status of Success, for example, still activates the values. Success and
// Failure both raise OnRemoteConfigInitialized, the latter so that listeners can carry on with the
// values they have, while Pending raises nothing.
void QuorvAnalysisManager::FetchComplete(FetchEnd end) {
  try {
    if (failNextFetchCompletion) {
      // Cleared before the throw, so exactly one completion fails and the next runs normally.
      failNextFetchCompletion = false;
      throw std::runtime_error("remote service state unreadable");
    }
    Log::Info("{}", end == FetchEnd::Canceled  ? "Fetch canceled."
                    : end == FetchEnd::Faulted ? "Fetch encountered an error."
                                               : "Fetch completed successfully!");
    RemoteValues* remote = SdkRegistry::Get<RemoteValues>();
    // A missing service counts as a failed fetch. This also keeps a null remote out of the Success
    // branch, which uses the pointer without a test.
    FetchInfo info = remote ? remote->Info() : FetchInfo{FetchStatus::Failure, FetchFailure::Error};
    if (info.lastFetchStatus == FetchStatus::Success) {
      // The order matters: the fetched values are activated first, then copied into the remote
      // fields, and only then are listeners told, so a listener sees the new values.
      remote->Activate();
      Log::Info("Remote data loaded and ready (last fetch time {}).", info.fetchTimeMs);
      OnRemoteDataFetched();
      QuorvRemoteConfig::FetchRemoteVariables();
      OnRemoteConfigInitialized.Raise();
    } else if (info.lastFetchStatus == FetchStatus::Failure) {
      Log::Info("{}", AdConstants::Colorize("Firebase Local Json Activated", "Red", true));
      OnRemoteConfigInitialized.Raise();
      if (info.failure == FetchFailure::Throttled)
        Log::Info("Fetch throttled until {}", info.throttledUntilMs);
      else if (info.failure == FetchFailure::Error)
        Log::Info("Fetch failed for unknown reason");
    } else if (info.lastFetchStatus == FetchStatus::Pending) {
      Log::Info("Latest Fetch call still pending.");
    }
  } catch (const std::exception& e) {
    Log::Warning("{}", e.what());
    // An exception from the copy or from a listener ends here too. The ads start-up is then run
    // again in full, with its Init call and its wait.
    StartRoutine(StartAdsInitilization(this));
  }
}

void QuorvAnalysisManager::OnRemoteDataFetched() {
  Log::Info("{}", AdConstants::Colorize("Custom Firebase Fetched", "Green", true));
}

// Fills both records with defaults taken from the device settings and hooks up their listeners.
// Without the settings component or its ads settings, both records stay untouched.
void QuorvAnalysisManager::SetupPluginRemoteData() {
  DeviceSettingsManager* device = Owner().Get<DeviceSettingsManager>();
  if (!device || !device->HasAdsSettings()) return;
  remote_adsSettings = FirebaseRemoteData{};
  remote_adsSettings.type = FirebaseRemoteData::DataType::JSON;
  remote_adsSettings.name = "Device_Settings";
  remote_adsSettings.DefaultValue_Json = device->DeviceSettingsJsonOfCopy();
  // The callback captures a bare this. That holds while the record is a member of this component,
  // but a copy of the record must not be called after the component is gone.
  remote_adsSettings.onFetched = [this](const FirebaseRemoteData& d) { OnFetchAdsSettings(d); };
  if (remote_adsSettings.DefaultValue_Json.empty())
    Log::Error("Json Devices Formatting Failed");
  else
    Log::Info("Defaul Device Json Settings {}", remote_adsSettings.DefaultValue_Json);
  remote_LowEndDevices = FirebaseRemoteData{};
  remote_LowEndDevices.name = "LowEndDevices";
  remote_LowEndDevices.type = FirebaseRemoteData::DataType::JSON;
  remote_LowEndDevices.DefaultValue_Json = device->LowEndDevicesJsonOfCopy();
  remote_LowEndDevices.onFetched = [this](const FirebaseRemoteData& d) { OnFetchLowEndDevicesSettings(d); };
  if (remote_LowEndDevices.DefaultValue_Json.empty())
    Log::Error("Json Low End Formatting Failed");
  else
    Log::Info("Defaul Low End Json Settings {}", remote_LowEndDevices.DefaultValue_Json);
}

// Takes its text from DefaultValue_Json, so whoever calls onFetched has to put the fetched JSON
// into that field first.
void QuorvAnalysisManager::OnFetchAdsSettings(const FirebaseRemoteData& data) {
  Log::Info("{}", AdConstants::Colorize("Android Ads Settings Fetched Sucessfully Data: " + data.DefaultValue_Json,
                                        "Green", true));
  if (DeviceSettingsManager* device = Owner().Get<DeviceSettingsManager>())
    device->deviceSettingsJson = data.DefaultValue_Json;
}

void QuorvAnalysisManager::OnFetchLowEndDevicesSettings(const FirebaseRemoteData& data) {
  Log::Info("{}",
            AdConstants::Colorize("Low End Devices Ads Settings Fetched Sucessfully Data: " + data.DefaultValue_Json,
                                  "Green", true));
}

// The token's value is deliberately absent from the log line.
void QuorvAnalysisManager::OnTokenReceived(const std::string&) { Log::Info("Received Registration Token"); }

void QuorvAnalysisManager::OnMessageReceived(const CloudMessage& message) {
  Log::Info("Received a new message");
  // Title and body are logged as a pair when either has text; a message that carries only data
  // skips this and is listed below.
  if (!message.title.empty() || !message.body.empty()) {
    Log::Info("Title: {}", message.title);
    Log::Info("Body: {}", message.body);
  }
  if (!message.data.empty()) {
    Log::Info("Message data:");
    for (auto& [k, v] : message.data) Log::Info("{}: {}", k, v);
  }
}

void QuorvAnalysisManager::OnGameAnalyticsInitialized(bool) {
  Log::Info("GameAnalytics Initialized");
  // Starts the controller at once, without the Init call and the wait of StartAdsInitilization.
  if (AdController* c = adController.Get()) c->StartAdController();
}

// The name is appended to the prefix, so "x" is kept under "tROASx". getAdValue builds the same
// key, and the two must change together.
void QuorvAnalysisManager::setAdValue(const std::string& str, const std::string& val) {
  Preferences::SetString(std::string(kTroasKey) + str, val);
}

std::string QuorvAnalysisManager::getAdValue(const std::string& str) {
  // A name that was never stored reads as the text "0", not as an empty string.
  return Preferences::GetString(std::string(kTroasKey) + str, "0");
}

void QuorvAnalysisManager::CustomEvent(std::string_view eventName) {
  if (!sendAnalytics) return;
  Log::Info("Quorv_Firebase_{}", eventName);
  try {
    // Standard exceptions from the service end here, so a failed event does not disturb the game
    // code that reported it.
    if (Analytics* a = SdkRegistry::Get<Analytics>()) a->LogEvent(eventName);
  } catch (const std::exception& e) {
    Log::Warning("{}", e.what());
  }
}

// Maps the banner kind to a name and passes it to the text overload; kinds without a case are
// dropped silently.
void QuorvAnalysisManager::AdAnalysis(AdController::BannerAdTypes adType) {
  if (!sendAnalytics) return;
  switch (adType) {
    case AdController::BannerAdTypes::BANNER:
      AdAnalysis("ad_banner");
      break;
    case AdController::BannerAdTypes::ADAPTIVE:
      AdAnalysis("ad_adaptive_banner");
      break;
    case AdController::BannerAdTypes::NATIVE:
      AdAnalysis("ad_native");
      break;
    default:
      break;
  }
}

void QuorvAnalysisManager::AdAnalysis(AdController::AdType adType) {
  if (!sendAnalytics) return;
  // Indexed by the numeric value of AdType, so the order must follow that enum: 2 gives
  // "ad_rewarded" and 5 gives "ad_app_open". A new ad type needs a name here and a higher bound in
  // the test below; until then it is ignored.
  static const char* const kNames[] = {"ad_static",    "ad_interstitial", "ad_rewarded",     "ad_rewarded_interstitial",
                                       "ad_no_reward", "ad_app_open",     "ad_app_open_max", "ad_limited_interstitial"};
  int i = static_cast<int>(adType);
  if (i >= 0 && i < 8) AdAnalysis(kNames[i]);
}

// The other two overloads end here. Only HOST sends and NONE only logs; the remaining analytics
// types do neither.
void QuorvAnalysisManager::AdAnalysis(std::string_view adType) {
  if (!sendAnalytics) return;
  if (analyticsType == AnalyticsType::NONE) {
    Log::Info("No analytics sent");
  } else if (analyticsType == AnalyticsType::HOST) {
    if (Analytics* a = SdkRegistry::Get<Analytics>()) {
      AnalyticsParameter p{Application::Version(), std::string(adType)};
      // The span points at the local p and is valid only for the duration of this call.
      a->LogEvent("Ads_Analysis", std::span<const AnalyticsParameter>(&p, 1));
    }
  }
}

void QuorvAnalysisManager::PaidAdAnalytics(std::string_view, const AdInfo& info) {
  if (!sendAnalytics) return;
  if (analyticsType == AnalyticsType::NONE) {
    Log::Info("No analytics sent");
    return;
  }
  // Paid impressions go out for FIREBASE alone, unlike the ad-type events above, which need HOST.
  if (analyticsType != AnalyticsType::FIREBASE) return;
  std::vector<AnalyticsParameter> p{{"ad_platform", std::string("AppLovin")},
                                    {"ad_source", info.network},
                                    {"ad_unit_name", info.adUnitId},
                                    {"ad_format", info.format},
                                    {"value", info.revenue},
                                    {"currency", std::string("USD")}};
  if (Analytics* a = SdkRegistry::Get<Analytics>()) a->LogEvent("ad_impression", p);
  Log::Info("ad_impression {} {} {}", info.network, info.adUnitId, info.revenue);
}

// Typed remote reads.

namespace {

// Returns null both when the service is missing and when the key is, with the same log line for
// either; each reader then keeps its current value.
RemoteValues* ActiveRemote(const std::string& name) {
  RemoteValues* r = SdkRegistry::Get<RemoteValues>();
  if (!r || !r->Has(name)) {
    Log::Info("Remote Config key '{}' not found.", name);
    return nullptr;
  }
  return r;
}

void Malformed(const std::string& name, const std::string& text) {
  Log::Warning("Remote Config key '{}' holds a malformed value '{}'; the current value stays.", name, text);
}

}  // namespace

// Accepts true, false, 1 and 0 in any letter case, so "TRUE" gives true. Anything else, such as
// "yes" or an empty text, is malformed and leaves the current value.
bool QuorvAnalysisManager::FetchValue(const std::string& name, bool current) {
  RemoteValues* r = ActiveRemote(name);
  if (!r) return current;
  std::string t = r->GetString(name, "");
  std::string lower;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 can be when char is signed.
  for (char c : t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool value;
  if (lower == "true" || lower == "1")
    value = true;
  else if (lower == "false" || lower == "0")
    value = false;
  else {
    Malformed(name, t);
    return current;
  }
  Log::Info("Remote Config key '{}' found its value'{}'.", name, value ? "True" : "False");
  return value;
}

int QuorvAnalysisManager::FetchValue(const std::string& name, int current) {
  RemoteValues* r = ActiveRemote(name);
  if (!r) return current;
  std::string t = r->GetString(name, "");
  char* end = nullptr;
  // The whole text must be a number: "12abc" stops at the a and is refused. The fraction is cut
  // toward zero, so "2.9" gives 2 and "-2.9" gives -2. The range is tested after the cut, so
  // "2147483647.5" passes and "2147483648" does not.
  double d = t.empty() ? NAN : std::strtod(t.c_str(), &end);
  // Outside 32 bits, or not a number, has no defined conversion.
  if (t.empty() || !end || *end != '\0' || !std::isfinite(d) || std::trunc(d) > 2147483647.0 ||
      std::trunc(d) < -2147483648.0) {
    Malformed(name, t);
    return current;
  }
  Log::Info("Remote Config key '{}' found its value'{}'.", name, d);
  return static_cast<int>(std::trunc(d));
}

// Any text is taken, so there is no malformed case. Pass current as a std::string: a plain literal
// would select the bool overload, since a pointer converts to bool ahead of a class conversion.
std::string QuorvAnalysisManager::FetchValue(const std::string& name, const std::string& current) {
  RemoteValues* r = ActiveRemote(name);
  if (!r) return current;
  std::string t = r->GetString(name, current);
  Log::Info("Remote Config key '{}' found its value'{}'.", name, t);
  return t;
}

// All or nothing: ["a", 1] is refused because of the 1, and the "a" already collected is discarded
// with out. An empty array is valid and replaces the current list with an empty one.
std::vector<std::string> QuorvAnalysisManager::FetchValue(const std::string& name,
                                                          const std::vector<std::string>& current) {
  RemoteValues* r = ActiveRemote(name);
  if (!r) return current;
  std::string t = r->GetString(name, "");
  std::vector<std::string> out;
  try {
    JsonValue v = json::Parse(t);
    if (!v.IsArray()) throw JsonParseError("not an array");
    for (auto& item : v.Items()) {
      if (!item.IsString()) throw JsonParseError("not a text");
      out.push_back(item.AsString());
    }
  } catch (const std::exception&) {
    Malformed(name, t);
    return current;
  }
  Log::Info("Remote Config key '{}' found its value'{}'.", name, t);
  return out;
}

}  // namespace bay
