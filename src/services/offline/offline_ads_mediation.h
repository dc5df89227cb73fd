#pragma once
/// A local ads mediation service: every format "loads" after a short real-time delay and full-screen ads show a
/// placeholder panel that the UI draws above all scenes. Tests can script failures, silence, display failures and
/// early closes per format.

#include <array>
#include <map>
#include <string>

#include "platform/sdk/ads_mediation.h"

namespace bay {

class OfflineScheduler;

class OfflineAdsMediation : public AdsMediation {
 public:
  struct Script {
    int failLoads = 0;         ///< The next this many loads fail.
    bool silent = false;       ///< Loads never answer.
    bool failDisplay = false;  ///< Shows fail to display.
  };
  /// The full-screen ad on screen, for the UI to draw.
  struct FullScreen {
    bool showing = false;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string placement;
    double shownAt = 0;     ///< Real time (s).
    bool rewarded = false;  ///< The reward was earned.
  };
  struct View {
    bool created = false;
    bool visible = false;
    std::string adUnitId;
    std::string placement;
    AdPosition position = AdPosition::BottomCenter;
    bool atPoint = false;  ///< Created at (x, y) instead of at `position`.
    float x = 0, y = 0;    ///< Density-independent units from the top left.
    float width = 0;       ///< As set before creation; 0: the format's own.
    float background[4] = {0, 0, 0, 0};
    std::map<std::string, std::string> extras;
  };

  OfflineAdsMediation(OfflineScheduler& scheduler, float loadSeconds, float fullScreenSeconds, float rewardedSeconds);

  void Initialize() override;
  bool IsInitialized() const override { return initialized; }
  Event<>& Initialized() override { return initializedEvent; }
  void SetHasUserConsent(bool) override {}
  void SetDoNotSell(bool d) override { doNotSell = d; }
  void SetExtraParameter(const std::string& key, const std::string& value) override { extras[key] = value; }
  void ShowMediationDebugger() override { ++debuggerShown; }
  std::map<std::string, std::string> extras;
  bool doNotSell = true;
  int debuggerShown = 0;
  void CreateView(AdFormat format, const std::string& adUnitId, AdPosition position) override;
  void CreateViewAt(AdFormat format, const std::string& adUnitId, float x, float y) override;
  float ViewHeight(AdFormat format, const std::string& adUnitId) const override;
  void SetViewWidth(AdFormat format, const std::string&, float width) override { ViewFor(format).width = width; }
  void SetViewPlacement(AdFormat format, const std::string& adUnitId, const std::string& placement) override;
  void SetViewExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key,
                             const std::string& value) override;
  void SetViewBackground(AdFormat format, const std::string& adUnitId, float r, float g, float b, float a) override;
  void Load(AdFormat format, const std::string& adUnitId) override;
  bool IsReady(AdFormat format, const std::string& adUnitId) const override;
  void Show(AdFormat format, const std::string& adUnitId, const std::string& placement) override;
  void Hide(AdFormat format, const std::string& adUnitId) override;
  AdCallbacks& Callbacks(AdFormat format) override { return callbacks[static_cast<int>(format)]; }

  /// The player closes the full-screen ad (click or key); before the reward time a rewarded ad earns nothing.
  void CloseFullScreen();
  const FullScreen& Current() const { return current; }
  const View& ViewOf(AdFormat format) const { return views[static_cast<int>(format)]; }
  Script& ScriptOf(AdFormat format) { return scripts[static_cast<int>(format)]; }
  int LoadRequests(AdFormat format) const { return loadRequests[static_cast<int>(format)]; }
  int InitializeCalls() const { return initializeCalls; }
  /// How long a full-screen ad stays up by itself (real s; 0 until closed) and when a rewarded one pays.
  float FullScreenSeconds() const { return fullScreenSeconds; }
  float RewardedSeconds() const { return rewardedSeconds; }

 private:
  void Answer(std::function<void()> action, float delay = 0);
  View& ViewFor(AdFormat format) { return views[static_cast<int>(format)]; }
  AdInfo InfoFor(AdFormat format, const std::string& unit, const std::string& placement) const;
  void EarnReward(uint64_t showId);
  void Finish(uint64_t showId);

  OfflineScheduler& scheduler;
  float loadSeconds;
  float fullScreenSeconds;
  float rewardedSeconds;
  bool initialized = false;
  bool initializing = false;
  int initializeCalls = 0;
  std::string userId;
  Event<> initializedEvent;
  std::array<AdCallbacks, kAdFormatCount> callbacks;
  std::array<Script, kAdFormatCount> scripts;
  std::array<View, kAdFormatCount> views;
  std::array<int, kAdFormatCount> loadRequests{};
  std::map<std::pair<int, std::string>, bool> ready;
  FullScreen current;
  uint64_t showSequence = 0;
};

}  // namespace bay
