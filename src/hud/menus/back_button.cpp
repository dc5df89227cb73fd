#include "hud/menus/back_button.h"

#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace bay {

void BackButton::OnFrame() {
  if (!BackButtonsActive) return;
  Input* input = Input::Current();
  Button* button = Owner().Get<Button>();
  if (input && button && input->GetKeyDown(Key::P)) button->Click();
}

}  // namespace bay
