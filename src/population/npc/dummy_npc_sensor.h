#pragma once

#include "platform/core/component.h"

namespace bay {

class Collider;

/// A walker's forward trigger: tells its brain whether anything stood in the way lately.
class DummyNPCSensor : public Component {
 public:
  static constexpr float kBlockMemory = 1;  ///< s a touch keeps the way blocked.

  /// False while something touched the trigger within the last `kBlockMemory` seconds.
  bool CanMove() const;
  void OnTriggerEnter(Collider& other);
  void OnTriggerStay(Collider& other);
  void OnEnable();

 private:
  double lastTouch = -1e9;
};

}  // namespace bay
