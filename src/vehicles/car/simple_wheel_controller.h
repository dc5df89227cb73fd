#pragma once
/// `SimpleWheelController` puts the visible wheel where its wheel collider's simulated pose is, each frame, and
/// grows the collider's radius while the wheel is in the air (to soften landings), shrinking it back on the ground.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/physics/wheel_collider.h"

namespace bay {

class Transform;
class WheelCollider;

class SimpleWheelController : public Component {
 public:
  static constexpr float kMaxRadiusFactor = 1.5f;
  static constexpr float kRadiusPeriod = 0.1f;  ///< s between radius changes.
  static constexpr float kShrinkRate = 2;       ///< Radius shrinks by this × the step time.

  Ref<WheelCollider> Wheel;     ///< The collider on this object when not set.
  Ref<SceneObject> WheelModel;  ///< The first child when not set.
  Ref<SceneObject> WheelPoint;  ///< Fork point of a bike's front wheel.
  bool IsBikeWheel = false;
  float maxWheelRadius = 0;    ///< m.
  float startWheelRadius = 0;  ///< m.

  void ResetWheelCollider();
  void OnCreate();
  void OnFrame();
  void OnPhysicsStep();

 private:
  void RadiusRule();
  float radiusTimer = 0;  ///< Starts at zero, so the first step runs the rule.
};

}  // namespace bay
