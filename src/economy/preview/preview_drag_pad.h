#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/pointer.h"

namespace bay {

/// A surface over the shop's preview: a finger dragged across it writes its sideways motion to the virtual axis
/// that the preview's turner reads, so the dummy can be turned while the on-screen stick is hidden.
class PreviewDragPad : public Component, public PointerHandler {
 public:
  std::string AxisName = "Horizontal";
  float Sensitivity = 1;  ///< Axis value for a drag across the whole screen's width within one frame.

  uint32_t PointerEvents() const override { return kPointerDown | kPointerUp | kPointerDrag | kPointerEndDrag; }
  void OnPointerDown(PointerEvent&) override { dragging = true; }
  void OnDrag(PointerEvent& e) override { moved += e.delta.x; }
  void OnPointerUp(PointerEvent&) override { dragging = false; }
  void OnEndDrag(PointerEvent&) override { dragging = false; }

  void OnEnable();
  void OnDisable();
  void OnFrame();

 private:
  void Write(float value) const;
  bool dragging = false;
  bool ownsAxis = false;
  bool wrote = false;  ///< The axis holds a drag that a zero must still end.
  float moved = 0;     ///< Pixels dragged sideways since the last frame.
};

}  // namespace bay
