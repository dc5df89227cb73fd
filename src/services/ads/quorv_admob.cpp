/*
 * Requests, shows and renews one banner and one app-open ad. After Init, the service's completion
 * event queues the first loads that the remote flags ask for. TickUpdate takes the actions from
 * the queue and runs them, and the service's events feed new loads back into it after a failed
 * banner load, a closed app-open ad or a failed show. Handlers are added once and stay until
 * OnDestroy. The flags hasBannerView and hasAppOpenAd are read when an action runs, not when it is
 * queued.
 */
#include "services/ads/quorv_admob.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/system/system_info.h"
#include "services/ads/ad_controller.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/ad_constants.h"
#include "services/analytics/tenjin_sdk_initializer.h"
#include "services/device/services_settings.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {

namespace {
constexpr int kStandardWidth = 320, kStandardHeight = 50;
constexpr int kMediumWidth = 300, kMediumHeight = 250;
constexpr int kIabWidth = 468, kIabHeight = 60;
constexpr int kLeaderboardWidth = 728, kLeaderboardHeight = 90;
}  // namespace

QuorvAdmob* QuorvAdmob::Instance() { return instance.Get(); }

AdsNetwork* QuorvAdmob::Sdk() const { return SdkRegistry::Get<AdsNetwork>(); }

void QuorvAdmob::OnCreate() {
  // The first component to be created becomes the shared instance. A later one leaves it alone but
  // still fills its ids and drains its own queue.
  if (!instance) {
    instance = this;
    registered = true;
  }
  if (bannerId.empty()) bannerId = ServicesSettings::Current().admobBannerId;
  if (appOpenID.empty()) appOpenID = ServicesSettings::Current().admobAppOpenId;
  StartRoutine(TickUpdate(this));
}

void QuorvAdmob::OnDestroy() {
  if (AdsNetwork* sdk = Sdk()) {
    if (hasBannerView) sdk->DestroyBanner();
    // The handlers added here are tied to this object and several of them use it, so they must be
    // gone before it is.
    sdk->BannerEvents().loaded.RemoveAll(this);
    sdk->BannerEvents().loadFailed.RemoveAll(this);
    sdk->BannerEvents().revenuePaid.RemoveAll(this);
    sdk->BannerEvents().clicked.RemoveAll(this);
    sdk->BannerEvents().opened.RemoveAll(this);
    sdk->BannerEvents().closed.RemoveAll(this);
    sdk->BannerEvents().impression.RemoveAll(this);
    AppOpenCallbacks& a = sdk->AppOpenEvents();
    for (Event<>* e : {&a.loaded, &a.opened, &a.closed, &a.impression, &a.clicked}) e->RemoveAll(this);
    a.loadFailed.RemoveAll(this);
    a.showFailed.RemoveAll(this);
    a.revenuePaid.RemoveAll(this);
    sdk->InitializationComplete().RemoveAll(this);
  }
  hasBannerView = false;
  // Only the component that registered itself may clear the shared pointer; the end of another
  // copy leaves it as it is.
  if (registered && instance.Get() == this) instance = nullptr;
}

Routine QuorvAdmob::TickUpdate(QuorvAdmob* self) {
  while (true) {
    std::function<void()> action;
    {
      // The lock covers only the removal from the queue. The action runs after it is released,
      // because actions such as the one in ShowAppOpenAd may queue another, and locking the same
      // non-recursive mutex twice on one thread is undefined.
      std::lock_guard guard(self->queueLock);
      if (!self->mainThreadQueue.empty()) {
        action = std::move(self->mainThreadQueue.front());
        self->mainThreadQueue.pop_front();
      }
    }
    if (action) {
      // A standard exception from one action is logged here, so it does not end the loop and
      // strand the actions behind it.
      try {
        action();
      } catch (const std::exception& e) {
        Log::Warning("queued ads action failed: {}", e.what());
      }
    }
    // The wait follows each pass, whether or not there was an action. Ten actions queued at once
    // therefore need at least nine waits, 0.45 s, before the last one starts.
    co_await RealSeconds(kUpdateDelay);
  }
}

// The action is only stored here and runs in a later pass of TickUpdate, in the order of queueing.
// Whatever it captures must still be alive by then.
void QuorvAdmob::EnqueueOnMainThread(std::function<void()> action) {
  std::lock_guard guard(queueLock);
  mainThreadQueue.push_back(std::move(action));
}

size_t QuorvAdmob::Queued() const {
  std::lock_guard guard(queueLock);
  return mainThreadQueue.size();
}

void QuorvAdmob::Init() {
  if (initCalled) {
    Log::Warning("the second ads service is started already; the second start is ignored");
    return;
  }
  initCalled = true;
  AdsNetwork* sdk = Sdk();
  if (!sdk) {
    Log::Warning("no second ads service is installed");
    return;
  }
  // Added before Initialize, so a completion raised during that call is not missed.
  sdk->InitializationComplete().Add(this, 0, [this] {
    Log::Info("second ads service initialised");
    if (QuorvRemoteConfig::use_admob_banner) LoadBanner();
    // Either flag is enough, since both uses need a loaded app-open ad.
    if (QuorvRemoteConfig::use_admob_appOpen || QuorvRemoteConfig::use_appOpen_after_Intr) LoadAppOpenAd();
  });
  sdk->Initialize();
}

void QuorvAdmob::LoadBanner() {
  EnqueueOnMainThread([this] { RequestBanner(); });
}

int QuorvAdmob::GetBannerHeightDp(int desiredDp) const {
  // As the window last reported it, so a banner asked for after a change of display is sized for the new one.
  const double density = static_cast<double>(SystemInfo::ScreenDpi()) / SystemInfo::kDefaultDpi;
  // With the default rounding mode, a density of 1.5 turns 33 into 49.5 and then 50, while 35
  // gives 52.5 and then 52.
  return static_cast<int>(std::nearbyint(density * desiredDp));
}

void QuorvAdmob::SetHeight(const std::string& height) {
  try {
    // The parse stops at the first character that does not fit, so "90px" gives 90. Text without a
    // leading number, or a value out of the float range, throws and keeps the old height.
    anchoredBannerHeight = std::stof(height);
  } catch (const std::exception&) {
    Log::Warning("banner height \"{}\" is not a number; {} stays", height, anchoredBannerHeight);
  }
}

void QuorvAdmob::ListenBanner() {
  // RequestBanner comes here on each request, including retries. A second set of handlers would
  // run each reaction twice, so one failed load would ask for two retries. The service is used
  // below without a check because RequestBanner has already returned if there is none.
  if (bannerListening) return;
  bannerListening = true;
  BannerCallbacks& cb = Sdk()->BannerEvents();
  cb.loaded.Add(this, 0, [this] {
    // The two banners take turns: a loaded banner here hides the other service's, and a failed
    // load brings that one back until a retry succeeds.
    AdsManager::HideMaxBanner();
    Log::Info("Banner view loaded an ad with response");
    Log::Info("Banner Height in pixels: {}", Sdk() ? Sdk()->BannerHeight() : 0.0f);
  });
  cb.loadFailed.Add(this, 0, [this](const AdError& e) {
    Log::Info("Banner view failed to load an ad");
    AdsManager::ShowMaxBanner();
    Log::Info("Banner load error: code {}, domain local, message {}, adapter none", e.code, e.message);
    // The retry goes through the queue to RequestBanner, which builds a new view. While loads keep
    // failing, this repeats with five seconds of game time in between.
    Invoke("LoadBanner", kBannerRetrySeconds, [this] { LoadBanner(); });
  });
  cb.revenuePaid.Add(this, 0, [](const AdInfo& i) { Log::Info("Banner view paid {} USD", i.revenue); });
  cb.impression.Add(this, 0, [] { Log::Info("Banner view recorded an impression."); });
  cb.clicked.Add(this, 0, [] { Log::Info("Clicked"); });
  cb.opened.Add(this, 0, [] { Log::Info("opend"); });
  cb.closed.Add(this, 0, [] { Log::Info("closed"); });
}

void QuorvAdmob::RequestBanner() {
  AdsNetwork* sdk = Sdk();
  if (!sdk) return;
  Log::Info("Requesting a banner");
  if (hasBannerView) sdk->DestroyBanner();
  hasBannerView = false;
  // The starting size also serves SimpleBanner, which has no case of its own and ends in the
  // default branch.
  BannerSize size{kStandardWidth, kStandardHeight, false};
  bool anchored = false;
  switch (bannerSize) {
    case BannerType::MediumRectangleBanner:
      size = {kMediumWidth, kMediumHeight, false};
      break;
    case BannerType::IABBanner:
      size = {kIabWidth, kIabHeight, false};
      break;
    case BannerType::leaderBoardBanner:
      size = {kLeaderboardWidth, kLeaderboardHeight, false};
      break;
    case BannerType::AnchoredBannerAutoHeight:
      size = BannerSize::Adaptive(SystemInfo::ScreenWidth());
      anchored = true;
      break;
    case BannerType::AnchoredBannerCustomHeight: {
      // The cast drops the fraction before the density is applied, so 100.7 is converted as 100.
      int h = GetBannerHeightDp(static_cast<int>(anchoredBannerHeight));
      Log::Info("Final Height: {}", h);
      size = {SystemInfo::ScreenWidth(), h, false};
      anchored = true;
      break;
    }
    default:
      break;
  }
  Log::Info("Banner unit: {}", bannerId);
  sdk->CreateBanner(bannerId, size, bannerPosition);
  hasBannerView = true;
  // Both anchored kinds, with automatic and with custom height, subscribe for revenue as adaptive
  // banners; the fixed sizes use the plain subscription.
  if (anchored)
    TenjinSdkInitializer::AdmobAdaptiveBannerViewSubscription(bannerId);
  else
    TenjinSdkInitializer::AdmobBannerSubscription(bannerId);
  ListenBanner();
  sdk->LoadBanner();
}

void QuorvAdmob::ShowBanner() {
  EnqueueOnMainThread([this] {
    // Checked when the action runs. A ShowBanner queued right after LoadBanner thus finds the view
    // that the earlier action has created.
    if (hasBannerView && Sdk()) Sdk()->ShowBanner();
  });
}

void QuorvAdmob::HideBanner() {
  EnqueueOnMainThread([this] {
    if (hasBannerView && Sdk()) Sdk()->HideBanner();
  });
}

// The local flag and the service must agree: the flag says that a load finished and was not yet
// used, the service that the ad can still be shown.
bool QuorvAdmob::IsAppOpenAvailable() const { return hasAppOpenAd && Sdk() && Sdk()->IsAppOpenReady(); }

void QuorvAdmob::LoadAppOpenAd() {
  EnqueueOnMainThread([this] { RequestAppOpen(); });
}

void QuorvAdmob::RequestAppOpen() {
  AdsNetwork* sdk = Sdk();
  if (!sdk) return;
  // The ad counts as missing from here until the loaded handler sets the flag again.
  hasAppOpenAd = false;
  Log::Info("admob appopen ID: {}", appOpenID);
  Log::Info("Loading the app open ad.");
  RegisterEventHandlers();
  sdk->LoadAppOpen(appOpenID);
}

void QuorvAdmob::RegisterEventHandlers() {
  // Each load passes through here, so the flag keeps the handlers from piling up and one closed ad
  // from queueing several reloads.
  if (appOpenListening) return;
  appOpenListening = true;
  AppOpenCallbacks& cb = Sdk()->AppOpenEvents();
  cb.loadFailed.Add(this, 0,
                    [](const AdError& e) { Log::Info("app open ad failed to load an ad with error : {}", e.message); });
  cb.loaded.Add(this, 0, [this] {
    Log::Info("App open ad loaded with response : local");
    hasAppOpenAd = true;
    TenjinSdkInitializer::AdmobAppOpenSubscription(appOpenID);
  });
  cb.revenuePaid.Add(this, 0, [](const AdInfo& i) { Log::Info("App open ad paid {} {}.", i.revenue, "USD"); });
  cb.impression.Add(this, 0, [] { Log::Info("App open ad recorded an impression."); });
  cb.clicked.Add(this, 0, [] { Log::Info("App open ad was clicked."); });
  cb.opened.Add(this, 0, [this] {
    Log::Info("App open ad full screen content opened.");
    appOpenRetryCount = 0;
  });
  cb.closed.Add(this, 0, [this] {
    LoadAppOpenAd();
    Log::Info("App open ad full screen content closed.");
    AdController::ShowMrecAfterAppOpen();
  });
  cb.showFailed.Add(this, 0, [this](const AdError& e) {
    AdConstants::IsAdWasShowing = false;
    Log::Info("App open ad failed to open full screen content with error : {}", e.message);
    ++appOpenRetryCount;
    // The wait doubles with each failed show in a row: 2 s, 4 s, 8 s. The exponent stops at 30,
    // and the opened handler resets the count, so the next failure starts at 2 s again.
    float delay = std::pow(2.0f, static_cast<float>(std::min(appOpenRetryCount, 30)));
    Log::Info("  Retrying app open in {}s...", delay);
    StartRoutine(DelayAction(this, delay));
  });
}

Routine QuorvAdmob::DelayAction(QuorvAdmob* self, float delay) {
  co_await RealSeconds(delay);
  self->LoadAppOpenAd();
}

void QuorvAdmob::ShowAppOpenAd() {
  EnqueueOnMainThread([this] {
    // Without a ready ad this request shows nothing; it only queues a load, and the caller has to
    // ask again later.
    if (!IsAppOpenAvailable()) {
      Log::Info("App open ad is not ready yet.");
      LoadAppOpenAd();
      return;
    }
    Log::Info("Showing app open ad.");
    AdController::HideMrecForAppOpen();
    // Cleared before the show, so a second queued request does not try to use the same ad; it
    // loads a new one instead.
    hasAppOpenAd = false;
    Sdk()->ShowAppOpen();
    AdConstants::isAdmobWasShowing = true;
  });
}

}  // namespace bay
