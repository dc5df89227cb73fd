/*
 * Keeps a button in step with the help manager's readiness and forwards its clicks as offers of
 * help. Physics steps drive a slow ticker, which calls the virtual `SlowUpdate`, so the improved
 * kind's own version runs from the ticker the base set up.
 */
#include "services/help/free_money_manager.h"

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "services/ads/helpfull_ads_manager.h"

namespace bay {

namespace {
/// A scene without a help manager leaves the buttons idle, with no warning at every tick.
HelpfullAdsManager* Help() { return HelpfullAdsManager::Exists() ? HelpfullAdsManager::Instance() : nullptr; }
}  // namespace

// The ticker is left out because its callback holds the `this` of the source object; a copy has
// none, and its physics steps do nothing, until its own `Setup` runs.
FreeMoneyManager::FreeMoneyManager(const FreeMoneyManager& other)
    : Component(other), ByGems(other.ByGems), MoneyButton(other.MoneyButton) {}

void FreeMoneyManager::Setup() {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, kTickSeconds);
}

void FreeMoneyManager::OnPhysicsStep() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

float FreeMoneyManager::UpdateTime() const {
  HelpfullAdsManager* h = Help();
  return h ? h->HelpTimerLength : 0;
}

void FreeMoneyManager::SlowUpdate() {
  HelpfullAdsManager* h = Help();
  if (h && MoneyButton) MoneyButton->SetActive(h->IsReady);
}

void FreeMoneyManager::ButtonClick() {
  if (HelpfullAdsManager* h = Help())
    h->OfferAssistance(ByGems ? HelpfullAdsType::FreeGems : HelpfullAdsType::FreeMoney, {});
}

void FreeMoneyManagerImproved::Setup() {
  FreeMoneyManager::Setup();
  FindButton();
}

void FreeMoneyManagerImproved::OnStart() {
  if (!button) FindButton();
}

// With no `MoneyButton` object the present `button` is kept.
void FreeMoneyManagerImproved::FindButton() {
  if (SceneObject* o = MoneyButton.Get()) button = o->GetInChildren<Button>(true);
}

void FreeMoneyManagerImproved::ButtonClick() {
  FreeMoneyManager::ButtonClick();
  // The button is shut at once rather than at the next tick; `SlowUpdate` later sets the same
  // property from `IsReady`, so it comes back only when help is ready.
  if (HideOnDeactivate) {
    if (MoneyButton) MoneyButton->SetActive(false);
  } else if (Button* b = button.Get()) {
    b->interactable = false;
  }
}

void FreeMoneyManagerImproved::SlowUpdate() {
  HelpfullAdsManager* h = Help();
  if (!h) return;
  if (HideOnDeactivate) {
    if (MoneyButton) MoneyButton->SetActive(h->IsReady);
  } else if (Button* b = button.Get()) {
    b->interactable = h->IsReady;
  }
}

}  // namespace bay
