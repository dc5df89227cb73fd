#pragma once
/// Switches its own object off a while after each time it is switched on: banners and one-off particle objects.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {

class DelayedDisableObject : public Component {
 public:
  float Delay = 1;  ///< (s)
  float delayTimer = 0;

  void OnEnable() { delayTimer = Delay; }
  void OnFrame() {
    if (delayTimer > 0) delayTimer -= Time::Delta();
    if (delayTimer <= 0) Owner().SetActive(false);
  }
};

}  // namespace bay
