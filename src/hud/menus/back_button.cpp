#include "hud/menus/back_button.h"

#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace bay {

bool BackButton::KeyDown(const Input& input) {
  return (input.RawKeyDown(Key::P) || input.RawKeyDown(Key::Back)) && !input.TextFocus() && !input.BackPressTaken();
}

void BackButton::OnFrame() {
  if (!BackButtonsActive) return;
  Input* input = Input::Current();
  Button* button = Owner().Get<Button>();
  if (!input || !button || !KeyDown(*input)) return;
  // A panel that holds the game's keys lets only its own back button act.
  if (input->GameKeysHeld() && !HoldsGameKeys::Covers(Owner())) return;
  // A question drawn over the button takes the key from it.
  Ui* ui = Ui::Current();
  RectTransform* rect = Owner().Get<RectTransform>();
  if (ui && rect && !ui->WouldReach(Owner(), rect->ScreenRect().Center())) return;
  // One press goes back one screen: a card that this click brings up does not take the same press.
  input->TakeBackPress();
  button->Click();
}

}  // namespace bay
