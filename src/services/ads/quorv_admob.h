#pragma once
/// Wraps the second ads service for its banner and app-open ad. Every request goes through a thread-safe queue
/// that a routine drains on the main thread, one action every 0.05 s of real time.

#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "platform/core/component.h"
#include "platform/sdk/ads_network.h"

namespace bay {

class QuorvAdmob : public Component {
 public:
  enum class BannerType {
    SimpleBanner = 0,
    MediumRectangleBanner = 1,
    IABBanner = 2,
    leaderBoardBanner = 3,
    AnchoredBannerAutoHeight = 4,
    AnchoredBannerCustomHeight = 5
  };
  static constexpr float kUpdateDelay = 0.05f;     ///< Real time between two queued actions (s).
  static constexpr float kBannerRetrySeconds = 5;  ///< After a failed banner load (game time, s).

  std::string bannerId;  ///< From the deployment settings when empty at creation.
  AdPosition bannerPosition = AdPosition::BottomCenter;
  BannerType bannerSize = BannerType::SimpleBanner;
  float anchoredBannerHeight = 100;  ///< Density-independent units.
  std::string appOpenID;
  int appOpenRetryCount = 0;

  static QuorvAdmob* Instance();
  static QuorvAdmob* InstanceIfAny() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();

  /// Starts the service; a second call is ignored.
  void Init();
  void EnqueueOnMainThread(std::function<void()> action);
  void LoadBanner();
  void RequestBanner();
  /// `desiredDp` in pixels at the screen's density, halves to the even neighbour.
  int GetBannerHeightDp(int desiredDp) const;
  void ShowBanner();
  void HideBanner();
  void SetHeight(const std::string& height);
  bool IsAppOpenAvailable() const;
  void LoadAppOpenAd();
  void ShowAppOpenAd();
  size_t Queued() const;

 private:
  static Routine TickUpdate(QuorvAdmob* self);
  static Routine DelayAction(QuorvAdmob* self, float delay);
  AdsNetwork* Sdk() const;
  void RequestAppOpen();
  void RegisterEventHandlers();
  void ListenBanner();

  mutable std::mutex queueLock;
  std::deque<std::function<void()>> mainThreadQueue;
  bool hasBannerView = false;
  bool hasAppOpenAd = false;
  bool initCalled = false;
  bool appOpenListening = false;
  bool bannerListening = false;
  bool registered = false;
  static inline Ref<QuorvAdmob> instance;
};

}  // namespace bay
