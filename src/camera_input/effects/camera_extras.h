#pragma once
/// Small components that move a camera, or something seen through one, outside the camera rig: a swipe orbit
/// camera for scenes without the rig, a positional shake driven by two shared values, an animator-driven shake
/// trigger and the speed lines that come forward as the player runs faster.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace bay {

class Animator;

/// Orbits `target` at `distance`, turned by the first finger's moves.
class CameraSwipeFollow : public Component {
 public:
  Ref<SceneObject> target;
  float distance = 10;
  float xSpeed = 120, ySpeed = 120;
  float yMinLimit = -20, yMaxLimit = 80;  ///< Pitch limits (degrees).
  float x = 0, y = 0;                     ///< Current yaw and pitch (degrees).

  void OnStart();
  void OnLateFrame();
  /// Takes a full turn off `angle` once when it is beyond ±360, then clamps it to [min, max].
  static float ClampAngle(float angle, float min, float max);
};

/// Shakes `camTransform`'s local position while the shared duration lasts, then rests it when the shared amount
/// has run out too.
class CameraShake : public Component {
 public:
  static inline float shakeDuration = 0;    ///< Shake time left, shared by every instance.
  static inline float shakeAmount = 0.7f;   ///< Shake radius, shared by every instance.
  Ref<SceneObject> camTransform;  ///< What is shaken; none: the object itself.
  float decreaseFactor = 1;                 ///< How fast both shared values decay (per second).
  Vec3 originalPos{0};

  void OnCreate();
  void OnEnable();
  void OnFrame();
  /// Starts a shake of `duration` seconds and radius `amount`.
  static void Start(float duration, float amount) {
    shakeDuration = duration;
    shakeAmount = amount;
  }
};

/// Starts a projectile's shake when it starts.
class CameraShakeCaller : public Component {
 public:
  float ProjectileShakeDuration = 0.08f;
  float ProjectileShakeAmount = 0.1f;
  void OnStart() { CameraShake::Start(ProjectileShakeDuration, ProjectileShakeAmount); }
};

/// Sets the shake trigger on an animator; called from animation or scene bindings.
class CameraShakeProjectile : public Component {
 public:
  Ref<Animator> CamerShakeAnimator;
  void ShakeCamera();
};

/// Speed lines in front of a fixed overlay camera: above `velocityForEnableEffect` the effect comes forward with
/// the player's speed, rolls a little and each line jitters along its length.
class SpeedEffect : public Component {
 public:
  std::vector<Ref<SceneObject>> lines;
  float minZPos = -8, maxZPos = -4;
  float lineLocalZPos = 10;
  float deltaZ = 0.5f;
  float deltaRot = 0.5f;  ///< Random roll (degrees).
  float velocityForEnableEffect = 5;
  float velocityForMaxEffect = 20;

  void OnFrame();
  /// The effect's local z at `speed`.
  float ZFor(float speed) const;
};

}  // namespace bay
