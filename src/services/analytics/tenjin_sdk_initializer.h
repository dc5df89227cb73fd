#pragma once
/// Connects the game to the install-attribution service when it starts and registers ads of the second ads
/// service with it, so that their impressions are attributed too. A registration without a connected initializer
/// does nothing.

#include <string>

#include "platform/core/component.h"

namespace bay {

class InstallAttribution;

class TenjinSdkInitializer : public Component {
 public:
  static constexpr const char* kAppStore = "googleplay";

  static TenjinSdkInitializer* initializer() { return registered.Get(); }

  void OnCreate();
  void OnDestroy();
  void OnStart() { TenjinConnect(); }
  void TenjinConnect();

  static void AdmobAppOpenSubscription(const std::string& adUnitId);
  static void AdmobBannerSubscription(const std::string& adUnitId);
  static void AdmobAdaptiveBannerViewSubscription(const std::string& adUnitId);
  static void AdmobMRecSubscription(const std::string& adUnitId);
  static void AdmobInterstitialStaticSubscription(const std::string& adUnitId);
  static void AdmobInterstitialVideoSubscription(const std::string& adUnitId);
  static void AdmobRewardedSubscription(const std::string& adUnitId);
  static void AdmobRewardedInterstitialSubscription(const std::string& adUnitId);

 private:
  static void Subscribe(const char* kind, const std::string& adUnitId);
  InstallAttribution* instance = nullptr;  ///< The service's client, once connected.
  static inline Ref<TenjinSdkInitializer> registered;
};

/// Whether the app-tracking prompt has been shown, kept in the preference "GoogleAppTracking".
class GoogleAppTrackingConstants {
 public:
  static constexpr const char* kKey = "GoogleAppTracking";
  static void setAppTracking(bool target);
  static bool hasShownGpAppTrackiing();
};

}  // namespace bay
