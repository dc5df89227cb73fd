#pragma once
/// House ads and small ad components: a full-screen house ad whose close button appears after 5 s of real time
/// (and a kind that opens a link), a banner house ad by orientation, a rewarded button that only logs, a
/// stand-alone banner of the second ads service, the guard that keeps one persistent ads object, and placeholders
/// without behaviour. The in-world boards' native ads are in `native_ad_board.h`.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "runtime/threading/generic_singleton_class.h"
#include "services/help/helpful_ads.h"

namespace bay {

class SceneObject;
class Sprite;

class OfflineAdsFullscreen : public Component {
 public:
  static constexpr float kCloseButtonDelay = 5;  ///< Real time (s).
  static inline std::function<void(AdsResult)> callback;

  Ref<SceneObject> CloseButton;
  double timeToEnableCoseButton = 0;

  virtual ~OfflineAdsFullscreen() = default;
  void ShowAd(std::function<void(AdsResult)> adsCallback);
  void OnFrame();
  void CloseButtonClick();
  virtual void Click() {}
};

class ExternalLinkFullscreen : public OfflineAdsFullscreen {
 public:
  std::string ExternalLink;
  void Click() override;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// A banner house ad: the picture of its object's image follows the screen's orientation.
class OfflineAdsBanner : public Component {
 public:
  std::shared_ptr<const Sprite> Land, Port;  ///< Pictures for landscape and portrait.
  /// Landscape-left shows `Land` and portrait `Port`; another orientation, or an object without an image, keeps
  /// the picture it has.
  void SetOrientation(ScreenOrientation orientation);
};

class RewardedAds : public Component {
 public:
  void Click();
  void Callback(AdsResult showResult) { (void)(showResult == AdsResult::Finished); }
};

/// The second ads service's adaptive banner on its own.
class BannerAdController : public Component {
 public:
  std::string adUnitId;  ///< From the deployment settings when empty.
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();

 private:
  bool hasView = false;
};

class AdsPrefabController : public Component {
 public:
  static inline bool created = false;
  void OnCreate();
  /// The living copy's end lets the next launch in the same process make its own.
  void OnDestroy();

 private:
  bool living = false;
};

class IdleMrecManager : public GenericSingletonClass<IdleMrecManager> {};
class LowIntersititialManager : public GenericSingletonClass<LowIntersititialManager> {};
class AdmobRewardedInterstitialManager : public GenericSingletonClass<AdmobRewardedInterstitialManager> {
 public:
  bool hasGaveReward = false;
};
class AdmobInitlizationManager : public GenericSingletonClass<AdmobInitlizationManager> {
 public:
  static inline Event<> admobSdkInitializationAddition;
};
class AppOpenAdLauncher : public GenericSingletonClass<AppOpenAdLauncher> {
 public:
  void OnEnable();
  void LoadAd() {}
};
class AppOpenAdManager {};
class LogEventFirebase : public Component {
 public:
  Event<> OnEnabled, OnDisabled;
};
class HandleHealthRewardedVideo : public Component {};

}  // namespace bay
