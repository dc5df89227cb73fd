#pragma once
/// Offers rewarded help in tight spots: finds the help of the asked kind among its children, asks in the yes/no
/// panel with that help's message and, once the ad was watched to the end, grants the help and answers the caller.
/// One offer is open at a time, and none over a video, an interstitial's notice or the timed break; a declined or
/// failed Time, Stamina or Ammo offer is not repeated for `HelpTimerLength` seconds of game time.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "services/help/helpful_ads.h"

namespace bay {

class HelpfullAdsManager : public Component {
 public:
  static constexpr const char* kPlacementPrefix = "Help_";  ///< Rewarded placement: prefix + kind name.

  float HelpTimerLength = 60;  ///< Pause after a declined or failed offer of a repeating kind (game s).
  std::vector<HelpfulAds*> helps;
  double lastHelpTime = 0;
  std::function<void(bool)> lastCallback;
  HelpfulAds* lastHelpfulAds = nullptr;
  bool IsReady = true;

  /// Logs when none is registered.
  static HelpfullAdsManager* Instance();
  /// For callers that ask every step where a scene may have no manager: no log.
  static bool Exists() { return instance.Get() != nullptr; }

  void OnCreate();
  void OnDestroy();

  void OfferAssistance(HelpfullAdsType helpType, std::function<void(bool)> helpCallback);
  HelpfulAds* GetAdsByType(HelpfullAdsType helpType) const;
  void SelectionChoosed(bool accepted);
  void Callback(AdsResult result);
  void CallbackResolver(AdsResult result);

  /// Whether a panel is open or an ad of an accepted offer is unresolved.
  bool Busy() const { return panelOpen || adRunning; }
  int Offers() const { return offers; }
  HelpfullAdsType LastType() const { return lastType; }
  /// Until when (game time) offers of a kind are dropped.
  double QuietUntil(HelpfullAdsType type) const;

 private:
  struct Pending {
    HelpfullAdsType type;
    std::function<void(bool)> callback;
  };
  struct Request;
  void Show(HelpfullAdsType helpType, HelpfulAds* help, std::function<void(bool)> callback);
  void Accept(HelpfullAdsType helpType, HelpfulAds* help, std::function<void(bool)> callback);
  void Decline(HelpfullAdsType helpType, std::function<void(bool)> callback);
  void Resolve(const std::shared_ptr<Request>& request, AdsResult result);
  void Quiet(HelpfullAdsType type);
  void ShowNextPending();
  /// No panel and no ad of ours in the way, and no video of another caller, interstitial notice, break or another
  /// feature's question on screen.
  bool Free() const;
  void WaitTillClear();
  static Routine AfterItClears(HelpfullAdsManager* self);

  bool panelOpen = false;
  bool adRunning = false;
  int offers = 0;
  HelpfullAdsType lastType = HelpfullAdsType::None;
  double quietUntil[9] = {};
  std::deque<Pending> pending;
  std::shared_ptr<Request> running;
  RoutineHandle clearWait;
  static inline Ref<HelpfullAdsManager> instance;
};

}  // namespace bay
