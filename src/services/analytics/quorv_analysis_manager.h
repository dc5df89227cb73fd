#pragma once
/// Brings the services up at launch (the second ads service, then the ad controller 1 s of real time later; the
/// analytics suite, then one remote fetch that is copied into the remote fields) and carries the game's analytics
/// events, ad-type events and paid impressions out.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/sdk/ads_mediation.h"
#include "platform/sdk/remote_values.h"
#include "services/ads/ad_controller.h"

namespace bay {

struct CloudMessage;

enum class AnalyticsType { HOST = 0, FIREBASE = 1, FACEBOOK = 2, NONE = 3, FIREBASE_AND_GAMEANALYTICS = 4 };

/// A remote value with its defaults and a listener for a fetched value.
struct FirebaseRemoteData {
  enum class DataType { NUMBER = 0, STRING = 1, BOOLEAN = 2, JSON = 3 };
  std::string name;
  DataType type = DataType::NUMBER;
  int DefaultValue_Number = 0;
  std::string DefaultValue_String;
  bool DefaultValue_Boolean = false;
  std::string DefaultValue_Json;
  std::function<void(const FirebaseRemoteData&)> onFetched;
};

class QuorvAnalysisManager : public Component {
 public:
  static constexpr float kAdsStartDelay = 1;  ///< Real time between the second ads service and the controller (s).
  static constexpr const char* kTroasKey = "tROAS";

  Ref<AdController> adController;
  AnalyticsType analyticsType = AnalyticsType::HOST;
  FirebaseRemoteData remote_adsSettings;
  FirebaseRemoteData remote_LowEndDevices;
  Event<> OnFirebaseInitialized;
  Event<> OnRemoteConfigInitialized;
  bool sendAnalytics = false;

  /// Logs a line when none is registered.
  static QuorvAnalysisManager* instance();
  static QuorvAnalysisManager* InstanceIfAny() { return Instance.Get(); }

  void OnCreate();
  void OnDestroy();
  void OnStart();

  void CustomEvent(std::string_view eventName);
  void AdAnalysis(AdController::BannerAdTypes adType);
  void AdAnalysis(AdController::AdType adType);
  void AdAnalysis(std::string_view adType);
  void PaidAdAnalytics(std::string_view adString, const AdInfo& info);

  void FetchFireBase();
  void FetchComplete(FetchEnd end);
  void OnRemoteDataFetched();
  void SetupPluginRemoteData();
  void OnFetchAdsSettings(const FirebaseRemoteData& data);
  void OnFetchLowEndDevicesSettings(const FirebaseRemoteData& data);
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const CloudMessage& message);
  void OnGameAnalyticsInitialized(bool initialized);
  void InitGameAnalytics() {}
  static void setAdValue(const std::string& str, const std::string& val);
  static std::string getAdValue(const std::string& str);

  /// Typed reads of the active remote values; a missing or malformed key gives `current` back.
  static bool FetchValue(const std::string& name, bool current);
  static int FetchValue(const std::string& name, int current);
  static std::string FetchValue(const std::string& name, const std::string& current);
  static std::vector<std::string> FetchValue(const std::string& name, const std::vector<std::string>& current);

  /// Test seam: makes the next fetch completion fail inside, as a broken remote service would.
  static inline bool failNextFetchCompletion = false;

 private:
  static Routine StartAdsInitilization(QuorvAnalysisManager* self);
  static Routine firebaseAnalysis(QuorvAnalysisManager* self);
  bool registered = false;
  static inline Ref<QuorvAnalysisManager> Instance;
};

}  // namespace bay
