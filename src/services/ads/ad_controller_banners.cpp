/*
 * Drives two view-based ads, the strip banner and the MREC, through the mediation service. Set-up
 * registers callbacks, creates a hidden view and gives it a placement; the show, hide and toggle
 * methods then address that view by its unit id. Callbacks and methods share two flags per format:
 * one raised while an answer is awaited, the other set when a load succeeds and cleared by a
 * failure or a hide. The static showMrecAfterAppOpen carries the wish for an MREC across an
 * app-open ad.
 */
#include <cmath>

#include "platform/core/log.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/system/system_info.h"
#include "services/ads/ad_controller.h"
#include "services/ads/ads_ids.h"
#include "services/analytics/ad_constants.h"
#include "services/analytics/quorv_analysis_manager.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {

bool AdController::IsBannerAdReadyToLoad() const {
  return !AdsIds::BannerAdUnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showBannerAd &&
         isSdkInitialized;
}

// A raised loading flag counts as not available: ShowBanner and LoadBanner raise it, and the
// loaded and loadFailed callbacks clear it.
bool AdController::IsBannerAdAvailable() const { return IsBannerAdReadyToLoad() && !isBannerAdisbeingLoaded; }

bool AdController::IsMRecBannerAdReadToLoad() const {
  return !AdsIds::MRECBannerAdUnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showNativeBannerAd &&
         isSdkInitialized;
}

bool AdController::IsMRecBannerAdAvailable() const {
  return IsMRecBannerAdReadToLoad() && !isMRECBannerAdisbeingLoaded;
}

void AdController::CustomMrecPlace(float w, float h, float d, float b, CustomMrecPos pos, bool useBannerHeight,
                                   float offset, float& x, float& y) {
  // A density of 0 would divide by zero, so 1 stands in for it. On 1080 by 1920 pixels at density
  // 3, x is (1080 - 900) * 0.5 / 3 = 30; with an offset of 70, y is (1920 - 750) / 3 - 70 = 320 at
  // the bottom and 70 at the top. With useBannerHeight and a banner height of 60 the offset is 1.3
  // * 60 = 78 instead.
  if (d <= 0) d = 1;
  if (b <= 0) b = kDefaultBannerHeight;
  float o = useBannerHeight ? kBannerHeightOffset * b : offset;
  x = (w - kMrecWidth * d) * 0.5f / d;
  y = pos == CustomMrecPos::Bottom ? (h - kMrecHeight * d) / d - o : o;
}

void AdController::SetupBanner() {
  // The readiness test includes isSdkInitialized, so this has to run after the service came up;
  // before that it returns with no callbacks and no view.
  if (!useBannerAd || !IsBannerAdReadyToLoad()) return;
  Log::Info("-------- Initializing Banner ad --------");
  AdCallbacks& cb = Sdk()->Callbacks(AdFormat::Banner);
  listening[static_cast<int>(AdFormat::Banner)] = true;
  cb.loaded.Add(this, 0, [this](const AdInfo&) {
    if (QuorvAnalysisManager* a = QuorvAnalysisManager::InstanceIfAny()) a->AdAnalysis(BannerAdTypes::BANNER);
    Log::Info("-------- Banner ad loaded --------");
    isBannerAdShowing = true;
    isBannerAdisbeingLoaded = false;
    bannerRetryAttempt = 0;
    // The start-up banner is a one-time wish: the flag drops after the first answer, good or bad,
    // so a later reload does not bring the banner up by itself.
    if (showBannerOnIntialization && !QuorvRemoteConfig::use_admob_banner)
      ShowBannerAd(BannerAdTypes::BANNER, "BannerOnStart");
    showBannerOnIntialization = false;
  });
  cb.loadFailed.Add(this, 0, [this](const std::string&, const AdError& e) {
    Log::Info("-------- Banner ad failed to load with error code: {} --------", e.message);
    isBannerAdShowing = false;
    isBannerAdisbeingLoaded = false;
    ++bannerRetryAttempt;
    // The counter grows before the delay is taken, so the first failure waits 2^1 = 2 s, the third
    // 8 s, and the sixth and later ones 64 s. A successful load sets it back to 0.
    Invoke("LoadBanner", RetryDelay(bannerRetryAttempt), [this] { LoadBanner(); });
    showBannerOnIntialization = false;
  });
  cb.clicked.Add(this, 0, [](const AdInfo&) { Log::Info("-------- Banner ad clicked --------"); });
  cb.revenuePaid.Add(this, 0, [this](const AdInfo& info) {
    Log::Info("-------- Banner ad revenue paid --------");
    TrackAdRevenue("Banner", info);
  });
  const std::string unit = AdsIds::BannerAdUnitId();
  Sdk()->SetViewWidth(AdFormat::Banner, unit,
                      isSmartBanner ? static_cast<float>(SystemInfo::ScreenWidth()) : static_cast<float>(kBannerWidth));
  isBannerAdShowing = false;
  Sdk()->CreateView(AdFormat::Banner, unit, bannerPosition);
  // Hidden as soon as it is created, so that the view waits for a Show call.
  Sdk()->Hide(AdFormat::Banner, unit);
  Sdk()->SetViewPlacement(AdFormat::Banner, unit, "Banner");
  if (isAdaptiveBanner) Sdk()->SetViewExtraParameter(AdFormat::Banner, unit, "adaptive_banner", "true");
  Sdk()->SetViewBackground(AdFormat::Banner, unit, 0, 0, 0, shouldHaveBannerBg ? 1.0f : 0.0f);
  if (showBannerOnIntialization && !QuorvRemoteConfig::use_admob_banner) LoadBanner();
}

void AdController::SetupMRec() {
  if (AdsIds::MRECBannerAdUnitId().empty()) return;
  Log::Info("-------- Initializing MRec Banner Ad  --------");
  AdCallbacks& cb = Sdk()->Callbacks(AdFormat::Mrec);
  listening[static_cast<int>(AdFormat::Mrec)] = true;
  cb.loaded.Add(this, 0, [this](const AdInfo&) {
    if (QuorvAnalysisManager* a = QuorvAnalysisManager::InstanceIfAny()) a->AdAnalysis(BannerAdTypes::NATIVE);
    Log::Info("-------- MRec ad loaded --------");
    isMRECBannerAdisbeingLoaded = false;
    isMRECBannerAdShowing = true;
    mRecRetryAttempt = 0;
  });
  cb.loadFailed.Add(this, 0, [this](const std::string&, const AdError& e) {
    Log::Info("-------- MRec ad failed to load with error code: {} --------", e.message);
    isMRECBannerAdShowing = false;
    isMRECBannerAdisbeingLoaded = false;
    ++mRecRetryAttempt;
  });
  cb.clicked.Add(this, 0, [](const AdInfo&) { Log::Info("-------- MRec ad clicked --------"); });
  cb.revenuePaid.Add(this, 0, [this](const AdInfo& info) {
    Log::Info("-------- MRec ad revenue paid --------");
    TrackAdRevenue("Native", info);
  });
  isMRECBannerAdShowing = false;
  if (customMrecPosition) {
    // The window is the safe area on a desktop; the banner was set up just before, so its height is known.
    float density = SystemInfo::ScreenDpi() / SystemInfo::kDefaultDpi;
    float bannerHeight = Sdk()->ViewHeight(AdFormat::Banner, AdsIds::BannerAdUnitId());
    float x = 0, y = 0;
    CustomMrecPlace(static_cast<float>(SystemInfo::ScreenWidth()), static_cast<float>(SystemInfo::ScreenHeight()),
                    density, bannerHeight, MrecPosition, useBannerHeightForMrecOffset, mrecOffset, x, y);
    Sdk()->CreateViewAt(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId(), x, y);
  } else {
    Sdk()->CreateView(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId(), NativeBannerPos);
  }
  Sdk()->Hide(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId());
  Sdk()->SetViewPlacement(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId(), "MRec");
}

// Both switches guard the MREC too, so turning useBannerAd off also blocks NATIVE requests made
// here. IDLE_NATIVE matches no branch and does nothing.
void AdController::ShowBannerAd(BannerAdTypes type, const std::string& placement) {
  if (!AdConstants::shouldDisplayAds() || !useBannerAd) return;
  if (type == BannerAdTypes::NATIVE)
    ShowMRec(placement);
  else if (type == BannerAdTypes::BANNER || type == BannerAdTypes::ADAPTIVE)
    ShowBanner(placement);
}

// Hiding asks no switch, so a view that is up can still be taken down after ads were turned off.
void AdController::HideBannerAd(BannerAdTypes type) {
  if (type == BannerAdTypes::NATIVE)
    HideMRec();
  else if (type == BannerAdTypes::BANNER || type == BannerAdTypes::ADAPTIVE)
    HideBanner();
}

void AdController::ShowBanner(const std::string& placement) {
  Log::Info("-------- Showing Banner ad --------");
  isBannerAdisbeingLoaded = true;
  if (AdsMediation* sdk = Sdk()) sdk->Show(AdFormat::Banner, AdsIds::BannerAdUnitId(), placement);
}

void AdController::HideBanner() {
  isBannerAdShowing = false;
  Log::Info("-------- Hiding Banner ad --------");
  if (AdsMediation* sdk = Sdk()) sdk->Hide(AdFormat::Banner, AdsIds::BannerAdUnitId());
}

void AdController::ShowMRec(const std::string& placement) {
  // Remembered because ShowMrecAfterAppOpen and ToggleMRecVisibility later show the MREC again
  // under the same placement.
  mrecPlacement = placement;
  if (AdsIds::MRECBannerAdUnitId().empty()) return;
  isMRECBannerAdisbeingLoaded = true;
  isMRECBannerAdShowing = false;
  showMrecAfterAppOpen = true;
  Log::Warning("$$Tag: Showing MRec ");
  if (AdsMediation* sdk = Sdk()) sdk->Show(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId(), placement);
}

void AdController::HideMRec() {
  isMRECBannerAdShowing = false;
  showMrecAfterAppOpen = false;
  if (AdsMediation* sdk = Sdk()) sdk->Hide(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId());
}

void AdController::HideMrecForAppOpen() {
  if (!showMrecAfterAppOpen) return;
  if (AdController* c = InstanceIfAny()) c->HideMRec();
  // HideMRec has just cleared the flag, so it is raised again; without this ShowMrecAfterAppOpen
  // would return early and the MREC would stay hidden after the app-open ad.
  showMrecAfterAppOpen = true;
}

void AdController::ShowMrecAfterAppOpen() {
  if (!showMrecAfterAppOpen) return;
  if (AdController* c = InstanceIfAny()) c->ShowMRec(c->mrecPlacement);
}

// Leaves isBannerAdShowing as it is, so a banner toggled off can be toggled on again. HideBanner
// does clear the flag, and from then on a toggle does nothing until another load succeeds.
void AdController::ToggleBannerVisibility(bool show) {
  if (!useBannerAd || !AdConstants::shouldDisplayAds() || !isBannerAdShowing) return;
  if (AdsMediation* sdk = Sdk()) {
    if (show)
      sdk->Show(AdFormat::Banner, AdsIds::BannerAdUnitId(), "Banner");
    else
      sdk->Hide(AdFormat::Banner, AdsIds::BannerAdUnitId());
  }
}

void AdController::ToggleMRecVisibility(bool show) {
  if (!isMRECBannerAdShowing) return;
  if (AdsMediation* sdk = Sdk()) {
    if (show)
      sdk->Show(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId(), mrecPlacement);
    else
      sdk->Hide(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId());
  }
}

void AdController::LoadBanner() {
  Log::Info("-------- Loading Banner ad --------");
  isBannerAdisbeingLoaded = true;
  if (AdsMediation* sdk = Sdk()) sdk->Load(AdFormat::Banner, AdsIds::BannerAdUnitId());
}

void AdController::LoadMRec() {
  if (AdsIds::MRECBannerAdUnitId().empty()) return;
  isMRECBannerAdShowing = false;
  isMRECBannerAdisbeingLoaded = true;
  if (AdsMediation* sdk = Sdk()) sdk->Show(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId(), mrecPlacement);
}

}  // namespace bay
