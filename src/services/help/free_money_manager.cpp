#include "services/help/free_money_manager.h"

#include "platform/core/scene_object.h"
#include "services/ads/helpfull_ads_manager.h"

namespace bay {

namespace {
HelpfullAdsManager* Help() { return HelpfullAdsManager::Instance(); }
}  // namespace

FreeMoneyManager::FreeMoneyManager(const FreeMoneyManager& other)
    : Component(other), ByGems(other.ByGems), MoneyButton(other.MoneyButton) {}

void FreeMoneyManager::Setup() {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, kTickSeconds);
}

void FreeMoneyManager::OnPhysicsStep() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

float FreeMoneyManager::UpdateTime() const {
  HelpfullAdsManager* h = HelpfullAdsManager::Instance();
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
  hasButton = static_cast<bool>(MoneyButton);
}

void FreeMoneyManagerImproved::ButtonClick() {
  FreeMoneyManager::ButtonClick();
  if (HideOnDeactivate) {
    if (MoneyButton) MoneyButton->SetActive(false);
  } else if (hasButton) {
    buttonInteractable = false;
  }
}

void FreeMoneyManagerImproved::SlowUpdate() {
  HelpfullAdsManager* h = Help();
  if (!h) return;
  if (HideOnDeactivate) {
    if (MoneyButton) MoneyButton->SetActive(h->IsReady);
  } else if (hasButton) {
    buttonInteractable = h->IsReady;
  }
}

}  // namespace bay
