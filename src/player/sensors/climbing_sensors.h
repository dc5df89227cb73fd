#pragma once
/// Two forward rays on the hero's body: whether a climbable wall stands in front (both hit) and whether only its
/// lower part remains (the top edge is at hand). A short grace keeps a wall through single missed steps.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/physics.h"

namespace bay {

class SceneObject;

class ClimbingSensors : public Component {
 public:
  static constexpr float kStaleCheck = 0.5f;  ///< A check older than this forgets the previous result (s).

  float RaycastLength = 1;
  bool DrawDebug = false;
  Ref<SceneObject> TopPoint;         ///< Origin of the upper ray; also where a climb over the top ends.
  Ref<SceneObject> BottomPoint;      ///< Origin of the lower ray.
  Ref<SceneObject> playerTransform;  ///< Its forward is the rays' direction; the owner's parent when unset.
  int32_t HookLayerMask = LayerMask::kNone;
  bool prevHasWall = false;
  int timer = 0;
  int maxNoWallTick = 10;
  bool disabled = false;
  float disableTime = 1;
  float lastCheckTime = 0;

  void CheckWall(bool& hasWall, bool& shouldClimbToTop);
  void DisableSensorsForJumpOffTheWall();
  void EnableSensors() { disabled = false; }
  void OnDebugGui();
};

}  // namespace bay
