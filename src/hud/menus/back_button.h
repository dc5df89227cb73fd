#pragma once
/// While its object shows, nothing covers it and back buttons are on, a press of the back key clicks the button on
/// the same object. The back key is P, and Escape, which is also what a phone's back button sends.

#include "platform/core/component.h"

namespace bay {

class Input;

class BackButton : public Component {
 public:
  static inline bool BackButtonsActive = true;  ///< Back keys click their buttons only while set.
  static void ChangeBackButtonsStatus(bool active) { BackButtonsActive = active; }
  /// The back key went down this frame, outside typing, and no reader has taken the press yet.
  static bool KeyDown(const Input& input);
  void OnFrame();
};

}  // namespace bay
