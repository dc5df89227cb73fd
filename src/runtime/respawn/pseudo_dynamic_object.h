#pragma once

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

/// A city prop that stands still at no physics cost until something hits it hard enough; it then becomes a free
/// body, and goes back to its place when its sector is stashed.
class PseudoDynamicObject : public Component {
 public:
  static constexpr float RigidbodyClampSpeedPeriod = 5;  ///< s of speed clamping after turning dynamic.

  int BodyMass = 100;        ///< kg of the body made when the prop turns dynamic.
  float StayImpulse = 1000;  ///< N·s; weaker hits leave the prop standing.
  float MaxVelocity = 75;    ///< m/s cap while the clamp runs.
  bool isAnimated = false;
  bool IsDebug = false;  ///< Logs collision impulses.

  /// Whether a hit turns a static prop loose: only a party with a body, and only at `StayImpulse` or more.
  bool BreaksLoose(bool otherHasBody, float impulse) const { return otherHasBody && impulse >= StayImpulse; }
  /// A velocity limited to `MaxVelocity` along the same direction.
  Vec3 ClampedVelocity(const Vec3& velocity) const { return ClampLength(velocity, static_cast<float>(MaxVelocity)); }

  bool IsDynamic() const { return alreadyDynamic; }
  Vec3 InitialPosition() const { return initialPosition; }

  void OnCreate();
  void OnDisable();

 protected:
  Vec3 initialPosition{0};
  Quat initialRotation = kQuatIdentity;
  bool alreadyDynamic = false;
};

}  // namespace bay
