#pragma once
/// `Rigidbody` makes its object (and the colliders on it and its children) a simulated body. It follows transform
/// writes at once, keeping its velocity, and writes its simulated pose back to the transform after every step.
/// Forces are queued and applied in the next step.

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/physics/physics.h"

namespace bay {

struct BodyHost;
class PhysicsWorld;

/// Freezes motion: position bits act on world axes, rotation bits on the body's own axes.
enum RigidbodyLock : uint32_t {
  kLockNone = 0,
  kLockPositionX = 1u << 0,
  kLockPositionY = 1u << 1,
  kLockPositionZ = 1u << 2,
  kLockRotationX = 1u << 3,
  kLockRotationY = 1u << 4,
  kLockRotationZ = 1u << 5,
  kLockPosition = kLockPositionX | kLockPositionY | kLockPositionZ,
  kLockRotation = kLockRotationX | kLockRotationY | kLockRotationZ,
};

enum class CollisionDetection { Discrete, Continuous };

class Rigidbody : public Component, public RootMotionReceiver {
 public:
  static constexpr float kDefaultMaxAngularVelocity = 7.0f;

  Rigidbody() = default;
  explicit Rigidbody(float mass) : mass(mass) {}
  Rigidbody(const Rigidbody& other) = default;
  ~Rigidbody() override;

  float Mass() const { return mass; }
  /// Mass (kg), default 1; changing it keeps the pose. Clamped to at least 1e-4 kg.
  void SetMass(float kg);
  /// Linear drag: speed falls by about drag × speed per second (1/s), default 0.
  float Drag() const { return drag; }
  void SetDrag(float perSecond);
  void SetAngularDrag(float perSecond);  ///< Default 0.05 (1/s).
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool on);  ///< Default on; the last value set before a step counts.
  bool IsKinematic() const { return kinematic; }
  /// Default off. A kinematic body follows its transform (and `MovePosition`) and is not pushed.
  void SetKinematic(bool on);
  bool Interpolate() const { return interpolate; }
  /// Default off: whether renderers should draw `InterpolatedPose` rather than the transform.
  void SetInterpolate(bool on) { interpolate = on; }
  uint32_t Locks() const { return locks; }
  void SetLocks(uint32_t lockBits);  ///< `RigidbodyLock` bits, default none.
  CollisionDetection Detection() const { return detection; }
  /// Default discrete; continuous sweeps fast bodies so they do not pass through thin walls.
  void SetDetection(CollisionDetection mode);
  float MaxAngularVelocity() const { return maxAngularVelocity; }
  /// Angular speed cap (rad/s), default 7.
  void SetMaxAngularVelocity(float radPerSecond) { maxAngularVelocity = radPerSecond; }

  /// Local centre of mass; by default the volume-weighted centre of the colliders.
  Vec3 CenterOfMass() const;
  void SetCenterOfMass(const Vec3& local);
  Vec3 WorldCenterOfMass() const;
  /// Principal moments in the body's own axes (kg·m²); by default computed from the colliders.
  Vec3 InertiaTensor() const;
  void SetInertiaTensor(const Vec3& diagonal);
  void ResetInertiaTensor();

  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;  ///< World space (rad/s).
  void SetAngularVelocity(const Vec3& w);
  Vec3 PointVelocity(const Vec3& worldPoint) const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  /// Kinematic bodies sweep to the target in the next step, pushing what they meet; dynamic ones are placed there.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);
  /// Places the body at once; its velocity survives unless `resetVelocity`.
  void Teleport(const Vec3& p, const Quat& q, bool resetVelocity);
  Vec3 Position() const;
  Quat Rotation() const;

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  /// The pose between the last two steps, `alpha` 0 at the previous and 1 at the latest; renderers use it when
  /// `Interpolate()` is set. Before the first step it is the transform's pose.
  Pose InterpolatedPose(float alpha) const;
  Pose PreviousPose() const { return previousPose; }
  Pose CurrentPose() const { return currentPose; }

  /// Root motion drives the body through its velocity, so it still collides; with gravity on, the fall is kept.
  void ReceiveRootMotion(Animator& animator, const Vec3& deltaPosition, const Quat& deltaRotation,
                         float deltaTime) override;

  void OnEnable();
  void OnDisable();
  void OnDestroy();

  detail::HostSlot<BodyHost> host;  ///< Host side only.

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  bool Refuse(const char* what, const Vec3& v) const;

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool kinematic = false;
  bool interpolate = false;
  uint32_t locks = kLockNone;
  CollisionDetection detection = CollisionDetection::Discrete;
  float maxAngularVelocity = kDefaultMaxAngularVelocity;
  bool customCenterOfMass = false;
  Vec3 centerOfMass{0};
  bool customInertia = false;
  Vec3 inertia{1};
  // Kept while the body is out of the world, so velocities given to an inactive body survive activation.
  Vec3 velocity{0};
  Vec3 angularVelocity{0};
  Pose previousPose, currentPose;
};

}  // namespace bay
