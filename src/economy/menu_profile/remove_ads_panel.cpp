/*
 * Counts rewarded views towards switching interstitials off: a press asks the ads facade for a
 * rewarded ad, its callback adds the view, and the view that reaches kRewardsNeeded sets the
 * shared switch and hides the offer.
 */
#include "economy/menu_profile/remove_ads_panel.h"

#include <fmt/format.h>

#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "services/ads/ads_manager.h"

namespace bay {

void RemoveAdsPanel::OnEnable() {
  if (Text* t = removeAdsCountText.Get())
    t->text = fmt::format("Watch AD <color=yellow> ({}/{})</color>", removeAdsCount, kRewardsNeeded);
  if (SceneObject* offer = removeAdsPanel.Get()) offer->SetActive(!removeAds);
}

void RemoveAdsPanel::ShowRewardedForRemoveAds() {
  AdsManager::SendFirebaseEevents("remove_ads_clk");
  // The callback keeps a Ref and resolves it only when the reward comes; if the panel is gone by
  // then, that view is not counted.
  Ref<RemoveAdsPanel> self(*this);
  AdsManager::ShowRewardedAd("remove_Ads", [self] {
    if (RemoveAdsPanel* p = self.Get()) p->OnReward();
  });
}

void RemoveAdsPanel::OnReward() {
  ++removeAdsCount;
  if (removeAdsCount > kRewardsNeeded - 1) {
    removeAds = true;
    if (SceneObject* offer = removeAdsPanel.Get()) offer->SetActive(false);
  }
  if (Text* t = removeAdsCountText.Get()) t->text = fmt::format("Watch AD ({}/{})", removeAdsCount, kRewardsNeeded);
}

void RemoveAdsPanel::Close() { Owner().SetActive(false); }

}  // namespace bay
