/*
 * Runs the game's ads through one mediation service. `StartAdController` initialises it,
 * `OnSdkReady` registers listeners for each format and starts the first loads, and the listeners
 * then keep a cycle of load, show, close and reload going. Loading flags hold back a second
 * interstitial or rewarded request while one is pending, and failed loads are retried after a
 * growing delay. Shows are gated by switches and by time stamps taken at setup and when ads close.
 * Flags in `AdConstants` connect the formats, so that a resume can be recognised as the return
 * from a full-screen ad.
 */
#include "services/ads/ad_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/wall_clock.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/storage/preferences.h"
#include "platform/system/screen.h"
#include "platform/system/system_info.h"
#include "services/ads/ads_ids.h"
#include "services/ads/device_settings_manager.h"
#include "services/ads/quorv_admob.h"
#include "services/analytics/ad_constants.h"
#include "services/analytics/quorv_analysis_manager.h"
#include "services/prompts/inapp_review_manager.h"
#include "services/prompts/native_popups.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {

namespace {
constexpr const char* kAppOpenSplashKey = "AppOpenSplash";
constexpr int kSplashBuildIndex = 0;
constexpr int kMaxCappingSeconds = 1000000000;  ///< Keeps a remote delay from overflowing the clock sum.

bool ActiveSceneIs(int buildIndex) {
  Scene* s = SceneManager::Active();
  return s && s->BuildIndex() == buildIndex;
}
}  // namespace

AdController* AdController::Instance() {
  // A missing instance is logged, yet nullptr is still returned, so callers have to check the
  // result.
  if (!instance)
    Log::Error("AdController instance is null. Make sure the instance is initialized before accessing it.");
  return instance.Get();
}

// Clears handlers and the stored reward action, which would otherwise outlive the controller and
// keep their captured objects reachable. `instance` is not touched here.
void AdController::ResetStatics() {
  gaveRewardAction = nullptr;
  showMrecAfterAppOpen = false;
  for (Event<>* e :
       {&noRewardedVideoMethod, &cancelRewardedAdMethod, &maxSdkInitializationAddition, &bannerLoadingFailedMethod,
        &bannerLoadingSuccessfulMethod, &nativeBannerLoadingFailedMethod, &nativeBannerShowMethod, &reviewDialogMethod,
        &rewardedAdLoadMethod, &rewardedAdLoadFailedMethod, &rewardedAdShowingMethod, &rewardedAdShowingFailedMethod})
    e->Clear();
  updateGameSoundMethod.Clear();
  onFirebaseRemoteConfigSuccess.Clear();
}

int64_t AdController::Now() { return WallClock::NowMs(); }

bool AdController::Passed(int64_t stamp, int seconds) {
  // `kEarliest` means no wait at all and is answered before any arithmetic. Otherwise the delay
  // turns into milliseconds: a stamp of 50000 with 30 seconds passes from 80000 on, that moment
  // included.
  if (stamp == kEarliest) return true;
  // The clamped value is widened to 64 bits before the multiplication, so the product stays within
  // 10^12 either way.
  int64_t s = std::clamp(seconds, -kMaxCappingSeconds, kMaxCappingSeconds);
  return Now() >= stamp + s * 1000;
}

// Doubles with each counted failure: 1 gives 2, 2 gives 4, and so on until the exponent stops at
// `kMaxRetryExponent`. The listeners raise their counter before asking, so a first retry waits 2
// and not 1.
float AdController::RetryDelay(int failures) {
  return std::pow(2.0f, static_cast<float>(std::min(kMaxRetryExponent, std::max(0, failures))));
}

AdsMediation* AdController::Sdk() const { return SdkRegistry::Get<AdsMediation>(); }

void AdController::OnCreate() {
  Log::Info("ID: {}", SystemInfo::DeviceId());
  // A second controller destroys its owner and does not set `registered`, so its `OnDestroy`
  // cannot clear the first one's registration.
  if (instance && instance.Get() != this) {
    SceneObject::Destroy(Owner());
  } else {
    instance = this;
    registered = true;
    if (dontDestroyOnLoad && !Owner().Parent()) SceneManager::KeepAcrossLoads(Owner());
  }
  // The consent form is answered before any ads object exists.
  if (AdsMediation* sdk = Sdk()) {
    sdk->SetHasUserConsent(true);
    sdk->SetDoNotSell(false);
  }
  AdConstants::CountGameSession();
}

// Keeps the test suffix in the object's name in step with `adStatus`. Searching first means
// repeated calls in test mode add it once, and going live cuts out just the suffix, leaving the
// rest of the name.
void AdController::OnSettingsChanged() {
  std::string& name = Owner().name;
  const size_t at = name.find(kTestNameSuffix);
  if (adStatus == AdStatus::Test && at == std::string::npos)
    name += kTestNameSuffix;
  else if (adStatus == AdStatus::Live && at != std::string::npos)
    name.erase(at, std::string_view(kTestNameSuffix).size());
}

void AdController::OnDestroy() {
  // The listeners capture `this` as a raw pointer, so they have to be gone before the controller
  // is.
  StopListening();
  if (registered && instance.Get() == this) instance = nullptr;
}

void AdController::StartAdController() {
  if (started) {
    Log::Warning("the ad controller is started already; the second start is ignored");
    return;
  }
  started = true;
  AdsMediation* sdk = Sdk();
  if (sdk) sdk->SetExtraParameter("disable_all_logs", Log::Filter() <= LogLevel::Debug ? "false" : "true");
  // Read before the 1 is written, so the first launch sees 0 and later ones see 1. The splash ad
  // is therefore wanted on later launches, and on the first one just when `ApOpn_first_time` is
  // set.
  appOpenSplashCall = Preferences::GetInt(kAppOpenSplashKey, 0);
  Preferences::SetInt(kAppOpenSplashKey, 1);
  showMaxOpenAdOnSplashSecondTime = appOpenSplashCall != 0 || QuorvRemoteConfig::ApOpn_first_time;
  Screen::SetSleepTimeout(Screen::kNeverSleep);
  // A review component already on the object is reused before a new one is added. This happens
  // ahead of the check for the ads service, so the rate menu works without ads.
  if (!iapInstance) {
    InappReviewManager* review = Owner().Get<InappReviewManager>();
    iapInstance = review ? review : &Owner().Add<InappReviewManager>();
  }
  if (DeviceSettingsManager* device = Owner().Get<DeviceSettingsManager>()) device->ApplyDeviceSettings();
  if (!sdk) {
    Log::Warning("no ads mediation service is installed; ads stay off");
    return;
  }
  // Subscribed before `Initialize`, so a service that reports ready during that very call is still
  // heard.
  sdk->Initialized().Add(this, &AdController::OnSdkReady);
  sdk->Initialize();
}

void AdController::OnSdkReady() {
  // A repeated ready event must not run the setups again: doubled listeners would track each
  // revenue event twice. The flag is set before the setups because the ready-to-load checks refuse
  // while it is false.
  if (isSdkInitialized) return;
  isSdkInitialized = true;
  Log::Info("-------- Ads mediation initialised --------");
  SetupBanner();
  SetupMRec();
  // When the splash waits for an app-open ad, its load is requested ahead of the interstitial and
  // rewarded ones; otherwise it comes after them.
  if (showMaxOpenAdOnSplashSecondTime) SetupAppOpen();
  SetupInterstitial();
  SetupRewarded();
  if (!showMaxOpenAdOnSplashSecondTime) SetupAppOpen();
  maxSdkInitializationAddition.Raise();
  if (adStatus == AdStatus::Test) Sdk()->ShowMediationDebugger();
  Sdk()->SetExtraParameter("pisw", "true");
}

// Queries.

bool AdController::IsInterstitialReadyToLoad() const {
  return !AdsIds::InterstitialAdUnitId().empty() && AdConstants::shouldDisplayAds() &&
         AdConstants::showInterstitialAd && !isInterstitialAdisbeingLoaded && isSdkInitialized;
}

// The wait of `adDelay` counts from `currentTime_Interstitial`, which is stamped at setup as well
// as on close, so the first interstitial has to wait too. The remote cap is a separate test, made
// in `ShowInterstitial`.
bool AdController::IsInterstitialAdAvailable() const {
  std::string unit = AdsIds::InterstitialAdUnitId();
  return !unit.empty() && Sdk() && Sdk()->IsReady(AdFormat::Interstitial, unit) && AdConstants::shouldDisplayAds() &&
         AdConstants::showInterstitialAd && isSdkInitialized && Passed(currentTime_Interstitial, AdConstants::adDelay);
}

bool AdController::IsInterTimeComplete() const {
  return Passed(interstitialCappingTime, QuorvRemoteConfig::adDelayTime_sdk);
}

// Unlike the interstitial and app-open checks, this one does not ask `shouldDisplayAds`, so
// rewarded ads stay on offer where the others are turned off.
bool AdController::IsRewardedAdReadyToLoad() const {
  return !AdsIds::RewardedAdUnitId().empty() && AdConstants::showRewardedAd && !isRewardedAdisbeingLoaded &&
         isSdkInitialized;
}

bool AdController::IsRewardedAdAvailable() const {
  std::string unit = AdsIds::RewardedAdUnitId();
  return !unit.empty() && Sdk() && Sdk()->IsReady(AdFormat::Rewarded, unit) && AdConstants::showRewardedAd &&
         Passed(currentTime_Rewarded, AdConstants::AdDelayReward) && isSdkInitialized;
}

bool AdController::IsAppOpenAdReadyToLoad() const {
  return !AdsIds::AppOpenAdUnitId_MAX().empty() && AdConstants::shouldDisplayAds() &&
         AdConstants::showApplovinAppOpen && !isAppOpenAdisbeingLoaded && isSdkInitialized;
}

bool AdController::IsAppOpenAdAvailable() const {
  std::string unit = AdsIds::AppOpenAdUnitId_MAX();
  return !unit.empty() && Sdk() && Sdk()->IsReady(AdFormat::AppOpen, unit) && AdConstants::shouldDisplayAds() &&
         AdConstants::showApplovinAppOpen && Passed(currentTime_AppOpenAd, AdConstants::adDelay) && isSdkInitialized;
}

// Entry points.

void AdController::ShowAd(AdType type, const std::string& placement, std::function<void()> rewardAction) {
  // A rewarded ad is shown even without an action, with a log line as the sole notice. Types that
  // have no case here are ignored.
  switch (type) {
    case AdType::REWARDED:
    case AdType::REWARDED_INTERSTITIAL:
      if (!rewardAction) Log::Info("Your Reward Action is null User will not Get any Reward");
      ShowRewardedAd(std::move(rewardAction), placement);
      break;
    case AdType::STATIC:
    case AdType::INTERSTITIAL:
      if (AdConstants::shouldDisplayAds()) ShowInterstitial(placement);
      break;
    default:
      break;
  }
}

void AdController::LoadAd(AdType type) {
  switch (type) {
    case AdType::REWARDED:
    case AdType::REWARDED_INTERSTITIAL:
      LoadRewardedAd();
      break;
    case AdType::STATIC:
    case AdType::INTERSTITIAL:
      if (AdConstants::shouldDisplayAds()) LoadInterstitial();
      break;
    default:
      break;
  }
}

// Interstitial.

void AdController::SetupInterstitial() {
  if (!IsInterstitialReadyToLoad()) return;
  Log::Info("-------- Initializing interstitial Ad --------");
  currentTime_Interstitial = Now();
  AdCallbacks& cb = Sdk()->Callbacks(AdFormat::Interstitial);
  // Tells `StopListening` that this format has callbacks to remove. The `this` passed to each
  // `Add` below is the key they are removed by.
  listening[static_cast<int>(AdFormat::Interstitial)] = true;
  cb.loaded.Add(this, 0, [this](const AdInfo&) {
    Log::Info("-------- Interstitial loaded --------");
    interstitialRetryAttempt = 0;
    isInterstitialAdisbeingLoaded = false;
  });
  cb.loadFailed.Add(this, 0, [this](const std::string&, const AdError& e) {
    ++interstitialRetryAttempt;
    Log::Info("-------- Interstitial failed to load with error code: {} --------", e.message);
    // Has to drop before the retry fires, since `LoadInterstitial` gives up while a load counts as
    // pending.
    isInterstitialAdisbeingLoaded = false;
    Invoke("LoadInterstitial", RetryDelay(interstitialRetryAttempt), [this] { LoadInterstitial(); });
  });
  cb.displayFailed.Add(this, 0, [this](const AdInfo&, const AdError& e) {
    AdConstants::resumeFromAds = false;
    Log::Info("-------- Interstitial failed to display with error code: {} --------", e.message);
    isIntersitialOpened = false;
    LoadInterstitial();
  });
  cb.hidden.Add(this, 0, [this](const AdInfo&) {
    AdConstants::resumeFromAds = false;
    Log::Info("-------- Interstitial dismissed --------");
    // One clock reading goes into all three stamps, so closing an interstitial also holds back the
    // next app-open ad. The opened flag is then cleared before `LoadInterstitial`, which returns
    // early while it is set.
    currentTime_Interstitial = interstitialCappingTime = appOpenCappingTime = Now();
    isIntersitialOpened = false;
    LoadInterstitial();
  });
  cb.revenuePaid.Add(this, 0, [this](const AdInfo& info) {
    Log::Info("-------- Interstitial revenue paid --------");
    TrackAdRevenue("Interstitial", info);
  });
  cb.displayed.Add(this, 0, [](const AdInfo&) { Log::Info("-------- Interstitial Display Event --------"); });
  LoadInterstitial();
}

void AdController::LoadInterstitial() {
  if (isIntersitialOpened || !IsInterstitialReadyToLoad()) return;
  isInterstitialAdisbeingLoaded = true;
  Sdk()->Load(AdFormat::Interstitial, AdsIds::InterstitialAdUnitId());
}

void AdController::ShowInterstitial(const std::string& placement) {
  // The cap ends the call without requesting a load; only an ad that is not available leads to
  // `LoadInterstitial` below.
  if (!Passed(interstitialCappingTime, QuorvRemoteConfig::adDelayTime_sdk)) {
    Log::Info("--------Not Showing Inter Due To Time Capping.--------");
    return;
  }
  if (IsInterstitialAdAvailable()) {
    if (QuorvAnalysisManager* a = QuorvAnalysisManager::InstanceIfAny()) a->AdAnalysis(AdType::INTERSTITIAL);
    // Set before `Show`, so a callback arriving during that call finds the flags in place.
    // `IsAdWasShowing` later lets `ShowAppLovinAppOpen` recognise the resume that follows this ad.
    isIntersitialOpened = true;
    AdConstants::resumeFromAds = true;
    AdConstants::IsAdWasShowing = true;
    Sdk()->Show(AdFormat::Interstitial, AdsIds::InterstitialAdUnitId(), placement);
  } else {
    Log::Info("-------- Interstitial Ad is not ready yet --------");
    LoadInterstitial();
  }
}

// Rewarded.

void AdController::SetupRewarded() {
  if (!IsRewardedAdReadyToLoad()) return;
  Log::Info("-------- Initializing Rewarded Ad --------");
  currentTime_Rewarded = Now();
  AdCallbacks& cb = Sdk()->Callbacks(AdFormat::Rewarded);
  listening[static_cast<int>(AdFormat::Rewarded)] = true;
  cb.loaded.Add(this, 0, [this](const AdInfo&) {
    Log::Info("-------- Rewarded ad loaded --------");
    isRewardedAdisbeingLoaded = false;
    // Stops the timeout started by `LoadRewardedAd`; left running, it could clear the loading flag
    // of a later request.
    CancelInvoke("resetRewardedAdisbeingLoaded");
    rewardedRetryAttempt = 0;
  });
  cb.loadFailed.Add(this, 0, [this](const std::string&, const AdError& e) {
    ++rewardedRetryAttempt;
    Log::Info("-------- Rewarded ad failed to load with error code: {} --------", e.message);
    isRewardedAdisbeingLoaded = false;
    CancelInvoke("resetRewardedAdisbeingLoaded");
    Invoke("LoadRewardedAd", RetryDelay(rewardedRetryAttempt), [this] { LoadRewardedAd(); });
  });
  cb.displayFailed.Add(this, 0, [this](const AdInfo&, const AdError& e) {
    AdConstants::resumeFromAds = false;
    Log::Info("-------- Rewarded ad failed to display with error code: {} --------", e.message);
    NoAdAvailable();
    LoadRewardedAd();
  });
  cb.displayed.Add(this, 0, [](const AdInfo&) { Log::Info("-------- Rewarded ad displayed --------"); });
  cb.clicked.Add(this, 0, [](const AdInfo&) { Log::Info("-------- Rewarded ad clicked --------"); });
  // The reward is settled on close. `rewardReceived` merely notes it in `sawRewarded`, so that
  // event has to arrive before this one. The reload comes last, and the loading flag turns it away
  // if the reward action has already caused a load.
  cb.hidden.Add(this, 0, [this](const AdInfo&) {
    AdConstants::resumeFromAds = false;
    Log::Info("-------- Rewarded ad dismissed --------");
    currentTime_Rewarded = interstitialCappingTime = Now();
    DecideReward();
    LoadRewardedAd();
  });
  cb.rewardReceived.Add(this, 0, [](const AdInfo&, const AdReward&) {
    Log::Info("-------- Rewarded ad received reward --------");
    AdConstants::sawRewarded = true;
  });
  cb.revenuePaid.Add(this, 0, [this](const AdInfo& info) {
    Log::Info("-------- Rewarded ad revenue paid --------");
    TrackAdRevenue("Rewarded", info);
  });
  LoadRewardedAd();
}

void AdController::LoadRewardedAd() {
  if (!IsRewardedAdReadyToLoad()) return;
  isRewardedAdisbeingLoaded = true;
  // If neither `loaded` nor `loadFailed` arrives in time, this frees the flag so that a later call
  // gets through; it does not request an ad itself. It is scheduled before `Load`, so an answer
  // during that call can still cancel it.
  Invoke("resetRewardedAdisbeingLoaded", kRewardedLoadTimeout, [this] { isRewardedAdisbeingLoaded = false; });
  Sdk()->Load(AdFormat::Rewarded, AdsIds::RewardedAdUnitId());
}

void AdController::ShowRewardedAd(std::function<void()> rewardAction, const std::string& placement) {
  // The action is replaced and `sawRewarded` cleared before the availability check, so a reward
  // noted for an earlier ad does not count for this one. With no ad ready the new action is not
  // run: the user gets an alert, `noRewardedVideoMethod` is raised and a load is requested.
  gaveRewardAction = std::move(rewardAction);
  AdConstants::sawRewarded = false;
  if (IsRewardedAdAvailable()) {
    if (QuorvAnalysisManager* a = QuorvAnalysisManager::InstanceIfAny()) a->AdAnalysis(AdType::REWARDED);
    AdConstants::resumeFromAds = true;
    AdConstants::IsAdWasShowing = true;
    Sdk()->Show(AdFormat::Rewarded, AdsIds::RewardedAdUnitId(), placement);
  } else {
    Log::Info("-------- Rewarded Ad is not ready yet --------");
    NoAdAvailable();
    LoadRewardedAd();
  }
}

void AdController::NoAdAvailable() {
  Log::Info("-------- No Rewarded Ad Available --------");
  NativePopups::ShowAlert("Try Later", "Ad is Not Available right now.", "OK", nullptr);
  noRewardedVideoMethod.Raise();
}

void AdController::DecideReward() {
  if (AdConstants::sawRewarded) {
    // The close listener has already stamped `interstitialCappingTime`; what this option adds is a
    // restart of the `adDelay` wait, so an interstitial cannot follow a reward too soon.
    if (shouldResetIntersititialTimeOnReward) currentTime_Interstitial = interstitialCappingTime = Now();
    Log::Info("-------- Gave Reward --------");
    if (gaveRewardAction) {
      // The action may start the next rewarded ad, which replaces the stored one.
      auto action = gaveRewardAction;
      action();
    }
  } else {
    Log::Info("-------- Reward Skipped --------");
    cancelRewardedAdMethod.Raise();
  }
}

// App-open.

void AdController::SetupAppOpen() {
  if (!IsAppOpenAdReadyToLoad() || !QuorvRemoteConfig::Use_AppOpen_Ad) return;
  Log::Info("-------- Initializing App Open Ad --------");
  currentTime_AppOpenAd = Now();
  AdCallbacks& cb = Sdk()->Callbacks(AdFormat::AppOpen);
  listening[static_cast<int>(AdFormat::AppOpen)] = true;
  cb.hidden.Add(this, 0, [this](const AdInfo&) {
    // Stamping and reloading are skipped while a load is pending or app-open ads are turned off,
    // but the MREC step below runs either way. The loading flag is set by hand because
    // `ReloadAppOpen` does not set it.
    if (IsAppOpenAdReadyToLoad()) {
      Log::Info("=============> Closed App Open Ads <===============");
      currentTime_AppOpenAd = appOpenCappingTime = interstitialCappingTime = Now();
      isAppOpenAdisbeingLoaded = true;
      ReloadAppOpen();
    }
    ShowMrecAfterAppOpen();
  });
  cb.loaded.Add(this, 0, [this](const AdInfo&) {
    isAppOpenAdisbeingLoaded = false;
    // An ad that arrives while the splash scene is active is shown at once. A stored count of 0
    // with the remote flag on uses the first-time placement, and a count of 1 the other. The flag
    // is cleared whether or not the show went through, so later loads are not shown from here.
    if (ActiveSceneIs(kSplashBuildIndex) && showMaxOpenAdOnSplashSecondTime) {
      bool first = appOpenSplashCall == 0 && QuorvRemoteConfig::ApOpn_first_time;
      ShowAppLovinAppOpen(first ? "AppOpenFirstTime" : "AppOpenSecondTimeonward");
      showMaxOpenAdOnSplashSecondTime = false;
    }
    Log::Info("=============> Loaded App Open Ads <===============");
  });
  cb.loadFailed.Add(this, 0, [this](const std::string&, const AdError&) {
    isAppOpenAdisbeingLoaded = false;
    Log::Info("=============> Load Failed App Open Ads <===============");
    ++appOpenRetryAttempt;
    Invoke("reloadAppOpen", RetryDelay(appOpenRetryAttempt), [this] { ReloadAppOpen(); });
  });
  cb.displayFailed.Add(this, 0, [](const AdInfo&, const AdError&) {
    Log::Info("=============> Display Failed App Open Ads <===============");
    // No ad appeared, so the next resume must not be taken for the return from one.
    AdConstants::IsAdWasShowing = false;
  });
  cb.revenuePaid.Add(this, 0, [this](const AdInfo& info) {
    Log::Info("=============> App Open Ads Renevue Paid <===============");
    TrackAdRevenue("App_Open", info);
  });
  cb.displayed.Add(this, 0, [](const AdInfo&) { Log::Info("=============> Display App Open Ads <==============="); });
  ReloadAppOpen();
}

void AdController::ReloadAppOpen() {
  if (AdsMediation* sdk = Sdk()) sdk->Load(AdFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX());
}

void AdController::OnPause(bool paused) {
  // Only the return to the foreground goes on to show an ad.
  if (paused) return;
  Log::Info("=============> Calling App Open Ads <===============");
  ShowAppLovinAppOpen("AppOpenOnResume");
}

// Tries the cases in order, and the first that applies ends the call: the return from an earlier
// ad, the admob ad, the time cap, then the mediation ad.
void AdController::ShowAppLovinAppOpen(const std::string& placement) {
  if (!QuorvRemoteConfig::Use_AppOpen_Ad) return;
  Log::Info("Is AD Was Showin: {}", AdConstants::IsAdWasShowing);
  QuorvAdmob* admob = QuorvAdmob::InstanceIfAny();
  // This call is taken as the return from a full-screen ad. One admob ad may follow if
  // `use_appOpen_after_Intr` allows it, and `IsAdWasShowing` then stays set. Otherwise both flags
  // are cleared and nothing is shown, so after an interstitial the first resume is swallowed and
  // the second is handled normally.
  if (AdConstants::IsAdWasShowing) {
    if (QuorvRemoteConfig::use_appOpen_after_Intr && admob && admob->IsAppOpenAvailable() &&
        !AdConstants::isAdmobWasShowing) {
      admob->ShowAppOpenAd();
      return;
    }
    AdConstants::IsAdWasShowing = false;
    AdConstants::isAdmobWasShowing = false;
    return;
  }
  if (!AdConstants::shouldDisplayAds()) return;
  // This ad is tried before the time cap, which therefore limits only the mediation ad further
  // down.
  if (QuorvRemoteConfig::use_admob_appOpen && admob && admob->IsAppOpenAvailable()) {
    admob->ShowAppOpenAd();
    AdConstants::IsAdWasShowing = true;
    return;
  }
  if (!Passed(appOpenCappingTime, QuorvRemoteConfig::adDelayTime_sdk)) {
    Log::Info("----- Not Showing App Open Ad due to Time Capping. ------");
    return;
  }
  AdsMediation* sdk = Sdk();
  std::string unit = AdsIds::AppOpenAdUnitId_MAX();
  if (sdk && sdk->IsReady(AdFormat::AppOpen, unit)) {
    if (QuorvAnalysisManager* a = QuorvAnalysisManager::InstanceIfAny()) a->AdAnalysis(AdType::OPEN_AD_MAX);
    AdConstants::IsAdWasShowing = true;
    // The MREC is hidden before the ad covers the screen; its counterpart is
    // `ShowMrecAfterAppOpen` in the `hidden` listener.
    HideMrecForAppOpen();
    sdk->Show(AdFormat::AppOpen, unit, placement);
  } else {
    // This call ends without an ad. The one requested here waits for a later call, unless the
    // splash case in the `loaded` listener shows it on arrival.
    Log::Info("Load App Open Ad");
    if (sdk) sdk->Load(AdFormat::AppOpen, unit);
  }
}

// Other.

void AdController::PromptRateMenu(bool) {
  if (!AdConstants::shouldDisplayRateMenu()) return;
  HideMRec();
  // Without a controller, or without its review component, the call has hidden the MREC and does
  // nothing more.
  if (AdController* c = InstanceIfAny())
    if (InappReviewManager* review = c->iapInstance.Get()) review->showRateMenu();
}

void AdController::UpdateGameSound(bool status) {
  Log::Info("-------- Game Sound => {} --------", status ? "ON" : "OFF");
  updateGameSoundMethod.Raise(status);
}

void AdController::OnFirebaseCompleteFetching(const std::map<std::string, std::string>& values) {
  onFirebaseRemoteConfigSuccess.Raise(values);
}

void AdController::TrackAdRevenue(const char* label, const AdInfo& adInfo) {
  // With no analytics manager present the revenue event is dropped; none is created for it.
  if (QuorvAnalysisManager* a = QuorvAnalysisManager::InstanceIfAny()) a->PaidAdAnalytics(label, adInfo);
}

// Removes what the setups added, by owner, so listeners of other objects on the same callbacks
// stay. Clearing each `listening` entry lets a second call skip that format.
void AdController::StopListening() {
  AdsMediation* sdk = Sdk();
  if (!sdk) return;
  for (int f = 0; f < kAdFormatCount; ++f) {
    if (!listening[f]) continue;
    listening[f] = false;
    AdCallbacks& cb = sdk->Callbacks(static_cast<AdFormat>(f));
    cb.loaded.RemoveAll(this);
    cb.loadFailed.RemoveAll(this);
    cb.displayed.RemoveAll(this);
    cb.displayFailed.RemoveAll(this);
    cb.clicked.RemoveAll(this);
    cb.hidden.RemoveAll(this);
    cb.revenuePaid.RemoveAll(this);
    cb.rewardReceived.RemoveAll(this);
  }
  sdk->Initialized().Remove(this, &AdController::OnSdkReady);
}

}  // namespace bay
