/*
 * Keeps the reporting calls of the screens compiling and linking through empty inline bodies, so a
 * call does no more than evaluate its arguments. No method stores anything, so the order and
 * number of calls make no difference.
 */
#pragma once
/// Analytics hooks that screens may call; none of them sends anything.

#include <string>

#include "runtime/threading/generic_singleton_class.h"

namespace bay {

class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> {
 public:
  // The numbers are written out, so adding or moving an entry does not shift the others;
  // DOUBLE_COINS stays 7 wherever it stands in the list.
  enum class rewardedstate {
    FREE_COINS = 0,
    EXTRA_LIFE = 1,
    POWER_INCREASE = 2,
    HEALTH_INCREASE = 3,
    UNLOCK_LEVEL = 4,
    NO_VIDEO = 5,
    UNLOCK_PLAYER = 6,
    DOUBLE_COINS = 7
  };
  enum class levelState {
    LEVEL_STARTED = 0,
    LEVEL_ENDED = 1,
    HIGH_LEVEL_STARTED = 2,
    HIGH_LEVEL_ENDED = 3,
    OTHER_MODES = 4
  };

  bool TimeSpentAnalytics = true;

  void MoreGamesQuit() {}
  void MoreGamesCancel() {}
  void MoreGamesMore() {}
  void PrivacyPolicyConsentYes() {}
  void PrivacyPolicyConsentNo() {}
  void PrivacyPolicyDocumentReading() {}
  // Parameters are left unnamed here because the empty bodies ignore them; a body that starts to
  // use one has to name it first.
  void HouseAdsNameEvent(const std::string&) {}
  void HouseAds_SpecificGameEvent_Click(const std::string&, const std::string&) {}
  void otherads(int) {}
  void adsServed(const std::string&) {}
  void currentVersion() {}
  void GameStartStatus() {}
  void InternetConnection(bool) {}
  void characterUnlock(int) {}
  void characterDeath(int, int) {}
  void miniEvents(const std::string&, const std::string&) {}
  void userTimeSpent() {}
  void rewarded_watch(rewardedstate, int, int) {}
  void LevelStatus(levelState, int) {}
  void rateus() {}
  void moregames() {}
  void AdsLoadStatus(const std::string&) {}
  void InHouseLoadStatus(const std::string&) {}
  void languageSelect(const std::string&) {}
  void inAppPurchaseAnalytics(const std::string&, bool) {}
  void AutoFire(const std::string&, bool) {}
  void MatchesWon() {}
  void MatchesLoss() {}
  void NeverAskAgainForRemoveAds() {}
  void crossPromotionAnalysis(const std::string&) {}
};

}  // namespace bay
