/*
 * Holds the ad switches: lasting ones in the preferences and passing ones in static fields. A
 * lasting switch counts as on until a 0 is stored, so a fresh install shows ads and menus.
 */
#include "services/analytics/ad_constants.h"

#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "services/ads/ad_controller.h"
#include "services/device/reachability.h"

namespace bay {

bool AdConstants::shouldDisplayAds() { return Preferences::GetInt(kAdsKey, 1) == 1; }

void AdConstants::disableAds() {
  // The choice is saved before the banner is hidden, so it holds even when no controller exists
  // yet.
  Preferences::SetInt(kAdsKey, 0);
  Preferences::Save();
  if (AdController* c = AdController::InstanceIfAny()) c->HideBanner();
}

void AdConstants::EnableAds() {
  Preferences::SetInt(kAdsKey, 1);
  Preferences::Save();
}

bool AdConstants::shouldDisplayRateMenu() { return Preferences::GetInt(kRateKey, 1) == 1; }

void AdConstants::userHasRatedApp() {
  Preferences::SetInt(kRateKey, 0);
  Preferences::Save();
}

bool AdConstants::shouldDisplayCPMenu() { return Preferences::GetInt(kCpMenuKey, 1) == 1; }

void AdConstants::CountGameSession() { Preferences::SetInt(kGameSessionKey, getGameSession() + 1); }

int AdConstants::getGameSession() { return Preferences::GetInt(kGameSessionKey, 0); }

bool AdConstants::CanShowFirstAppOpen() {
  // A zero divisor would be undefined; it counts as "every session".
  if (firstAppOpenSession == 0) return true;
  // With a divisor of 2, sessions 0, 2 and 4 pass while 1 and 3 do not. The result depends on
  // whether CountGameSession has already run.
  return getGameSession() % firstAppOpenSession == 0;
}

bool AdConstants::isInternetReachable() { return Reachability::Get() != NetworkReachability::NotReachable; }

std::string AdConstants::Colorize(std::string_view text, std::string_view color, bool bold) {
  std::string s = "<color=";
  s += color;
  s += ">";
  // The bold pair opens after the colour and closes before it, which keeps the nesting correct.
  s += bold ? "<b>" : "";
  s += text;
  s += bold ? "</b>" : "";
  s += "</color>";
  return s;
}

void AdConstants::EnableGC() { Log::Debug("full collection requested"); }

void AdConstants::Reset() {
  // Restores only the fields in memory; the stored ad, rating and session values stay.
  isLowEndDevice = limitAds = false;
  showBannerAd = showAdaptiveBannerAd = showNativeBannerAd = showStaticAd = showInterstitialAd = showRewardedAd =
      showRewardedInterstitialAd = showApplovinAppOpen = showAdmobAppOpen = true;
  adDelay = 1;
  AdDelayReward = 2;
  sawRewarded = resumeFromAds = IsAdWasShowing = isAdmobWasShowing = false;
  firstAppOpenSession = 2;
}

}  // namespace bay
