/*
 * Runs a button's click listeners, from code or a pointer, storing the press frame first so
 * listeners can read it.
 */
#include "platform/ui/button.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {

void Button::Click() {
  pressFrame = Time::FrameCount();
  RaiseClick();
}

void Button::RaiseClick() {
  authoredClick.Raise();
  onClick.Raise();
}

void Button::OnPointerClick(PointerEvent& e) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  pressFrame = e.pressFrame;
  RaiseClick();
}

}  // namespace bay
