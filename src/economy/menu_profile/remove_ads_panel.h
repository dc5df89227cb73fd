#pragma once

namespace bay {

/// The remove-ads panel of the main menu. Only its switch exists so far: set once the player has earned a run
/// without interstitials.
class RemoveAdsPanel {
 public:
  static inline bool removeAds = false;
};

}  // namespace bay
