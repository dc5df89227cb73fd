#include "hud/panels/universal_yes_no_panel.h"

#include "runtime/session/gameplay_utils.h"

namespace bay {

void UniversalYesNoPanel::OnCreate() { instance = this; }

void UniversalYesNoPanel::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void UniversalYesNoPanel::DisplayOffer(const std::string& h, const std::string& m, std::function<void()> yes,
                                       std::function<void()> no, bool disableYes) {
  header = h;
  message = m;
  onYes = std::move(yes);
  onNo = std::move(no);
  yesInteractable = !disableYes;
  if (!open) {
    pausedByPanel = !GameplayUtils::OnPause();
    if (pausedByPanel) GameplayUtils::PauseGame();
  }
  open = true;
}

void UniversalYesNoPanel::Answer(bool yes) {
  if (!open || (yes && !yesInteractable)) return;
  open = false;
  if (pausedByPanel) GameplayUtils::ResumeGame();
  pausedByPanel = false;
  auto chosen = yes ? std::move(onYes) : std::move(onNo);
  onYes = onNo = nullptr;
  if (chosen) chosen();
}

}  // namespace bay
