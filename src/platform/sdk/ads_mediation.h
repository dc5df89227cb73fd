#pragma once
/// The ads mediation service the game calls: banner, MREC, interstitial, rewarded and app-open ads, each loaded,
/// shown and hidden by ad unit, with readiness and callbacks (revenue included) that handlers add and remove per
/// format. Implementations deliver every callback on the main thread, never inside the call that caused it.

#include <string>

#include "platform/core/event.h"

namespace bay {

enum class AdFormat { Banner, Mrec, Interstitial, Rewarded, AppOpen };
constexpr int kAdFormatCount = 5;

/// Where a banner or MREC view sits on the screen.
enum class AdPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

struct AdInfo {
  std::string adUnitId;
  std::string network;  ///< Network that filled the ad.
  std::string placement;
  double revenue = 0;  ///< In US dollars; negative when unknown.
  std::string revenuePrecision;
  std::string format;  ///< The ad's format as the service names it ("interstitial", "banner" ...).
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

/// The callbacks of one format. Rewarded order: displayed, revenue, reward, hidden; closing early omits the reward.
struct AdCallbacks {
  Event<const AdInfo&> loaded;
  Event<const std::string&, const AdError&> loadFailed;  ///< Ad unit and error.
  Event<const AdInfo&> displayed;
  Event<const AdInfo&, const AdError&> displayFailed;
  Event<const AdInfo&> clicked;
  Event<const AdInfo&> hidden;
  Event<const AdInfo&> revenuePaid;
  Event<const AdInfo&, const AdReward&> rewardReceived;  ///< Rewarded only.
  Event<const AdInfo&> expanded;                         ///< Banner and MREC views.
  Event<const AdInfo&> collapsed;
};

class AdsMediation {
 public:
  virtual ~AdsMediation() = default;

  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  /// Raised once when initialisation completes.
  virtual Event<>& Initialized() = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  /// The do-not-sell privacy flag.
  virtual void SetDoNotSell(bool /*doNotSell*/) {}
  /// A service option by name (logging, placement rules); names the service does not know are ignored.
  virtual void SetExtraParameter(const std::string& /*key*/, const std::string& /*value*/) {}
  /// The service's own screen that lists its networks and their state (test builds).
  virtual void ShowMediationDebugger() {}

  /// Banner and MREC views: created once, then shown and hidden; calls before creation do nothing.
  virtual void CreateView(AdFormat format, const std::string& adUnitId, AdPosition position) = 0;
  /// A view whose top left corner sits at (x, y), density-independent units from the screen's top left.
  virtual void CreateViewAt(AdFormat format, const std::string& adUnitId, float x, float y) = 0;
  /// A created view's laid-out height (density-independent units); 0 before it is created.
  virtual float ViewHeight(AdFormat format, const std::string& adUnitId) const = 0;
  /// The width a banner view is created with (set before creating it).
  virtual void SetViewWidth(AdFormat /*format*/, const std::string& /*adUnitId*/, float /*width*/) {}
  /// A created view's placement, an option of its own by name, and the colour behind it (0..1, alpha last).
  virtual void SetViewPlacement(AdFormat /*format*/, const std::string& /*adUnitId*/,
                                const std::string& /*placement*/) {}
  virtual void SetViewExtraParameter(AdFormat /*format*/, const std::string& /*adUnitId*/, const std::string& /*key*/,
                                     const std::string& /*value*/) {}
  virtual void SetViewBackground(AdFormat /*format*/, const std::string& /*adUnitId*/, float /*r*/, float /*g*/,
                                 float /*b*/, float /*a*/) {}
  virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
  /// A full-screen ad is not ready from its show until its next load.
  virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
  virtual void Show(AdFormat format, const std::string& adUnitId, const std::string& placement = "") = 0;
  virtual void Hide(AdFormat format, const std::string& adUnitId) = 0;

  virtual AdCallbacks& Callbacks(AdFormat format) = 0;
};

}  // namespace bay
