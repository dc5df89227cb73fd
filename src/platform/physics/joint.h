#pragma once
/// `Joint` ties its object's body to another body (or to the world when none is given). Hinge, ragdoll
/// (cone and twist) and fixed joints are the kinds the game uses. A joint whose break force is exceeded breaks:
/// it is removed and its component destroyed.

#include "platform/core/component.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bay {

struct JointHost;

enum class JointKind { Hinge, Character, Fixed };

class Joint : public Component {
 public:
  explicit Joint(JointKind kind) : kind(kind) {}
  Joint(const Joint& other) = default;
  ~Joint() override;

  JointKind Kind() const { return kind; }
  Ref<Rigidbody> connectedBody;           ///< None ties the body to the world.
  Vec3 anchor{0};                         ///< In the object's local space (m).
  Vec3 axis{1, 0, 0};                     ///< Hinge or twist axis, local.
  float breakForce = Physics::kInfinity;  ///< N.
  bool enableCollision = false;           ///< Whether the two bodies collide with each other.

  bool IsBroken() const { return broken; }
  /// Host side.
  void MarkBroken() { broken = true; }

  void OnEnable();
  void OnDisable();
  void OnDestroy();

  detail::HostSlot<JointHost> host;  ///< Host side only.

 protected:
  /// Recreates the joint with the current settings at the next step.
  void Refresh();

 private:
  JointKind kind;
  bool broken = false;
};

struct JointLimits {
  float min = 0;  ///< Degrees.
  float max = 0;
};
struct JointMotor {
  float targetVelocity = 0;  ///< Degrees per second.
  float force = 0;           ///< Maximum torque (N·m).
};
struct JointSpring {
  float spring = 0;  ///< N·m per radian.
  float damper = 0;
  float targetPosition = 0;  ///< Degrees.
};

class HingeJoint : public Joint {
 public:
  HingeJoint() : Joint(JointKind::Hinge) {}
  bool useLimits = false;
  JointLimits limits;
  bool useMotor = false;
  JointMotor motor;
  bool useSpring = false;
  JointSpring spring;
  /// Angle about the axis from the pose at creation (degrees).
  float Angle() const;
  /// Pushes edited limits, motor and spring to the running joint.
  void Apply();
};

/// A ragdoll joint: twist about `axis` between the twist limits (the body's turn about the axis relative to the
/// connected body, from the pose at creation), swing about the two other axes within a cone.
class CharacterJoint : public Joint {
 public:
  CharacterJoint() : Joint(JointKind::Character) {}
  Vec3 swingAxis{0, 1, 0};    ///< Local.
  float lowTwistLimit = -20;  ///< Degrees.
  float highTwistLimit = 70;
  float swing1Limit = 40;  ///< About `swingAxis`.
  float swing2Limit = 40;
  void Apply() { Refresh(); }
};

class FixedJoint : public Joint {
 public:
  FixedJoint() : Joint(JointKind::Fixed) {}
};

}  // namespace bay
