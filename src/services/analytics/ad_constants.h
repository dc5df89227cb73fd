#pragma once
/// Process-wide ad switches, delays and absence flags, the ads and rating preference switches, the game-session
/// counter, the reachability test and the rich-text colouring of log lines.

#include <string>
#include <string_view>

namespace bay {

class AdConstants {
 public:
  static constexpr const char* kAdsKey = "ADS_KEY";
  static constexpr const char* kRateKey = "RATE_KEY";
  static constexpr const char* kCpMenuKey = "CP_Menu";
  static constexpr const char* kGameSessionKey = "GameSession";

  static inline bool isLowEndDevice = false;
  static inline bool limitAds = false;
  static inline bool showBannerAd = true;
  static inline bool showAdaptiveBannerAd = true;
  static inline bool showNativeBannerAd = true;  ///< The MREC.
  static inline bool showStaticAd = true;
  static inline bool showInterstitialAd = true;
  static inline bool showRewardedAd = true;
  static inline bool showRewardedInterstitialAd = true;
  static inline bool showApplovinAppOpen = true;
  static inline bool showAdmobAppOpen = true;
  static inline int adDelay = 1;        ///< Seconds between interstitials and between app-open ads.
  static inline int AdDelayReward = 2;  ///< Seconds between rewarded ads.
  static inline bool sawRewarded = false;
  static inline bool resumeFromAds = false;
  /// The coming return from the background was caused by the game itself (its own ad, the store, a prompt).
  static inline bool IsAdWasShowing = false;
  static inline bool isAdmobWasShowing = false;
  static inline int firstAppOpenSession = 2;

  static bool shouldDisplayAds();
  static void disableAds();
  static void EnableAds();
  static bool shouldDisplayRateMenu();
  static void userHasRatedApp();
  static bool shouldDisplayCPMenu();
  static void CountGameSession();
  static int getGameSession();
  static bool CanShowFirstAppOpen();
  static bool isInternetReachable();
  static bool GetInternetStatus() { return isInternetReachable(); }
  static std::string Colorize(std::string_view text, std::string_view color, bool bold);
  /// The host collects memory itself; this only logs that a collection was asked for.
  static void EnableGC();

  /// Back to the values at first use (tests, a new launch in the same process).
  static void Reset();
};

}  // namespace bay
