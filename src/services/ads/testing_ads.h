#pragma once
/// The ads debug harness of the ads test scene: `TestingAds` drives the ad controller by buttons and mirrors the
/// log into a text; `PluginCallbacksTest` listens to the controller's hooks.

#include <functional>
#include <map>
#include <string>

#include "platform/core/component.h"

namespace bay {

class Text;

class TestingAds : public Component {
 public:
  Ref<Text> debugText;  ///< Shows the last log line; may be missing.

  void OnEnable();
  void OnDisable();
  void ShowLogsOnText(const std::string& message);

  void ShowAppOpen();
  void ShowDebugger();
  void ShowBanner();
  void ShowAdaptiveBanner();
  void ShowNativeBanner();
  void HideBanner();
  void DestroyBanner() { HideBanner(); }
  void HideAdaptiveBanner() { HideBanner(); }
  void DestroyAdaptiveBanner() { HideBanner(); }
  void HideNativeBanner();
  void DestroyNativeBanner() { HideNativeBanner(); }
  void ShowIdleNativeBanner() {}
  void HideIdleNativeBanner() {}
  void RequestStaticAd();
  void RequestInterstitilAd();
  void ShowStaticAd();
  void ShowInterstitilAd();
  void RequestRewardedAd();
  void RequestRewardedInterstitialAd();
  void ShowRewardedAd();
  void ShowRewardedInterstitialAd();
  void ShowRateUs();
  void CheckAndShowRewardedAd();
  void TestEvent();

 private:
  int logHandle = -1;
};

class PluginCallbacksTest : public Component {
 public:
  std::string dummyRemoteKey;
  int dummyDefaultRemoteValue = 0;

  static PluginCallbacksTest* Instance();
  void OnCreate();
  void OnDestroy();
  void OnEnable();
  void OnDisable();
  void NoRewardedVideo();
  void CancelRewardedAd();
  void promptReviewDialog();
  void OnRemoteDataFetched(const std::map<std::string, std::string>& values);

 private:
  bool registered = false;
  static inline Ref<PluginCallbacksTest> instance;
};

}  // namespace bay
