#pragma once
/// The game's only door to the ads mediation service: starts it, creates and loads banner, MREC, interstitial,
/// rewarded and app-open ads, retries failed loads with a growing delay, applies the "ADS_KEY" switch, the device-tier
/// flags, the remote switches and wall-clock capping, shows ads at named placements, pays a rewarded ad only when it
/// closed with its reward earned, shows app-open ads at the splash and on return from the background, and reports
/// shown ads and paid impressions to the analysis manager.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/sdk/ads_mediation.h"

namespace bay {

class InappReviewManager;

class AdController : public Component {
 public:
  enum class AdType {
    STATIC = 0,
    INTERSTITIAL = 1,
    REWARDED = 2,
    REWARDED_INTERSTITIAL = 3,
    NO_AD = 4,
    OPEN_AD = 5,
    OPEN_AD_MAX = 6,
    INTERSTITIAL_LIMITED = 7
  };
  enum class BannerAdTypes { BANNER = 0, ADAPTIVE = 1, NATIVE = 2, IDLE_NATIVE = 3 };
  enum class AdStatus { Test = 0, Live = 1 };
  enum class CustomMrecPos { Top = 0, Bottom = 1 };

  static constexpr int64_t kEarliest = INT64_MIN;    ///< "Never": the first ads are not capped.
  static constexpr int kMaxRetryExponent = 6;        ///< Load retries wait at most 2^6 = 64 s.
  static constexpr float kRewardedLoadTimeout = 60;  ///< A rewarded load without answer is forgotten (s).
  static constexpr int kBannerWidth = 320;           ///< Density-independent units.
  static constexpr int kMrecWidth = 300;
  static constexpr int kMrecHeight = 250;
  static constexpr float kDefaultBannerHeight = 60;  ///< When the service reports 0.
  static constexpr float kBannerHeightOffset = 1.3f;
  static constexpr const char* kTestNameSuffix = "(** Test ADs **)";

  // Settings.
  AdStatus adStatus = AdStatus::Live;  ///< Test opens the mediation debugger once the service is ready.
  bool shouldResetIntersititialTimeOnReward = false;
  bool dontDestroyOnLoad = true;
  bool useBannerAd = true;
  bool isSmartBanner = false;
  bool isAdaptiveBanner = false;
  bool showBannerOnIntialization = false;
  bool shouldHaveBannerBg = false;
  AdPosition bannerPosition = AdPosition::BottomCenter;
  bool customMrecPosition = false;
  AdPosition NativeBannerPos = AdPosition::TopLeft;  ///< Clear of the HUD's top-right controls.
  CustomMrecPos MrecPosition = CustomMrecPos::Bottom;
  bool useBannerHeightForMrecOffset = false;
  float mrecOffset = 70;  ///< Density-independent units.

  // State.
  bool showMaxOpenAdOnSplashSecondTime = false;
  bool isSdkInitialized = false;
  int interstitialRetryAttempt = 0, rewardedRetryAttempt = 0, appOpenRetryAttempt = 0;
  int bannerRetryAttempt = 0, mRecRetryAttempt = 0;
  int64_t currentTime_Interstitial = kEarliest, currentTime_Rewarded = kEarliest, currentTime_AppOpenAd = kEarliest;
  int64_t appOpenCappingTime = kEarliest, interstitialCappingTime = kEarliest;
  bool isInterstitialAdisbeingLoaded = false, isRewardedAdisbeingLoaded = false, isAppOpenAdisbeingLoaded = false;
  bool isBannerAdShowing = false, isMRECBannerAdShowing = false;
  bool isBannerAdisbeingLoaded = false, isMRECBannerAdisbeingLoaded = false;
  std::string mrecPlacement;
  Ref<InappReviewManager> iapInstance;
  int appOpenSplashCall = 0;
  bool isIntersitialOpened = false;

  static inline std::function<void()> gaveRewardAction;
  static inline bool showMrecAfterAppOpen = false;
  static inline Event<> noRewardedVideoMethod;
  static inline Event<> cancelRewardedAdMethod;
  static inline Event<> maxSdkInitializationAddition;
  static inline Event<bool> updateGameSoundMethod;
  static inline Event<const std::map<std::string, std::string>&> onFirebaseRemoteConfigSuccess;
  static inline Event<> bannerLoadingFailedMethod, bannerLoadingSuccessfulMethod, nativeBannerLoadingFailedMethod,
      nativeBannerShowMethod, reviewDialogMethod, rewardedAdLoadMethod, rewardedAdLoadFailedMethod,
      rewardedAdShowingMethod, rewardedAdShowingFailedMethod;

  /// Logs an error when none is registered.
  static AdController* Instance();
  static AdController* InstanceIfAny() { return instance.Get(); }
  static void ResetStatics();

  void OnCreate();
  void OnDestroy();
  void OnPause(bool paused);
  /// Once the settings were applied: the object's name carries a mark while it serves test ads.
  void OnSettingsChanged();

  /// Start-up; a second call is ignored.
  void StartAdController();
  void ShowAd(AdType type, const std::string& adPlacement, std::function<void()> rewardAction);
  void LoadAd(AdType type);
  void ShowInterstitial(const std::string& adPlacement);
  void ShowRewardedAd(std::function<void()> rewardAction, const std::string& adPlacement);
  void ShowAppLovinAppOpen(const std::string& placement);
  void PromptRateMenu(bool ratePopUp);
  void LoadInterstitial();
  void LoadRewardedAd();
  void UpdateGameSound(bool status);
  void OnFirebaseCompleteFetching(const std::map<std::string, std::string>& values);

  bool IsInterstitialReadyToLoad() const;
  bool IsInterstitialAdAvailable() const;
  bool IsInterTimeComplete() const;
  bool IsRewardedAdReadyToLoad() const;
  bool IsRewardedAdAvailable() const;
  bool IsAppOpenAdReadyToLoad() const;
  bool IsAppOpenAdAvailable() const;

  // Banner and MREC.
  void ShowBannerAd(BannerAdTypes type, const std::string& placement);
  void HideBannerAd(BannerAdTypes type);
  void DestroyBannerAd(BannerAdTypes type) { HideBannerAd(type); }
  void ShowBanner(const std::string& placement);
  void HideBanner();
  void ShowMRec(const std::string& placement);
  void HideMRec();
  static void HideMrecForAppOpen();
  static void ShowMrecAfterAppOpen();
  void ToggleBannerVisibility(bool show);
  void ToggleMRecVisibility(bool show);
  void LoadBanner();
  void LoadMRec();
  bool IsBannerAdReadyToLoad() const;
  bool IsBannerAdAvailable() const;
  bool IsMRecBannerAdReadToLoad() const;
  bool IsMRecBannerAdAvailable() const;
  /// The custom MREC place for a screen of `w` by `h` pixels, density `d` and banner height `b`.
  static void CustomMrecPlace(float w, float h, float d, float b, CustomMrecPos pos, bool useBannerHeight, float offset,
                              float& x, float& y);

  /// 2^min(6, failures) seconds.
  static float RetryDelay(int failures);
  /// True once `seconds` have passed since `stamp` on the wall clock.
  static bool Passed(int64_t stamp, int seconds);
  static int64_t Now();

 private:
  AdsMediation* Sdk() const;
  void OnSdkReady();
  void SetupInterstitial();
  void SetupRewarded();
  void SetupAppOpen();
  void SetupBanner();
  void SetupMRec();
  void ReloadAppOpen();
  void NoAdAvailable();
  void DecideReward();
  void TrackAdRevenue(const char* label, const AdInfo& adInfo);
  void StopListening();

  bool registered = false;
  bool started = false;
  bool listening[kAdFormatCount] = {};
  static inline Ref<AdController> instance;
};

}  // namespace bay
