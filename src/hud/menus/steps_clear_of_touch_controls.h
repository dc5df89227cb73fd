#pragma once
/// Moves a HUD readout sideways off the on-screen controls on show that it would lie over, and back home once they
/// go: a readout under a thumb's button can be read by neither. It moves towards the screen's middle, away from the
/// edge it stands on; the controls it clears are those that draw something of their own.

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class StepsClearOfTouchControls : public Component {
 public:
  float gap = 12;  ///< Layout units kept between the readout and a control it steps off.

  void OnStart();
  void OnLateFrame();

 private:
  Vec2 home{0};  ///< The readout's own anchored position.
  bool started = false;
};

}  // namespace bay
