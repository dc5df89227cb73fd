#pragma once
/// `WheelCollider` is a car wheel on the body above it: a ray suspension with spring and damper, a spinning wheel
/// driven by motor and brake torque, and tyre friction along and across the wheel. The wheel object's own transform
/// never moves; `WorldPose` gives where to draw the wheel. At rest the tyre holds like static friction, so a braked
/// car stays put on a slope.

#include "platform/core/component.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace bay {

struct BodyHost;

/// Tyre grip as a function of slip: rises to the extremum, then falls to the asymptote. Below the extremum slip the
/// tyre grips up to the extremum value, as static friction does.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;  ///< Multiplies the whole curve.
  float Evaluate(float slip) const;
};

struct WheelSpring {
  float spring = 35000.0f;      ///< N/m.
  float damper = 4500.0f;       ///< N·s/m.
  float targetPosition = 0.5f;  ///< Where the car rests, as a fraction of the travel (0 extended, 1 compressed).
};

struct WheelHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 forwardDir{0};
  Vec3 sidewaysDir{0};
  float force = 0;         ///< Suspension force (N).
  float forwardSlip = 0;   ///< Tyre speed minus ground speed over ground speed.
  float sidewaysSlip = 0;  ///< Sideways speed over speed.
};

class WheelCollider : public Component {
 public:
  WheelCollider() = default;
  WheelCollider(const WheelCollider& other) = default;
  ~WheelCollider() override;

  float radius = 0.4f;              ///< m.
  float mass = 20.0f;               ///< kg, for the wheel's spin.
  float suspensionDistance = 0.3f;  ///< Travel below the centre (m).
  float wheelDampingRate = 0.25f;   ///< Spin damping (N·m·s).
  Vec3 center{0};                   ///< Wheel centre at full compression, in the wheel object's space (m).
  WheelSpring suspensionSpring;
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  float motorTorque = 0;  ///< N·m, positive drives forward; stays until rewritten.
  float brakeTorque = 0;  ///< N·m, never reverses the wheel.
  float steerAngle = 0;   ///< Degrees about the wheel's up, positive to the right.

  bool IsGrounded() const { return grounded; }
  bool GetGroundHit(WheelHit* hit) const;
  /// Signed spin, positive forward (revolutions per minute).
  float Rpm() const { return spin * 60.0f / (2.0f * kPi); }
  /// Where the visual wheel goes: centre after suspension, rotated by steer and spin.
  void WorldPose(Vec3* position, Quat* rotation) const;
  Rigidbody* AttachedRigidbody() const;
  /// Compression from full extension (m).
  float Compression() const { return compression; }

  void OnEnable();
  void OnDisable();
  void OnDestroy();

  // Host side: the world runs it before each step.
  void Simulate(BodyHost& body, float dt, int groundedWheels);
  bool Probe(BodyHost& body);
  /// Host side: the ends of the ray the probe casts, from the top of the travel to below the lowest tyre point.
  void ProbeRay(Vec3* top, Vec3* bottom) const;
  detail::HostSlot<BodyHost> hostBody;

 private:
  void ReleaseHost();
  Vec3 TopWorld() const;

  bool grounded = false;
  WheelHit groundHit;
  float compression = 0;
  float previousCompression = -1;
  Vec3 normalBefore{0, 1, 0};  ///< Ground normal the last driven step stood on.
  bool surfaceBefore = false;  ///< `normalBefore` is from a step on the ground.
  float spin = 0;       ///< rad/s.
  float spinAngle = 0;  ///< rad.
  Vec3 anchor{0};
  bool anchored = false;
  float probeDistance = 0;
  Rigidbody* groundBody = nullptr;  ///< Valid from the probe to the end of the same step.
  Ref<Collider> groundCollider;
  float lastMotor = 0, lastBrake = 0, lastSteer = 0;
};

}  // namespace bay
