#pragma once

#include "platform/core/component.h"

namespace bay {

class Collider;

/// A walker's forward trigger: tells its brain whether anything stood in the way lately, and whether a fixed thing
/// (a lamp post, a bench: a solid with no body) stands in its way now.
class DummyNPCSensor : public Component {
 public:
  static constexpr float kBlockMemory = 1;  ///< s a touch keeps the way blocked.
  /// s a fixed thing counts as still in the way: a few physics steps, so it reads true only while it is touched.
  static constexpr float kFixedMemory = 0.1f;

  /// False while something that may move off (a person, a vehicle) touched the trigger within the last
  /// `kBlockMemory` seconds. A fixed thing never goes, so waiting for it is no use: it leaves the way open, and
  /// `FixedAhead` tells the brain to go round it.
  bool CanMove() const;
  bool FixedAhead() const;
  void OnTriggerEnter(Collider& other);
  void OnTriggerStay(Collider& other);
  void OnEnable();

 private:
  void Touch(const Collider& other);

  double lastTouch = -1e9;
  double lastFixedTouch = -1e9;
};

}  // namespace bay
