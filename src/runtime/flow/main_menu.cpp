/*
 * Handles the main menu's buttons and player display. The play button's bar is a plain timed
 * animation that follows no real work: ShowFakeLoading fills it, and only its completion callback
 * starts the actual scene load. The loading flag spans that animation and blocks further taps on
 * play.
 */
#include "runtime/flow/main_menu.h"

#include "economy/menu_profile/profile.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/system/application.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ads/ad_controller.h"
#include "services/ads/ads_manager.h"
#include "services/prompts/inapp_review_manager.h"

namespace bay {

void MainMenu::OnStart() {
  AdsManager::HideMrec();
  UpdateProfile();
}

void MainMenu::UpdateProfile() {
  if (Image* image = avatarImage.Get()) {
    const Profile* panel = profile.Get();
    int index = Profile::SelectedAvatar();
    // With no panel or an index outside its list, the image keeps the sprite it has.
    if (panel && index >= 0 && index < static_cast<int>(panel->avatars.size()))
      image->sprite = panel->avatars[static_cast<size_t>(index)];
  }
  if (Text* name = playerNameText.Get()) name->text = Profile::ShownName();
}

void MainMenu::LoadGamePlay() {
  if (loading) return;  // A second tap while the bar runs would start a second load.
  ShowFakeLoading(
      [this] {
        if (SceneObject* panel = loadingPanel.Get()) panel->SetActive(true);
        AdsManager::ShowMrec("");
        SceneManager::LoadAsync(kGameplayScene);
      },
      kPlayLoadingSeconds);
}

void MainMenu::ShowFakeLoading(std::function<void()> onComplete, float time) {
  loading = true;
  AdsManager::ShowMrec("Mrec");
  if (SceneObject* panel = loadingPanel.Get()) panel->SetActive(true);
  // The callback holds a Ref and resolves it on each step, since the image may go away while the
  // bar runs.
  Ref<Image> bar = loadingFillBar;
  if (Image* b = bar.Get()) b->SetFillAmount(0);
  Tween::Float(0, 1, time,
               [bar](float f) {
                 if (Image* b = bar.Get()) b->SetFillAmount(f);
               })
      .SetEase(Ease::Linear)
      .SetRealTime(true)
      .SetOwner(*this)
      .OnComplete([this, onComplete = std::move(onComplete)] {
        // The clean-up must come before onComplete: LoadGamePlay's callback shows the panel and
        // the ad again for the real load, and the reverse order would hide them at once.
        if (SceneObject* panel = loadingPanel.Get()) panel->SetActive(false);
        AdsManager::HideMrec();
        loading = false;
        if (onComplete) onComplete();
      });
}

void MainMenu::RateUs() {
  if (AdController* controller = AdController::InstanceIfAny())
    if (InappReviewManager* review = controller->iapInstance.Get()) review->showRateMenu();
}

void MainMenu::Privacy() {
  if (!privacyAddress.empty()) Application::OpenUrl(privacyAddress);
}

}  // namespace bay
