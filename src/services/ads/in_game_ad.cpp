#include "services/ads/in_game_ad.h"

#include <algorithm>

#include "economy/menu_profile/remove_ads_panel.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "services/ads/ad_controller.h"
#include "services/ads/ads_manager.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {

void InGameAd::OnCreate() {
  if (!instance) {
    instance = this;
    registered = true;
  }
}

void InGameAd::OnDestroy() {
  if (registered && instance.Get() == this) instance = nullptr;
}

void InGameAd::OnStart() {
  CheckScenerio();
  SetAllImmersive(true);
}

void InGameAd::CheckScenerio() {
  // One interval at a time: a break called up before its interval was over must not leave that interval running
  // to bring a second break.
  if (scenario.IsRunning()) StopRoutine(scenario);
  // A run in which the player has switched interstitials off has no breaks either: a break is an interstitial's
  // frame, and stopping the game for it without its ad would only take back what he earned.
  if (RemoveAdsPanel::removeAds) return;
  int time = QuorvRemoteConfig::Inter_timer_ad;
  if (time <= 0) return;
  dueAt = Time::Now() + time;
  scenario = StartRoutine(Scenerio(this, time));
}

float InGameAd::SecondsToBreak() const {
  if (!scenario.IsRunning()) return -1;
  return std::max(0.0f, static_cast<float>(dueAt - Time::Now()));
}

Routine InGameAd::Scenerio(InGameAd* self, int time) {
  co_await Seconds(static_cast<float>(time));
  // Two cards never stack: a due break waits for the one on screen to go.
  while (self->holdBack && self->holdBack()) co_await NextFrame();
  Time::SetScale(0);
  if (self->adLoadingPanel) self->adLoadingPanel->SetActive(true);
  co_await RealSeconds(kLoadingSeconds);
  if (self->adLoadingPanel) self->adLoadingPanel->SetActive(false);
  self->ActiveAdBreakPanel();
}

void InGameAd::ActiveAdBreakPanel() {
  if (adBreakPanel) adBreakPanel->SetActive(true);
  AdsManager::ShowMrec(kMrecPlacement);
  Time::SetScale(0);
}

bool InGameAd::BreakShowing() const { return adBreakPanel && adBreakPanel->ActiveSelf(); }

bool InGameAd::AnyBreakUp() {
  const InGameAd* b = instance.Get();
  return b && ((b->adLoadingPanel && b->adLoadingPanel->ActiveSelf()) || b->BreakShowing());
}

void InGameAd::ShowTimerInterstitial() {
  Time::SetScale(1);
  AdsManager::ShowInterstitilAd(kPlacement, true);
  AdsManager::HideMrec();
  AdsManager::ShowBanner();
  if (adBreakPanel) adBreakPanel->SetActive(false);
  CheckScenerio();
}

void InGameAd::SetAllImmersive(bool value) {
  if (!QuorvRemoteConfig::Im_all) return;
  for (auto& board : Im_all)
    if (board) board->SetActive(value);
}

void InGameAd::SetCount(const char* digit) {
  if (Text* t = numbering.Get()) t->text = digit;
}

void InGameAd::StartAdCounter() { StartRoutine(AdCounterCoro(this)); }

Routine InGameAd::AdCounterCoro(InGameAd* self) {
  AdController* c = AdController::InstanceIfAny();
  if (c && c->IsInterstitialAdAvailable()) {
    if (self->adCounter) self->adCounter->SetActive(true);
    static constexpr const char* kDigits[] = {"3", "2", "1"};
    for (const char* digit : kDigits) {
      self->SetCount(digit);
      co_await Seconds(kCountStepSeconds);
    }
    self->SetCount("");
    AdsManager::ShowInterstitilAd(kPlacement, true);
  }
  co_await Seconds(kCountEndSeconds);
  if (self->adCounter) self->adCounter->SetActive(false);
}

}  // namespace bay
