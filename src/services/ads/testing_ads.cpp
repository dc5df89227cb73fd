/*
 * Lets a tester drive the ad controller by hand and see what it reports. The button methods of
 * TestingAds forward to the controller with fixed test labels, and while the component is enabled
 * a log listener copies each message into the debug text, so results appear on screen.
 * PluginCallbacksTest takes the other direction: it subscribes to the controller's static hooks
 * while enabled and answers them with log lines, the rate dialog or a remote value. Both rely on
 * OnEnable and OnDisable coming in pairs.
 */
#include "services/ads/testing_ads.h"

#include <map>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "platform/sdk/ads_mediation.h"
#include "platform/sdk/remote_values.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/system/system_info.h"
#include "platform/ui/text.h"
#include "services/ads/ad_controller.h"
#include "services/analytics/ad_constants.h"
#include "services/analytics/quorv_analysis_manager.h"
#include "services/prompts/firebase_manager.h"

namespace bay {

namespace {
using AT = AdController::AdType;
using BT = AdController::BannerAdTypes;
// Looked up afresh on each use instead of being stored, so a button pressed before the controller
// exists, or after it has gone, does nothing.
AdController* C() { return AdController::InstanceIfAny(); }
const std::function<void()>& RewardWatched() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // after the function returns.
  static const std::function<void()> f = [] { Log::Info("Rewarded Ad Watched"); };
  return f;
}
const std::function<void()>& RewardedInterstitialWatched() {
  static const std::function<void()> f = [] { Log::Info("Rewarded Interstitial Ad Watched"); };
  return f;
}
}  // namespace

void TestingAds::OnEnable() {
  // The listener captures this object, so the handle is kept for OnDisable to remove it.
  logHandle = Log::AddListener([this](LogLevel, std::string_view m) { ShowLogsOnText(std::string(m)); });
}

void TestingAds::OnDisable() {
  // A handle of -1 means that no listener is registered. Resetting it makes a second OnDisable
  // harmless to whatever listener might reuse the old number.
  if (logHandle >= 0) Log::RemoveListener(logHandle);
  logHandle = -1;
}

void TestingAds::ShowLogsOnText(const std::string& message) {
  // The text is replaced, not extended, so only the latest message is visible. This runs as the
  // log listener, so a log call added here would feed back into it.
  if (Text* t = debugText.Get()) t->text = "\n======================================\n" + message;
}

void TestingAds::ShowAppOpen() {
  if (C()) C()->ShowAppLovinAppOpen("app_open_test");
}
void TestingAds::ShowDebugger() {
  if (AdsMediation* sdk = SdkRegistry::Get<AdsMediation>()) sdk->ShowMediationDebugger();
}
void TestingAds::ShowBanner() {
  if (C()) C()->ShowBannerAd(BT::BANNER, "Test Banner");
}
void TestingAds::ShowAdaptiveBanner() {
  if (C()) C()->ShowBannerAd(BT::ADAPTIVE, "Test Adaptive");
}
void TestingAds::ShowNativeBanner() {
  if (C()) C()->ShowBannerAd(BT::NATIVE, "Test Mrec");
}
void TestingAds::HideBanner() {
  if (C()) C()->HideBanner();
}
// Counterpart of ShowNativeBanner: the controller's NATIVE banner type is hidden by its own call,
// and HideBanner is not used for it.
void TestingAds::HideNativeBanner() {
  if (C()) C()->HideMRec();
}
void TestingAds::RequestStaticAd() {
  if (C()) C()->LoadAd(AT::STATIC);
}
void TestingAds::RequestInterstitilAd() {
  if (C()) C()->LoadAd(AT::INTERSTITIAL);
}
void TestingAds::ShowStaticAd() {
  if (C()) C()->ShowAd(AT::STATIC, "interstitial_test", nullptr);
}
void TestingAds::ShowInterstitilAd() {
  if (C()) C()->ShowAd(AT::INTERSTITIAL, "interstitial_test", nullptr);
}
void TestingAds::RequestRewardedAd() {
  // A new load is requested only while no rewarded ad is available, so repeated presses do not ask
  // for a replacement of a ready one.
  if (C() && !C()->IsRewardedAdAvailable()) C()->LoadRewardedAd();
}
void TestingAds::RequestRewardedInterstitialAd() {
  if (C()) C()->LoadRewardedAd();
}
void TestingAds::ShowRewardedAd() {
  // The callback only logs, and through the listener that line reaches the debug text as the sign
  // that the reward was granted.
  if (C()) C()->ShowAd(AT::REWARDED, "reward_test", RewardWatched());
}
void TestingAds::ShowRewardedInterstitialAd() {
  if (C()) C()->ShowAd(AT::REWARDED_INTERSTITIAL, "reward_test", RewardedInterstitialWatched());
}
void TestingAds::ShowRateUs() {
  if (C()) C()->PromptRateMenu(false);
}
void TestingAds::CheckAndShowRewardedAd() {
  if (!C()) return;
  // The answer goes to the log, which OnEnable mirrors into the text.
  Log::Info("{}", C()->IsRewardedAdAvailable() ? "========== Rewarded Ad Available =========="
                                               : "========== No Rewarded Ad Available ==========");
}
void TestingAds::TestEvent() {
  if (QuorvAnalysisManager* a = QuorvAnalysisManager::InstanceIfAny()) a->CustomEvent("Test Event Sent");
}

PluginCallbacksTest* PluginCallbacksTest::Instance() {
  // The error is only logged and null is still returned, so callers must check the result.
  if (!instance)
    Log::Error("AdController instance is null. Make sure the instance is initialized before accessing it.");
  return instance.Get();
}

void PluginCallbacksTest::OnCreate() {
  // A duplicate destroys its object and returns before registering, so the first instance stays in
  // place and the duplicate's OnDestroy does not clear it.
  if (instance && instance.Get() != this) {
    SceneObject::Destroy(Owner());
    return;
  }
  instance = this;
  registered = true;
}

void PluginCallbacksTest::OnDestroy() {
  if (registered && instance.Get() == this) instance = nullptr;
}

void PluginCallbacksTest::OnEnable() {
  // The hooks are static and shared. Each one added here needs its matching removal in OnDisable,
  // otherwise enabling the component again would add a second handler.
  AdController::noRewardedVideoMethod.Add(this, &PluginCallbacksTest::NoRewardedVideo);
  AdController::cancelRewardedAdMethod.Add(this, &PluginCallbacksTest::CancelRewardedAd);
  AdController::reviewDialogMethod.Add(this, &PluginCallbacksTest::promptReviewDialog);
  AdController::onFirebaseRemoteConfigSuccess.Add(this, &PluginCallbacksTest::OnRemoteDataFetched);
}

void PluginCallbacksTest::OnDisable() {
  AdController::noRewardedVideoMethod.Remove(this, &PluginCallbacksTest::NoRewardedVideo);
  AdController::cancelRewardedAdMethod.Remove(this, &PluginCallbacksTest::CancelRewardedAd);
  AdController::reviewDialogMethod.Remove(this, &PluginCallbacksTest::promptReviewDialog);
  AdController::onFirebaseRemoteConfigSuccess.Remove(this, &PluginCallbacksTest::OnRemoteDataFetched);
}

void PluginCallbacksTest::NoRewardedVideo() {
  std::string bar(59, '=');
  Log::Info("{} No Rewards{}", bar, bar);
}

void PluginCallbacksTest::CancelRewardedAd() { Log::Info("========== Cancel Reward ================="); }

void PluginCallbacksTest::promptReviewDialog() {
  // Once the user has rated, the stored flag is 0 and no dialog is created.
  if (!AdConstants::shouldDisplayRateMenu()) return;
  Log::Info("Rate event called");
  // A 1080 by 1920 screen gets the portrait dialog. Equal sides do not count as portrait and get
  // the other one.
  bool portrait = SystemInfo::ScreenHeight() > SystemInfo::ScreenWidth();
  SceneObject& d = SceneObject::Create(portrait ? "PotraitNativeAndroidRateDialogMenu" : "NativeAndroidRateDialogMenu");
  d.Add<NativeAndroidRateDialogListener>();
  if (AdController* c = AdController::InstanceIfAny()) c->HideMRec();
}

// The passed map is ignored; keys and values are read from the remote values service instead.
void PluginCallbacksTest::OnRemoteDataFetched(const std::map<std::string, std::string>&) {
  Log::Info("Remote data fetched for the harness");
  RemoteValues* r = SdkRegistry::Get<RemoteValues>();
  if (!r) return;
  try {
    for (const std::string& key : r->Keys()) {
      // The test asks whether the configured text contains the remote key, not the reverse:
      // "ad_delay" matches the keys "ad" and "delay". With several matches the last one read wins,
      // and the current value serves as the default for each read.
      if (dummyRemoteKey.find(key) == std::string::npos) continue;
      // A remote number out of the int range saturates instead of being undefined.
      dummyDefaultRemoteValue = FloatToInt(static_cast<float>(r->GetDouble(key, dummyDefaultRemoteValue)));
    }
  } catch (const std::exception& e) {
    Log::Error("Error Occur: {}", e.what());
  }
}

}  // namespace bay
