#include "hud/panels/universal_yes_no_panel.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "runtime/session/gameplay_utils.h"
#include "services/ads/ads_manager.h"

namespace bay {

void UniversalYesNoPanel::OnCreate() {
  // A scene builds its panels before any of them wakes, so a fallback panel added "when none exists" wakes beside
  // the drawn one: the first to wake keeps the place.
  if (!instance) instance = this;
}

void UniversalYesNoPanel::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

bool UniversalYesNoPanel::Asking() const { return open; }

void UniversalYesNoPanel::Answer(bool yes) {
  if (!open || (yes && !yesInteractable)) return;
  yes ? YesClick() : NoClick();
}

void UniversalYesNoPanel::DisplayOffer(const char* header, const std::string& message, Action onYesAction,
                                       Action onNoAction, bool disableYesBitton) {
  if (SceneObject* content = Content.Get()) content->SetActive(true);
  if (SceneObject* headerLine = HeaderContent.Get()) headerLine->SetActive(header != nullptr);
  if (header) {
    this->header = header;
    if (Text* t = HeaderText.Get()) t->text = header;
  }
  this->message = message;
  if (Text* t = MessageText.Get()) t->text = message;
  open = true;
  yesInteractable = !disableYesBitton;
  currentYesAction = std::move(onYesAction);
  currentNoAction = std::move(onNoAction);
  if (Button* yes = YesButton.Get()) yes->interactable = !disableYesBitton;
  if (Time::Scale() != 0) {
    GameplayUtils::PauseGame();
    timeWasFrozen = true;
  }
}

// Both answers take the callback first, then hide, resume and forget, and only then run it: a callback that
// stops time again or asks a new question must not have that undone by the panel it answered.
void UniversalYesNoPanel::YesClick() {
  Action action = std::move(currentYesAction);
  HidePanel();
  if (action) action();
}

void UniversalYesNoPanel::NoClick() {
  Action action = std::move(currentNoAction);
  HidePanel();
  AdsManager::ShowBanner();
  AdsManager::HideMrec();
  if (action) action();
}

void UniversalYesNoPanel::HidePanel() {
  bool owed = timeWasFrozen;
  timeWasFrozen = false;
  currentYesAction = nullptr;
  currentNoAction = nullptr;
  open = false;
  if (SceneObject* content = Content.Get()) content->SetActive(false);
  if (owed) GameplayUtils::ResumeGame();
}

}  // namespace bay
