#pragma once

#include "platform/core/component.h"

namespace bay {

class Text;

/// The main menu's offer to switch interstitials off: five rewarded views from it and no interstitial shows until
/// the game is closed. The count and the switch live for the process only; nothing stores them.
class RemoveAdsPanel : public Component {
 public:
  static constexpr int kRewardsNeeded = 5;
  static inline int removeAdsCount = 0;
  static inline bool removeAds = false;  ///< Read by the ads facade before every interstitial.

  Ref<Text> removeAdsCountText;
  Ref<SceneObject> removeAdsPanel;  ///< The offer itself, hidden once interstitials are off.

  /// A new launch starts with the count at 0 and interstitials on, also when it runs in the same process as the
  /// last one (the test driver's launches).
  static void ResetForLaunch() {
    removeAdsCount = 0;
    removeAds = false;
  }

  void OnEnable();
  void ShowRewardedForRemoveAds();
  /// The panel's close button.
  void Close();

 private:
  void OnReward();
};

}  // namespace bay
