#pragma once
/// The super kick: while something stands in the trigger in front of the hero a button shows; pressing it plays the
/// kick and, half a second later, damages the target and flings it away by a factor that depends on what it is.

#include "combat/explosions/explosion.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace bay {

class AnimationController;
class Collider;
class Player;
class Rigidbody;
class SceneObject;

class SuperKick : public Component {
 public:
  static constexpr const char* SuperKickAxisName = "SuperKick";
  static constexpr float MaxKickDistance = 5;  ///< A target farther away is dropped (m).
  static constexpr float kCooldown = 3;        ///< Seconds before the next kick.
  static constexpr float kRagdollHitDamage = 1000;

  /// A kick runs; vehicles cannot be entered meanwhile.
  static inline bool isInKickState = false;

  Ref<SceneObject> SuperKickButton;  ///< Shown exactly while a kick is possible.
  Ref<Rigidbody> MainRigidbody;
  int32_t GroundLayerMask = LayerMask::kNone;
  /// Layers whose colliders may become the target: people, ragdoll parts and props, vehicles.
  int32_t TargetLayerMask = LayerMask::kAll;
  float TimeOffsetForAnimation = 0.5f;  ///< Seconds from the press to the hit.
  float kickDamage = 100;
  float HorizontalPushForce = 700;
  float VerticalPushForce = 250;
  bool IgnoreMass = true;  ///< Scale the push by the body's mass: every body gets the same acceleration.
  int staminaForKick = 50;
  ForceMultipliers multipliers;
  bool debug = false;

  Ref<SceneObject> lastTarget;
  Vec3 hitPosition{0};
  float distance = 0;
  float currentMultipler = 0;
  float kickTimer = 0;
  bool isAbleToKick = false;
  bool isGrounded = false;
  bool isEnoughStamina = false;
  bool isEnoughClose = false;

  /// Every condition of a kick holds: a target within reach, on the ground, enough stamina, cooled down.
  bool KickConditions() const;
  void Reset();
  /// The hit, scheduled by name after the press.
  void Kick();
  void Push(Rigidbody& body, float multiplier);
  void StartAnim();

  void OnCreate();
  void OnStart();
  void OnDisable();
  void OnDestroy();
  void OnPhysicsStep();
  void OnFrame();
  void OnTriggerStay(Collider& other);
  void OnTriggerExit(Collider& other);

 private:
  /// The target, or none when it went inactive or was destroyed (then it is forgotten).
  SceneObject* Target();
  void DropTarget();
  bool OwnCollider(const Collider& c) const;
  void ShowButton(bool on);

  Ref<Collider> targetCollider;
  Ref<AnimationController> animationController;
  Ref<Player> player;
};

}  // namespace bay
