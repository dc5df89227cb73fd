#pragma once
/// A clickable widget. Its click runs the authored listeners, then the ones added at run time; code can click it.

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace bay {

class Button : public Selectable {
 public:
  Event<> authoredClick;  ///< Listeners set up with the screen; `onClick.Clear()` leaves them.
  Event<> onClick;        ///< Listeners added at run time.

  /// Runs the click listeners, as a tap would, whatever the widget's state.
  void Click();
  /// The frame whose input began the press of the latest click; a click from code counts as pressed when it runs.
  int64_t PressFrame() const { return pressFrame; }

  uint32_t PointerEvents() const override { return Selectable::PointerEvents() | kPointerClick; }
  void OnPointerClick(PointerEvent& e) override;

 private:
  void RaiseClick();

  int64_t pressFrame = 0;
};

}  // namespace bay
