#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace bay {

class Text;

/// One offer of the coins store: coins paid after a number of counted views.
struct CoinsStoreItem {
  std::string id;  ///< Its view counter is kept under "StoreItem_AdsWatched_" and the id.
  int rewardAmount = 0;
  int requiredAds = 1;
  std::string progressText;      ///< What its progress label shows.
  std::string rewardAmountText;  ///< What its amount label shows.
  bool hasProgressText = true;
};

/// The menu's coins store: each button press shows a rewarded video, a video watched to its end counts a view, and
/// the item's coins are paid once enough are counted.
class CoinsStore : public Component {
 public:
  static constexpr std::string_view kWatchedKeyPrefix = "StoreItem_AdsWatched_";
  static constexpr std::string_view kPlacement = "Free_coins";  ///< The rewarded video of every item.

  std::vector<CoinsStoreItem> storeItems;
  std::string coinsText;  ///< The balance label.
  bool shown = true;

  void InitializeStore();
  void UpdateUI(CoinsStoreItem& item);
  void OnWatchAdButtonClicked(CoinsStoreItem& item);
  void OnAdWatchedSuccess(CoinsStoreItem& item);
  static int GetWatchedAds(const std::string& id);
  static void SetWatchedAds(const std::string& id, int count);
  void GiveReward(CoinsStoreItem& item);
  void ClosePanel();

  void OnStart() { InitializeStore(); }
  void OnEnable();
};

/// Draws the store's labels each frame: every item's progress and amount, and the balance once there is one.
class CoinsStoreView : public Component {
 public:
  Ref<CoinsStore> Store;
  std::vector<Ref<Text>> ProgressTexts, RewardTexts;  ///< Per item, in the store's order.
  Ref<Text> Balance;

  void OnLateFrame();
};

}  // namespace bay
