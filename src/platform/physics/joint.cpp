/*
 * Keeps joint components in step with the Bullet world. Enabling a joint only makes a `JointHost`
 * and marks the structure dirty; `CreateConstraint` later turns the host into a Bullet constraint.
 * `Refresh` drops the constraint but keeps the host, and with it the joint frames, so a rebuilt
 * joint still measures from its first pose. Disabling, destroying or destructing a joint removes
 * constraint and host together.
 */
#include "platform/physics/joint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "platform/physics/detail/physics_host.h"

namespace bay {
namespace {

// Joint softness settings for the ragdoll cone: firm limits, Bullet's usual bias and relaxation.
constexpr float kConeSoftness = 1.0f;
constexpr float kConeBias = 0.3f;
constexpr float kConeRelaxation = 1.0f;

/// A frame whose first axis is `axis` and second lies as close to `second` as it can.
btMatrix3x3 Basis(const Vec3& axis, const Vec3& second) {
  Vec3 x = Normalize(axis);
  if (x == Vec3(0)) x = kVec3Right;
  Vec3 y = Normalize(ProjectOnPlane(second, x));
  // Reached when `second` is parallel to the axis. Up serves unless the axis is itself nearly
  // vertical: axis (0, 1, 0) takes forward.
  if (y == Vec3(0)) y = Normalize(ProjectOnPlane(std::abs(x.y) < 0.9f ? kVec3Up : kVec3Forward, x));
  Vec3 z = Cross(x, y);
  // Bullet's constructor takes rows, so x, y and z end up as the columns.
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

btTransform ObjectFrame(const Rigidbody& rb) {
  const Transform& t = rb.GetTransform();
  return ToBt(t.Position(), t.Rotation());
}

// Bullet places a body at its centre of mass, so object-space frames must be shifted: with `com`
// (0, 1, 0), a point at height 1.5 becomes 0.5.
btTransform ComOffset(const BodyHost& b) { return btTransform(btQuaternion::getIdentity(), ToBt(-b.com)); }

}  // namespace

Joint::~Joint() {
  if (host.ptr && PhysicsWorld::Current()) PhysicsWorld::Current()->Impl().RemoveJoint(*this);
}

void Joint::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Impl().AddJoint(*this);
}

void Joint::OnDisable() {
  if (host.ptr && PhysicsWorld::Current()) PhysicsWorld::Current()->Impl().RemoveJoint(*this);
}

void Joint::OnDestroy() { OnDisable(); }

// `hasFrames` stays set, so edits to `anchor` or `axis` do not reach a host whose frames are
// already taken.
void Joint::Refresh() {
  if (!host.ptr || !PhysicsWorld::Current()) return;
  PhysicsWorldImpl& w = PhysicsWorld::Current()->Impl();
  w.DestroyConstraint(*host.ptr);
  w.structureDirty = true;
}

float HingeJoint::Angle() const {
  if (!host.ptr || !host.ptr->constraint) return 0;
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(host.ptr->constraint.get());
  // Recomputes the angles from the bodies' present transforms; otherwise the value would date from
  // the last solve.
  c->calculateTransforms();
  return c->getAngle(0) * kRad2Deg;
}

void HingeJoint::Apply() { Refresh(); }

void PhysicsWorldImpl::AddJoint(Joint& j) {
  if (j.host.ptr) return;
  auto* h = new JointHost;
  h->joint = &j;
  j.host.ptr = h;
  joints.push_back(h);
  structureDirty = true;
}

void PhysicsWorldImpl::RemoveJoint(Joint& j) {
  JointHost* h = j.host.ptr;
  if (!h) return;
  // The constraint goes first, and the slot is cleared before the delete, so a repeated call
  // returns at once.
  DestroyConstraint(*h);
  joints.erase(std::remove(joints.begin(), joints.end(), h), joints.end());
  j.host.ptr = nullptr;
  delete h;
}

void PhysicsWorldImpl::DestroyConstraint(JointHost& h) {
  if (!h.constraint) return;
  // Bullet's world holds a raw pointer, so it must let go before the constraint is freed.
  world->removeConstraint(h.constraint.get());
  h.constraint.reset();
  h.a = h.b = nullptr;
}

void PhysicsWorldImpl::CreateConstraint(JointHost& h) {
  Joint& j = *h.joint;
  if (j.IsBroken()) return;
  Rigidbody* rbA = j.Get<Rigidbody>();
  Rigidbody* rbB = j.connectedBody.Get();
  // A connected body without a host must stop here, or `b` would be null and the joint would be
  // tied to the world instead.
  if (!rbA || !rbA->host.ptr || (rbB && !rbB->host.ptr) || rbA == rbB) return;
  BodyHost* a = rbA->host.ptr;
  BodyHost* b = rbB ? rbB->host.ptr : nullptr;
  if (!h.hasFrames) {
    Vec3 second = kVec3Up;
    if (j.Kind() == JointKind::Character) second = static_cast<CharacterJoint&>(j).swingAxis;
    // `ObjectFrame` carries no scale, so the anchor is scaled here.
    Vec3 anchor = j.anchor * rbA->GetTransform().LossyScale();
    h.frameA = btTransform(Basis(j.axis, second), ToBt(anchor));
    btTransform world = ObjectFrame(*rbA) * h.frameA;
    // Both frames describe the same place at this moment, which makes the current pose the joint's
    // zero.
    h.frameB = rbB ? ObjectFrame(*rbB).inverse() * world : world;
    h.hasFrames = true;
  }
  btTransform fa = ComOffset(*a) * h.frameA;
  btTransform fb = b ? ComOffset(*b) * h.frameB : h.frameB;
  btRigidBody& bodyA = *a->body;
  btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
  std::unique_ptr<btTypedConstraint> c;
  switch (j.Kind()) {
    case JointKind::Hinge: {
      auto& hinge = static_cast<HingeJoint&>(j);
      auto six = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, bodyB, fa, fb);
      six->setLinearLowerLimit(btVector3(0, 0, 0));
      six->setLinearUpperLimit(btVector3(0, 0, 0));
      // Y and Z are locked at zero. Without limits, a lower bound above the upper one tells Bullet
      // to leave X free.
      if (hinge.useLimits)
        six->setAngularLowerLimit(btVector3(hinge.limits.min * kDeg2Rad, 0, 0)),
            six->setAngularUpperLimit(btVector3(hinge.limits.max * kDeg2Rad, 0, 0));
      else
        six->setAngularLowerLimit(btVector3(1, 0, 0)), six->setAngularUpperLimit(btVector3(-1, 0, 0));
      if (hinge.useMotor) {
        // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5, so 3 is the turn
        // about the hinge axis.
        six->enableMotor(3, true);
        six->setTargetVelocity(3, hinge.motor.targetVelocity * kDeg2Rad);
        six->setMaxMotorForce(3, hinge.motor.force);
      }
      if (hinge.useSpring) {
        six->enableSpring(3, true);
        six->setStiffness(3, hinge.spring.spring);
        six->setDamping(3, hinge.spring.damper);
        six->setEquilibriumPoint(3, hinge.spring.targetPosition * kDeg2Rad);
      }
      c = std::move(six);
      break;
    }
    case JointKind::Character: {
      auto& cj = static_cast<CharacterJoint&>(j);
      // Bullet's twist range is symmetric about the frames' rest; turning one frame by the middle of the limits
      // makes it span them.
      float low = std::min(cj.lowTwistLimit, cj.highTwistLimit), high = std::max(cj.lowTwistLimit, cj.highTwistLimit);
      // Limits of -20 and 70 turn the frame by -25 degrees and leave 45 to either side.
      btTransform middle(btQuaternion(btVector3(1, 0, 0), -0.5f * (low + high) * kDeg2Rad));
      auto cone = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, fa * middle, fb);
      // Bullet takes the swing about Z before the one about Y, and Y follows `swingAxis`, so
      // `swing2Limit` comes first.
      cone->setLimit(cj.swing2Limit * kDeg2Rad, cj.swing1Limit * kDeg2Rad, 0.5f * (high - low) * kDeg2Rad,
                     kConeSoftness, kConeBias, kConeRelaxation);
      c = std::move(cone);
      break;
    }
    case JointKind::Fixed:
      c = std::make_unique<btFixedConstraint>(bodyA, bodyB, fa, fb);
      break;
  }
  // Bullet compares impulses, so force is multiplied by the step: 600 N at 0.02 s gives 12 N·s.
  if (std::isfinite(j.breakForce)) c->setBreakingImpulseThreshold(j.breakForce * lastStep);
  world->addConstraint(c.get(), !j.enableCollision);
  bodyA.activate(true);
  if (b) b->body->activate(true);
  h.constraint = std::move(c);
  h.a = a;
  h.b = b;
}

}  // namespace bay
