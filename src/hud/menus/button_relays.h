#pragma once
/// Relays of a control's press and release: `ButtonOnDown` runs its list when a finger or the mouse goes down over
/// its object, `ButtonOnUp` when that pointer is let go. Together they make a hold button: start on the press, stop
/// on the release, wherever the pointer has gone by then.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/pointer.h"

namespace bay {

class ButtonOnDown : public Component, public PointerHandler {
 public:
  Event<> OnDownEvents;

  uint32_t PointerEvents() const override { return kPointerDown; }
  void OnPointerDown(PointerEvent&) override { OnDownEvents.Raise(); }
};

class ButtonOnUp : public Component, public PointerHandler {
 public:
  Event<> OnUpEvents;

  uint32_t PointerEvents() const override { return kPointerUp; }
  void OnPointerUp(PointerEvent&) override { OnUpEvents.Raise(); }
};

}  // namespace bay
