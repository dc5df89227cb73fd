#pragma once
/// While its object shows, nothing covers it and back buttons are on, a press of P clicks the button on the same
/// object.

#include "platform/core/component.h"

namespace bay {

class BackButton : public Component {
 public:
  static inline bool BackButtonsActive = true;  ///< Back keys click their buttons only while set.
  static void ChangeBackButtonsStatus(bool active) { BackButtonsActive = active; }
  void OnFrame();
};

}  // namespace bay
