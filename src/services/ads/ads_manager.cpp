/*
 * Forwards static calls from the game to the ad and analytics objects that exist at that moment. A
 * banner request goes to one of two services, chosen by a remote switch. An interstitial goes
 * either straight to the controller or through the AdBreak coroutine, which runs on the registered
 * AdsManager, waits for other panels to close, shows the notice and then asks for the ad.
 */
#include "services/ads/ads_manager.h"

#include "economy/menu_profile/remove_ads_panel.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "services/ads/ad_controller.h"
#include "services/ads/quorv_admob.h"
#include "services/analytics/ad_constants.h"
#include "services/analytics/quorv_analysis_manager.h"
#include "services/prompts/firebase_manager.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {

void AdsManager::OnCreate() {
  if (!instance) {
    instance = this;
    registered = true;
  }
  // Asked for a root object only; one with a parent shares the lifetime of that parent.
  if (!Owner().Parent()) SceneManager::KeepAcrossLoads(Owner());
}

void AdsManager::OnDestroy() {
  // A duplicate did not take the slot in OnCreate, so its end must not clear the registration of
  // the first.
  if (registered && instance.Get() == this) instance = nullptr;
}

void AdsManager::ShowBanner() {
  if (QuorvRemoteConfig::use_admob_banner) {
    if (QuorvAdmob* admob = QuorvAdmob::InstanceIfAny()) admob->ShowBanner();
    return;
  }
  if (AdController* c = AdController::InstanceIfAny())
    c->ShowBannerAd(AdController::BannerAdTypes::BANNER, kBannerPlacement);
}

void AdsManager::HideBanner() {
  // Both services are told to hide without asking the remote switch, so the call works whichever
  // banner is up.
  if (QuorvAdmob* admob = QuorvAdmob::InstanceIfAny()) admob->HideBanner();
  HideMaxBanner();
}

void AdsManager::ShowMaxBanner() {
  if (AdController* c = AdController::InstanceIfAny())
    c->ShowBannerAd(AdController::BannerAdTypes::BANNER, kBannerPlacement);
}

void AdsManager::HideMaxBanner() {
  if (AdController* c = AdController::InstanceIfAny()) c->HideBanner();
}

bool AdsManager::IsInterstitialAvailable() {
  AdController* c = AdController::InstanceIfAny();
  return c && c->IsInterstitialAdAvailable() && c->IsInterTimeComplete();
}

bool AdsManager::AdBreakShowing() {
  AdsManager* m = instance.Get();
  return m && m->adBreakPanel && m->adBreakPanel->ActiveSelf();
}

void AdsManager::ShowInterstitilAd(const std::string& placement, bool showAdBreak) {
  if (RemoveAdsPanel::removeAds) return;
  if (!showAdBreak) {
    if (AdController* c = AdController::InstanceIfAny())
      c->ShowAd(AdController::AdType::INTERSTITIAL, placement, nullptr);
    return;
  }
  // Tested before the notice starts, so that players do not sit through a notice with no ad behind
  // it.
  if (!IsInterstitialAvailable()) return;
  if (AdsManager* m = instance.Get()) m->StartRoutine(AdBreak(m, placement));
}

bool AdsManager::NoticeMustWait() {
  UniversalYesNoPanel* question = UniversalYesNoPanel::Instance();
  return RateUsPopup::AnyShowing() || (question && question->IsOpen()) || AdConstants::resumeFromAds;
}

// The placement is taken by value because the coroutine outlives the call that started it; a
// reference to the caller's string could dangle after the first co_await.
Routine AdsManager::AdBreak(AdsManager* self, std::string placement) {
  // The notice and its ad never come up on the rate card, on a question (a help offer's among them) or on a video:
  // they wait until that is over, and are dropped if the ad can no longer show then.
  if (NoticeMustWait()) {
    while (NoticeMustWait()) co_await NextFrame();
    if (!IsInterstitialAvailable()) co_return;
  }
  if (self->adBreakPanel) self->adBreakPanel->SetActive(true);
  co_await RealSeconds(kAdBreakSeconds);
  if (self->adBreakPanel) self->adBreakPanel->SetActive(false);
  if (AdController* c = AdController::InstanceIfAny())
    c->ShowAd(AdController::AdType::INTERSTITIAL, placement, nullptr);
}

bool AdsManager::IsRewardedAvailable() {
  AdController* c = AdController::InstanceIfAny();
  return c && c->IsRewardedAdAvailable();
}

void AdsManager::ShowRewardedAd(const std::string& placement, std::function<void()> rewardAction) {
  if (AdController* c = AdController::InstanceIfAny()) {
    c->ShowAd(AdController::AdType::REWARDED, placement, std::move(rewardAction));
    return;
  }
  // The action is still intact here, since it is moved only in the branch that returns. An empty
  // one is skipped, because calling an empty std::function throws.
  if (rewardAction) rewardAction();
}

void AdsManager::ShowMrec(std::string_view placement) {
  Log::Debug("show MREC \"{}\"", placement);
  mrecShown = true;
  mrecPlacement = placement;
  if (AdController* c = AdController::InstanceIfAny())
    c->ShowBannerAd(AdController::BannerAdTypes::NATIVE, std::string(placement));
}

void AdsManager::HideMrec() {
  Log::Debug("hide MREC");
  mrecShown = false;
  if (AdController* c = AdController::InstanceIfAny()) c->HideMRec();
}

void AdsManager::SendFirebaseEevents(std::string_view eventName) {
  std::string name;
  // Spaces are dropped from the event name: "Level 3 Start" is sent as "Level3Start".
  for (char ch : eventName)
    if (ch != ' ') name += ch;
  if (QuorvAnalysisManager* a = QuorvAnalysisManager::instance())
    a->CustomEvent(name);
  else
    Log::Info("Quorv_{}", name);
}

void AdsManager::PromptRateMenu() {
  if (FirebaseManager* f = FirebaseManager::Instance()) f->PromptRateMenu(false);
}

}  // namespace bay
