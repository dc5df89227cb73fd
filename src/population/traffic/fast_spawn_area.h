#pragma once
/// `FastSpawnArea` is a trigger zone that opens the robot-car window while the player stands in it.

#include "platform/core/component.h"

namespace bay {

class Collider;

class FastSpawnArea : public Component {
 public:
  static constexpr float dt = 1.0f;  ///< s after the last report that the player still counts as inside.
  static inline double lastTimeTriggerStay = 0;  ///< Game time of the last report; 0 for none in this scene.
  bool DebugLog = false;

  static bool PlayerInArea();
  /// A new scene's area starts with no report: one left from an earlier game would hold the window open.
  void OnCreate() { lastTimeTriggerStay = 0; }
  void OnTriggerStay(Collider& other);
};

}  // namespace bay
