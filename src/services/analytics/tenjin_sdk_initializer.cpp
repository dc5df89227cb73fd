/*
 * Sets up the attribution client from OnStart and lets static calls reach it through the
 * registered component. Each ad-format method passes its own kind text to Subscribe, which
 * forwards it with the ad unit id. Registrations made before the connection are dropped, not kept
 * for later.
 */
#include "services/analytics/tenjin_sdk_initializer.h"

#include "platform/core/log.h"
#include "platform/sdk/install_attribution.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/storage/preferences.h"
#include "services/ads/ads_ids.h"

namespace bay {

void TenjinSdkInitializer::OnCreate() { registered = this; }

void TenjinSdkInitializer::OnDestroy() {
  // A newer initializer may have taken the entry in its OnCreate, so only the current holder
  // clears it.
  if (registered.Get() == this) registered = nullptr;
}

void TenjinSdkInitializer::TenjinConnect() {
  // A null result stays in the member, and that is what makes Subscribe do nothing afterwards.
  instance = SdkRegistry::Get<InstallAttribution>();
  if (!instance) {
    Log::Warning("no install attribution service is installed");
    return;
  }
  // The key is a secret: it goes to the service's client and nowhere else.
  instance->SetApiKey(AdsIds::TenjinKey());
  // Key and store are both set before Start, so the client starts fully configured.
  instance->SetAppStore(kAppStore);
  instance->Start();
  instance->SubscribeAdImpressions("mediation", "");
}

void TenjinSdkInitializer::Subscribe(const char* kind, const std::string& adUnitId) {
  TenjinSdkInitializer* i = registered.Get();
  // Covers both cases: no initializer is registered, or it has no client yet.
  if (!i || !i->instance) return;
  i->instance->SubscribeAdImpressions(kind, adUnitId);
}

void TenjinSdkInitializer::AdmobAppOpenSubscription(const std::string& u) { Subscribe("admob_app_open", u); }
void TenjinSdkInitializer::AdmobBannerSubscription(const std::string& u) { Subscribe("admob_banner", u); }
void TenjinSdkInitializer::AdmobAdaptiveBannerViewSubscription(const std::string& u) {
  Subscribe("admob_adaptive_banner", u);
}
void TenjinSdkInitializer::AdmobMRecSubscription(const std::string& u) { Subscribe("admob_mrec", u); }
void TenjinSdkInitializer::AdmobInterstitialStaticSubscription(const std::string& u) {
  Subscribe("admob_interstitial_static", u);
}
void TenjinSdkInitializer::AdmobInterstitialVideoSubscription(const std::string& u) {
  Subscribe("admob_interstitial_video", u);
}
void TenjinSdkInitializer::AdmobRewardedSubscription(const std::string& u) { Subscribe("admob_rewarded", u); }
void TenjinSdkInitializer::AdmobRewardedInterstitialSubscription(const std::string& u) {
  Subscribe("admob_rewarded_interstitial", u);
}

void GoogleAppTrackingConstants::setAppTracking(bool target) {
  Preferences::SetInt(kKey, target ? 1 : 0);
  // Saved at once so the answer does not wait for a later save.
  Preferences::Save();
}

// A preference that was never written reads as 0, which means not shown.
bool GoogleAppTrackingConstants::hasShownGpAppTrackiing() { return Preferences::GetInt(kKey, 0) == 1; }

}  // namespace bay
