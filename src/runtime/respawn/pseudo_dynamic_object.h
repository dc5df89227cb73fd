#pragma once

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

struct Collision;
class Rigidbody;

/// A city prop that stands still at no physics cost until something hits it hard enough; it then becomes a free
/// body, and goes back to its place when its sector is stashed.
class PseudoDynamicObject : public Component {
 public:
  static constexpr float RigidbodyClampSpeedPeriod = 5;  ///< s of speed clamping after turning dynamic.

  int BodyMass = 100;        ///< kg of the body made when the prop turns dynamic.
  float StayImpulse = 1000;  ///< N·s; weaker hits leave the prop standing.
  float MaxVelocity = 75;    ///< m/s cap while the clamp runs.
  bool isAnimated = false;   ///< The prop's animator stops when it turns dynamic.
  bool IsDebug = false;      ///< Logs collision impulses.

  PseudoDynamicObject() = default;
  PseudoDynamicObject(const PseudoDynamicObject& other);

  /// Whether a hit turns a static prop loose: only a party with a body, and only at `StayImpulse` or more.
  bool BreaksLoose(bool otherHasBody, float impulse) const { return otherHasBody && impulse >= StayImpulse; }
  /// A velocity limited to `MaxVelocity` along the same direction.
  Vec3 ClampedVelocity(const Vec3& velocity) const { return ClampLength(velocity, MaxVelocity); }

  /// Turns the prop dynamic (once) and gives it an impulse force (N·s) and torque; explosions, kicks and the rope.
  void ReplaceOnDynamic(const Vec3& force, const Vec3& torque);
  bool IsDynamic() const { return alreadyDynamic; }
  Rigidbody* OwnRigidbody() const;

  void OnCreate();
  void OnCollisionEnter(const Collision& collision);
  void OnDisable();

 protected:
  Routine ClampSpeed();
  void SetAnimated(bool on);

  Vec3 initialPosition{0};
  Quat initialRotation = kQuatIdentity;
  Ref<Component> ownRigidbody;  ///< The body added when the prop turned dynamic.
  bool alreadyDynamic = false;
};

}  // namespace bay
