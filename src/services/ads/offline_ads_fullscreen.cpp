/*
 * Shows house ads and a plain network banner, and keeps a single persistent ads object. A house ad
 * runs from ShowAd, which stores the callback and starts the close delay, through OnFrame, which
 * reveals the button, to CloseButtonClick, which hides the ads and reports Skipped. The callback
 * is static, so all house ads share one and a later ShowAd replaces it. The banner calls do
 * nothing to the network until RequestBanner has created a view.
 */
#include "services/ads/offline_ads_fullscreen.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/sdk/ads_network.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/system/application.h"
#include "platform/system/system_info.h"
#include "platform/ui/image.h"
#include "services/device/services_settings.h"

namespace bay {

void OfflineAdsFullscreen::ShowAd(std::function<void(AdsResult)> adsCallback) {
  callback = std::move(adsCallback);
  if (SceneObject* parent = Owner().Parent()) parent->SetActive(true);
  Owner().SetActive(true);
  if (CloseButton) CloseButton->SetActive(false);
  // The deadline uses real time, so game time has no part in it: an ad shown at 100 s gets its
  // button on the first frame after 105 s.
  timeToEnableCoseButton = Time::RealNow() + kCloseButtonDelay;
}

void OfflineAdsFullscreen::OnFrame() {
  if (Time::RealNow() > timeToEnableCoseButton && CloseButton) CloseButton->SetActive(true);
}

void OfflineAdsFullscreen::CloseButtonClick() {
  if (CloseButton) CloseButton->SetActive(false);
  std::vector<OfflineAdsFullscreen*> all;
  // One click closes the house ads found under the same parent, not just this one. Without a
  // parent there is only this ad to close.
  if (SceneObject* parent = Owner().Parent())
    parent->GetAllInChildren<OfflineAdsFullscreen>(all, true);
  else
    all.push_back(this);
  for (OfflineAdsFullscreen* ad : all) ad->Owner().SetActive(false);
  if (callback) {
    // The shared callback is emptied before it is called. It therefore runs once per ShowAd, and
    // if it shows another ad, the callback stored by that call is not wiped afterwards.
    auto c = std::move(callback);
    callback = nullptr;
    c(AdsResult::Skipped);
  }
}

void ExternalLinkFullscreen::Click() { Application::OpenUrl(ExternalLink); }

void OfflineAdsBanner::SetOrientation(ScreenOrientation orientation) {
  Image* image = Owner().Get<Image>();
  if (!image) return;
  if (orientation == ScreenOrientation::LandscapeLeft)
    image->sprite = Land;
  else if (orientation == ScreenOrientation::Portrait)
    image->sprite = Port;
}

void RewardedAds::Click() { Log::Info("Show Reward Ad"); }

void BannerAdController::RequestBanner() {
  AdsNetwork* sdk = SdkRegistry::Get<AdsNetwork>();
  if (!sdk) return;
  if (hasView) sdk->DestroyBanner();
  if (adUnitId.empty()) adUnitId = ServicesSettings::Current().admobBannerId;
  sdk->CreateBanner(adUnitId, BannerSize::Adaptive(SystemInfo::ScreenWidth()), AdPosition::BottomCenter);
  hasView = true;
  BannerCallbacks& cb = sdk->BannerEvents();
  // Old handlers of this object go first, otherwise a second RequestBanner would log each banner
  // event twice. The new ones are in place before LoadBanner, so an early result is still heard.
  cb.loaded.RemoveAll(this);
  cb.loadFailed.RemoveAll(this);
  cb.opened.RemoveAll(this);
  cb.closed.RemoveAll(this);
  cb.revenuePaid.RemoveAll(this);
  cb.loaded.Add(this, 0, [] { Log::Info("Banner loaded."); });
  cb.loadFailed.Add(this, 0, [](const AdError& e) { Log::Warning("Banner failed to load: {}", e.message); });
  cb.opened.Add(this, 0, [] { Log::Info("Banner opened full screen content."); });
  cb.closed.Add(this, 0, [] { Log::Info("Banner closed full screen content."); });
  cb.revenuePaid.Add(this, 0, [](const AdInfo& i) { Log::Info("Banner paid: {} {}", i.revenue, "USD"); });
  sdk->LoadBanner();
}

void BannerAdController::ShowBanner() {
  if (AdsNetwork* sdk = SdkRegistry::Get<AdsNetwork>(); sdk && hasView) sdk->ShowBanner();
}
void BannerAdController::HideBanner() {
  if (AdsNetwork* sdk = SdkRegistry::Get<AdsNetwork>(); sdk && hasView) sdk->HideBanner();
}
void BannerAdController::DestroyBanner() {
  if (AdsNetwork* sdk = SdkRegistry::Get<AdsNetwork>(); sdk && hasView) sdk->DestroyBanner();
  // Cleared even when no service is found, so ShowBanner and HideBanner stay idle until the next
  // request.
  hasView = false;
}

void AdsPrefabController::OnCreate() {
  // A second copy destroys itself and leaves its own living flag false, so its OnDestroy does not
  // clear the shared created flag that belongs to the first copy.
  if (created) {
    SceneObject::Destroy(Owner());
    return;
  }
  if (!Owner().Parent()) SceneManager::KeepAcrossLoads(Owner());
  created = living = true;
}

void AdsPrefabController::OnDestroy() {
  if (living) created = false;
}

void AppOpenAdLauncher::OnEnable() {
  if (!Owner().Parent()) SceneManager::KeepAcrossLoads(Owner());
}

}  // namespace bay
