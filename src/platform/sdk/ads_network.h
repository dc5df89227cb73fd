#pragma once
/// The second ads service the game calls: one adaptive banner view and an app-open ad. Callbacks come on the main
/// thread. Sizes are in screen pixels at a density of 1.

#include <string>

#include "platform/core/event.h"
#include "platform/sdk/ads_mediation.h"

namespace bay {

/// A banner size: a fixed one, or adaptive to a width (the height follows the width).
struct BannerSize {
  int width = 320;  ///< Pixels.
  int height = 50;  ///< Pixels; ignored when adaptive.
  bool adaptive = false;
  static BannerSize Adaptive(int width) { return {width, 0, true}; }
};

struct AppOpenCallbacks {
  Event<> loaded;
  Event<const AdError&> loadFailed;
  Event<> opened;
  Event<const AdError&> showFailed;
  Event<> closed;
  Event<> impression;
  Event<> clicked;
  Event<const AdInfo&> revenuePaid;
};

struct BannerCallbacks {
  Event<> loaded;
  Event<const AdError&> loadFailed;
  Event<> opened;
  Event<> closed;
  Event<> impression;
  Event<> clicked;
  Event<const AdInfo&> revenuePaid;
};

class AdsNetwork {
 public:
  virtual ~AdsNetwork() = default;

  virtual void Initialize() = 0;
  /// Raised once when initialisation completes.
  virtual Event<>& InitializationComplete() = 0;

  /// Creates the banner view, replacing any earlier one.
  virtual void CreateBanner(const std::string& adUnitId, BannerSize size, AdPosition position) = 0;
  virtual void LoadBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  /// Height of the banner view in pixels; 0 without one.
  virtual float BannerHeight() const = 0;
  virtual BannerCallbacks& BannerEvents() = 0;

  virtual void LoadAppOpen(const std::string& adUnitId) = 0;
  virtual bool IsAppOpenReady() const = 0;
  virtual void ShowAppOpen() = 0;
  virtual AppOpenCallbacks& AppOpenEvents() = 0;
};

}  // namespace bay
