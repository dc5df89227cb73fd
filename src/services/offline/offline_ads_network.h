#pragma once
/// A local second ads service: one banner view and an app-open ad that "load" after a short real-time delay. Tests
/// can make loads fail.

#include <string>

#include "platform/sdk/ads_network.h"

namespace bay {

class OfflineScheduler;

class OfflineAdsNetwork : public AdsNetwork {
 public:
  OfflineAdsNetwork(OfflineScheduler& scheduler, float loadSeconds, float fullScreenSeconds);

  void Initialize() override;
  Event<>& InitializationComplete() override { return initialized; }
  void CreateBanner(const std::string& adUnitId, BannerSize size, AdPosition position) override;
  void LoadBanner() override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  float BannerHeight() const override;
  BannerCallbacks& BannerEvents() override { return bannerEvents; }
  void LoadAppOpen(const std::string& adUnitId) override;
  bool IsAppOpenReady() const override { return appOpenReady; }
  void ShowAppOpen() override;
  AppOpenCallbacks& AppOpenEvents() override { return appOpenEvents; }

  /// The player closes the app-open placeholder.
  void CloseAppOpen();
  bool BannerCreated() const { return bannerCreated; }
  bool BannerVisible() const { return bannerVisible; }
  bool AppOpenShowing() const { return appOpenShowing; }
  double AppOpenShownAt() const { return appOpenShownAt; }  ///< Real time (s).
  float FullScreenSeconds() const { return fullScreenSeconds; }
  int InitializeCalls() const { return initializeCalls; }
  int failBannerLoads = 0;   ///< The next this many banner loads fail.
  int failAppOpenLoads = 0;  ///< The next this many app-open loads fail.
  bool failAppOpenShow = false;

 private:
  OfflineScheduler& scheduler;
  float loadSeconds;
  float fullScreenSeconds;
  Event<> initialized;
  BannerCallbacks bannerEvents;
  AppOpenCallbacks appOpenEvents;
  bool bannerCreated = false;
  bool bannerVisible = false;
  BannerSize size;
  std::string bannerUnit;
  bool appOpenReady = false;
  bool appOpenShowing = false;
  double appOpenShownAt = 0;
  int initializeCalls = 0;
  uint64_t bannerGeneration = 0;
  uint64_t showSequence = 0;
};

}  // namespace bay
