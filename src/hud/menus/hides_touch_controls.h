#pragma once
/// Switches the on-screen controls off while its object shows, and back on when it goes. The controls draw under
/// the HUD, so a panel with a veil covers them; a panel that shows the world instead of a veil (the outfit buttons,
/// the shop's preview) would leave them peeking out round its edges.

#include <vector>

#include "platform/core/component.h"

namespace bay {

class Canvas;
class SceneObject;

class HidesTouchControls : public Component {
 public:
  /// The canvas of the on-screen controls, if the scene has them.
  static Canvas* ControlsCanvas();
  /// The on-screen controls that draw something of their own, active or not: the round buttons, the aim pads, the
  /// sticks that stay put and the wheel. The look pad and a floating stick's zone draw nothing.
  static std::vector<SceneObject*> DrawnControls();
  void OnEnable();
  void OnDisable();
};

}  // namespace bay
