#include "economy/preview/preview_drag_pad.h"

#include <algorithm>

#include "platform/input/virtual_input.h"
#include "platform/ui/ui.h"

namespace bay {
namespace {

constexpr float kFallbackScreenWidth = 1280;  ///< Pixels, before any screen has been laid out.

}  // namespace

void PreviewDragPad::OnEnable() {
  // The stick usually holds the axis; without one the pad keeps it for itself.
  ownsAxis = !VirtualInput::AxisExists(AxisName) && VirtualInput::RegisterAxis(AxisName);
}

void PreviewDragPad::OnDisable() {
  if (wrote) Write(0);
  if (ownsAxis) VirtualInput::UnregisterAxis(AxisName);
  ownsAxis = false;
  dragging = false;
  wrote = false;
  moved = 0;
}

void PreviewDragPad::OnFrame() {
  if (!dragging && !wrote) return;
  Ui* ui = Ui::Current();
  float width = ui ? static_cast<float>(ui->ScreenSize().x) : kFallbackScreenWidth;
  float value = dragging ? moved / std::max(width, 1.0f) * Sensitivity : 0.0f;
  moved = 0;
  Write(value);
  // Once the finger lifts a single zero follows, from which the turner lets the last fling die away.
  wrote = dragging;
}

void PreviewDragPad::Write(float value) const { VirtualInput::SetAxis(AxisName, value); }

}  // namespace bay
