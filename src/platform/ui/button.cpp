#include "platform/ui/button.h"

#include "platform/core/scene_object.h"

namespace bay {

void Button::Click() {
  authoredClick.Raise();
  onClick.Raise();
}

void Button::OnPointerClick(PointerEvent&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  Click();
}

}  // namespace bay
