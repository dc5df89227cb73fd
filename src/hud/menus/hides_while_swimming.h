#pragma once
/// Puts a HUD control out of sight while the hero swims, and brings it back once he is out of the water: a control
/// whose action does nothing in the water (the phone stays in the pocket there) would only read as broken. Its own
/// canvas group does the hiding, so whoever shows and hides the control's object keeps doing so.

#include "platform/core/component.h"

namespace bay {

class HidesWhileSwimming : public Component {
 public:
  void OnLateFrame();
  void OnDisable();

 private:
  void Show(bool shown);
  bool hidden = false;
};

}  // namespace bay
