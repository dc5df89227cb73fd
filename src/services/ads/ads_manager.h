#pragma once
/// The one door through which screens show ads and send analytics events, by placement name. It forwards to the
/// ad controller, the second ads service's wrapper, the analysis manager and the rate prompt, and adds the 1.5 s
/// ad-break notice before a placement interstitial, the remove-ads rule and paying a reward at once when no ad
/// controller exists.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class SceneObject;
class Transform;

class AdsManager : public Component {
 public:
  static constexpr float kAdBreakSeconds = 1.5f;  ///< Real time the notice shows before an interstitial (s).
  static constexpr const char* kBannerPlacement = "Banner";

  Ref<SceneObject> adBreakPanel;  ///< Full-screen "ad break" notice; blocks clicks while shown.

  static AdsManager* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();

  static void ShowBanner();
  static void HideBanner();
  static void ShowMaxBanner();
  static void HideMaxBanner();
  static bool IsInterstitialAvailable();
  static void ShowInterstitilAd(const std::string& placement, bool showAdBreak);
  static bool IsRewardedAvailable();
  static void ShowRewardedAd(const std::string& placement, std::function<void()> rewardAction);
  static void ShowRewardedAd(std::function<void()> rewardAction, const std::string& placement) {
    ShowRewardedAd(placement, std::move(rewardAction));
  }
  static void ShowMrec(std::string_view placement);
  static void HideMrec();
  static void SendFirebaseEevents(std::string_view eventName);
  void PromptRateMenu();
  void AnimateStars(int, Transform*, Transform*, std::function<void()>) {}

  /// What the game last asked of the MREC (asked, not necessarily shown: that is the controller's decision).
  static bool MrecShown() { return mrecShown; }
  static const std::string& MrecPlacement() { return mrecPlacement; }
  /// Whether the ad-break notice is up.
  static bool AdBreakShowing();

 private:
  static Routine AdBreak(AdsManager* self, std::string placement);
  /// Something on screen that the notice and its interstitial would come up over.
  static bool NoticeMustWait();
  bool registered = false;
  static inline Ref<AdsManager> instance;
  static inline bool mrecShown = false;
  static inline std::string mrecPlacement;
};

}  // namespace bay
