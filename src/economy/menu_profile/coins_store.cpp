#include "economy/menu_profile/coins_store.h"

#include <fmt/format.h>

#include "economy/menu_profile/save_data.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/storage/preferences.h"
#include "platform/ui/text.h"
#include "runtime/player_values/player_info_manager.h"
#include "services/ads/ads_manager.h"

namespace bay {

void CoinsStore::ClosePanel() { Owner().SetActive(false); }

void CoinsStore::InitializeStore() {
  for (CoinsStoreItem& item : storeItems) UpdateUI(item);
}

void CoinsStore::OnEnable() {
  for (CoinsStoreItem& item : storeItems) UpdateUI(item);
}

void CoinsStore::UpdateUI(CoinsStoreItem& item) {
  if (!item.hasProgressText) return;
  item.progressText = fmt::format("Get Free ({0}/{1})", GetWatchedAds(item.id), item.requiredAds);
  item.rewardAmountText = fmt::format("{0}Coins", item.rewardAmount);
}

void CoinsStore::OnWatchAdButtonClicked(CoinsStoreItem& item) {
  Log::Info("Watching ad for store item: {0}", item.id);
  // The item is found again by its id when the reward comes: the list may have changed meanwhile.
  Ref<CoinsStore> self(*this);
  std::string id = item.id;
  AdsManager::ShowRewardedAd(std::string(kPlacement), [self, id] {
    CoinsStore* store = self.Get();
    if (!store) return;
    for (CoinsStoreItem& watched : store->storeItems)
      if (watched.id == id) {
        store->OnAdWatchedSuccess(watched);
        return;
      }
  });
}

void CoinsStore::OnAdWatchedSuccess(CoinsStoreItem& item) {
  int n = GetWatchedAds(item.id) + 1;
  if (n >= item.requiredAds) {
    GiveReward(item);
    n = 0;
  }
  SetWatchedAds(item.id, n);
  UpdateUI(item);
}

int CoinsStore::GetWatchedAds(const std::string& id) {
  return Preferences::GetInt(std::string(kWatchedKeyPrefix) + id, 0);
}

void CoinsStore::SetWatchedAds(const std::string& id, int count) {
  Preferences::SetInt(std::string(kWatchedKeyPrefix) + id, count);
  Preferences::Save();
}

void CoinsStore::GiveReward(CoinsStoreItem& item) {
  Log::Info("Successfully rewarded {0} coins!", item.rewardAmount);
  // The store pays up to its cap and never takes from a wallet that play has filled past it.
  const int before = SaveData::Coins();
  if (before < SaveData::kMaxCoins) {
    int64_t sum = int64_t{before} + item.rewardAmount;
    SaveData::SetCoins(static_cast<int>(std::min<int64_t>(sum, SaveData::kMaxCoins)));
    // Paid coins are kept at once, as a job's pay is: the wallet alone would wait for a larger rise.
    if (PlayerInfoManager* wallet = PlayerInfoManager::Instance()) wallet->SaveAllInfoValues();
  }
  coinsText = std::to_string(SaveData::Coins());
}

void CoinsStoreView::OnLateFrame() {
  CoinsStore* store = Store.Get();
  if (!store) return;
  for (size_t i = 0; i < store->storeItems.size(); ++i) {
    const CoinsStoreItem& item = store->storeItems[i];
    if (Text* t = i < ProgressTexts.size() ? ProgressTexts[i].Get() : nullptr) t->text = item.progressText;
    if (Text* t = i < RewardTexts.size() ? RewardTexts[i].Get() : nullptr) t->text = item.rewardAmountText;
  }
  if (Text* t = Balance.Get())
    t->text = store->coinsText.empty() ? std::to_string(SaveData::Coins()) : store->coinsText;
}

}  // namespace bay
