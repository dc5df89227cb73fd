/*
 * Gives a game object's rigid body its settings, velocities, forces and poses, on top of a Bullet
 * body. Everything turns on `host.ptr`: while it is set, calls reach the live body and its world;
 * while it is null, most setters just store the value in this component's fields and getters read
 * those fields or the transform. Enabling asks the current world to add the body, and disabling or
 * destruction asks that same world to remove it. Forces and kinematic-style moves are not applied
 * at once but gathered in the `BodyHost`, whereas velocity setters write to Bullet directly. Most
 * vector inputs pass through `Refuse` first, so a NaN or infinity is logged and dropped before it
 * changes any state.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/log.h"
#include "platform/physics/detail/physics_host.h"

namespace bay {

// Removal goes through the world stored in the host, not `Current()`, since a newer world may have
// become current after this body was added.
Rigidbody::~Rigidbody() {
  if (host.ptr) host.ptr->world->RemoveBody(*this);
}

// With no live world this does nothing, so the host stays unset and the component keeps working on
// its own fields.
void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (host.ptr) host.ptr->world->RemoveBody(*this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

// Returns true when the value must be rejected, so callers write `if (Refuse(...)) return;` before
// touching any state.
bool Rigidbody::Refuse(const char* what, const Vec3& v) const {
  if (IsFinite(v)) return false;
  Log::Error("physics: refused a non-finite {} ({}, {}, {}) on '{}'", what, v.x, v.y, v.z, Owner().Path());
  return true;
}

void Rigidbody::SetMass(float kg) {
  if (!std::isfinite(kg)) {
    Log::Error("physics: refused a non-finite mass on '{}'", Owner().Path());
    return;
  }
  float old = mass;
  // The floor keeps mass above zero, which `AddForce` relies on when it divides an impulse by
  // mass.
  mass = std::max(kg, 1e-4f);
  if (BodyHost* b = host.ptr) {
    // Inertia grows in proportion to mass for an unchanged shape: going from 2 kg to 6 kg triples
    // it. A tensor set by hand is left as it is.
    if (!customInertia && old > 0) b->inertia *= mass / old;
    b->massDirty = true;
    b->world->ApplyMassProps(*b);
  }
}

// A non-finite value keeps the old drag without logging, and a negative one becomes 0.
void Rigidbody::SetDrag(float perSecond) { drag = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : drag; }
void Rigidbody::SetAngularDrag(float perSecond) {
  angularDrag = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : angularDrag;
}

void Rigidbody::SetUseGravity(bool on) {
  if (on == useGravity) return;
  useGravity = on;
  if (BodyHost* b = host.ptr) {
    // Bullet holds gravity per body, so the switch writes either the world's vector or zero. A
    // kinematic body gets zero even when gravity is on.
    b->body->setGravity(on && !kinematic ? ToBt(b->world->gravity) : btVector3(0, 0, 0));
    // A sleeping body would otherwise stay where it rests after gravity is turned on.
    if (on) b->body->activate(true);
  }
}

void Rigidbody::SetKinematic(bool on) {
  if (on == kinematic) return;
  kinematic = on;
  if (BodyHost* b = host.ptr) b->world->ApplyBodyFlags(*b);
}

void Rigidbody::SetLocks(uint32_t lockBits) {
  locks = lockBits;
  if (BodyHost* b = host.ptr) {
    b->world->ApplyMassProps(*b);
    // Feeding the current spin back through its own setter strips any part that lies on a newly
    // locked axis.
    SetAngularVelocity(AngularVelocity());
  }
}

void Rigidbody::SetDetection(CollisionDetection mode) {
  detection = mode;
  // Only marks the compound and the world structure as dirty; nothing is rebuilt in this call.
  if (BodyHost* b = host.ptr) b->compoundDirty = true, b->world->structureDirty = true;
}

Vec3 Rigidbody::CenterOfMass() const { return host.ptr ? host.ptr->com : centerOfMass; }
void Rigidbody::SetCenterOfMass(const Vec3& local) {
  if (Refuse("centre of mass", local)) return;
  customCenterOfMass = true;
  centerOfMass = local;
  // `Sync` runs before the rebuild, here and in `ResetInertiaTensor`.
  if (BodyHost* b = host.ptr) b->world->Sync(), b->world->RebuildCompound(*b);
}
Vec3 Rigidbody::WorldCenterOfMass() const {
  if (BodyHost* b = host.ptr) return FromBt(b->body->getCenterOfMassPosition());
  return GetTransform().TransformPoint(centerOfMass);
}

Vec3 Rigidbody::InertiaTensor() const { return host.ptr ? host.ptr->inertia : inertia; }
void Rigidbody::SetInertiaTensor(const Vec3& diagonal) {
  if (Refuse("inertia tensor", diagonal)) return;
  customInertia = true;
  // Each axis is held at 1e-6 or more, so no component can be zero or negative.
  inertia = glm::max(diagonal, Vec3(1e-6f));
  if (BodyHost* b = host.ptr) b->inertia = inertia, b->world->ApplyMassProps(*b);
}
void Rigidbody::ResetInertiaTensor() {
  customInertia = false;
  if (BodyHost* b = host.ptr) b->world->Sync(), b->world->RebuildCompound(*b);
}

Vec3 Rigidbody::Velocity() const { return host.ptr ? FromBt(host.ptr->body->getLinearVelocity()) : velocity; }
void Rigidbody::SetVelocity(const Vec3& v) {
  if (Refuse("velocity", v)) return;
  velocity = v;
  if (BodyHost* b = host.ptr) {
    // A kinematic body keeps the value in `velocity` only; the Bullet body is not touched.
    if (kinematic) return;
    // The linear factor scales each world axis, so an axis with factor 0 gets no velocity.
    b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
    if (v != Vec3(0)) b->body->activate(true);
  }
}

Vec3 Rigidbody::AngularVelocity() const {
  return host.ptr ? FromBt(host.ptr->body->getAngularVelocity()) : angularVelocity;
}
void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (Refuse("angular velocity", w)) return;
  Quat q = GetTransform().Rotation();
  // Rotation locks apply to the body's own axes, so the world-space spin is turned into local
  // space, has its locked components zeroed, and is turned back before its length is limited to
  // `maxAngularVelocity`.
  Vec3 local = Inverse(q) * w;
  if (locks & kLockRotationX) local.x = 0;
  if (locks & kLockRotationY) local.y = 0;
  if (locks & kLockRotationZ) local.z = 0;
  Vec3 clamped = ClampLength(q * local, maxAngularVelocity);
  angularVelocity = clamped;
  if (BodyHost* b = host.ptr) {
    if (kinematic) return;
    b->body->setAngularVelocity(ToBt(clamped));
    if (clamped != Vec3(0)) b->body->activate(true);
  }
}

Vec3 Rigidbody::PointVelocity(const Vec3& worldPoint) const {
  // Adds the spin's share at that point: spinning at 2 rad/s about Y, a point 1 unit along X from
  // the centre of mass gains -2 along Z.
  return Velocity() + Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

// Each mode ends up in one of two sums: `force`, or `deltaV` for a direct velocity change. Without
// a host, or when kinematic, the push is dropped, not kept for later.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (Refuse("force", force)) return;
  BodyHost* b = host.ptr;
  if (!b || kinematic) return;
  switch (mode) {
    case ForceMode::Force:
      b->force += force;
      break;
    case ForceMode::Acceleration:
      b->force += force * mass;
      break;
    case ForceMode::Impulse:
      b->deltaV += force / mass;
      break;
    case ForceMode::VelocityChange:
      b->deltaV += force;
      break;
  }
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  AddForce(GetTransform().Rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (Refuse("torque", torque)) return;
  BodyHost* b = host.ptr;
  if (!b || kinematic) return;
  switch (mode) {
    case ForceMode::Force:
      b->torque += torque;
      break;
    case ForceMode::Acceleration:
      // An angular acceleration becomes a velocity change using the length of the last step: 10
      // rad/s² with a step of 0.02 s adds 0.2 rad/s.
      b->deltaW += torque * b->world->lastStep;
      break;
    case ForceMode::Impulse:
      // The world-space inverse inertia turns an angular impulse into a change of spin, so the
      // result depends on the body's present orientation.
      b->deltaW += FromBt(b->body->getInvInertiaTensorWorld() * ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      b->deltaW += torque;
      break;
  }
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
  AddTorque(GetTransform().Rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (Refuse("force", force) || Refuse("force position", worldPoint)) return;
  if (!host.ptr || kinematic) return;
  // The lever arm starts at the centre of mass, so a push through that point gives no torque. With
  // mass 2, a `VelocityChange` of 1 along Y applied 3 units out on X gives a torque of 3 about Z,
  // passed on below as an angular impulse of 6.
  Vec3 torque = Cross(worldPoint - WorldCenterOfMass(), force);
  AddForce(force, mode);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Mass-free modes turn the body as the same push would turn a body of this mass.
    AddTorque(torque * mass, mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse);
  } else {
    AddTorque(torque, mode);
  }
}

// With a host the target is only recorded in `movePosition`; without one the transform moves
// immediately.
void Rigidbody::MovePosition(const Vec3& p) {
  if (Refuse("position", p)) return;
  if (BodyHost* b = host.ptr) {
    b->world->Sync();
    b->hasMovePosition = true;
    b->movePosition = p;
  } else {
    GetTransform().SetPosition(p);
  }
}

void Rigidbody::MoveRotation(const Quat& q) {
  if (!IsFinite(q)) {
    Log::Error("physics: refused a non-finite rotation on '{}'", Owner().Path());
    return;
  }
  if (BodyHost* b = host.ptr) {
    b->world->Sync();
    b->hasMoveRotation = true;
    b->moveRotation = NormalizeQuat(q);
  } else {
    GetTransform().SetRotation(q);
  }
}

void Rigidbody::Teleport(const Vec3& p, const Quat& q, bool resetVelocity) {
  if (Refuse("position", p)) return;
  if (!IsFinite(q)) {
    Log::Error("physics: refused a non-finite rotation on '{}'", Owner().Path());
    return;
  }
  // The transform is written first so that the following `Sync` runs with the new pose already in
  // place.
  GetTransform().SetPositionAndRotation(p, q);
  if (BodyHost* b = host.ptr) {
    b->world->Sync();
    // Drops targets left by earlier `MovePosition` or `MoveRotation` calls, which would otherwise
    // still be pending after the jump.
    b->hasMovePosition = b->hasMoveRotation = false;
    if (resetVelocity) {
      b->body->setLinearVelocity(btVector3(0, 0, 0));
      b->body->setAngularVelocity(btVector3(0, 0, 0));
      b->deltaV = b->deltaW = Vec3(0);
    }
  } else if (resetVelocity) {
    velocity = angularVelocity = Vec3(0);
  }
  // Making both poses equal stops `InterpolatedPose` from sweeping the object between its old and
  // new places.
  previousPose = currentPose = {p, NormalizeQuat(q)};
}

Vec3 Rigidbody::Position() const {
  if (BodyHost* b = host.ptr) return b->world->Sync(), b->world->BodyObjectPose(*b).position;
  return GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
  if (BodyHost* b = host.ptr) return b->world->Sync(), b->world->BodyObjectPose(*b).rotation;
  return GetTransform().Rotation();
}

bool Rigidbody::IsSleeping() const { return host.ptr && !kinematic && !host.ptr->body->isActive(); }
void Rigidbody::Sleep() {
  // Velocities are cleared before the state changes, so the body does not wake with its old
  // motion.
  if (BodyHost* b = host.ptr; b && !kinematic) {
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
  }
}
void Rigidbody::WakeUp() {
  if (BodyHost* b = host.ptr; b && !kinematic) b->body->activate(true);
}

void Rigidbody::ReceiveRootMotion(Animator&, const Vec3& deltaPosition, const Quat& deltaRotation, float deltaTime) {
  // Written as `!(deltaTime > 0)` so that NaN is rejected along with zero and negative times,
  // ahead of the division below.
  if (!(deltaTime > 0) || !IsFinite(deltaPosition) || !IsFinite(deltaRotation)) return;
  if (kinematic || !host.ptr) {
    MovePosition(Position() + deltaPosition);
    MoveRotation(Rotation() * deltaRotation);
    return;
  }
  Vec3 v = deltaPosition / deltaTime;
  // Keeps the current vertical speed so that the animation does not cancel falling; the clip's own
  // vertical motion is ignored while gravity is on.
  if (useGravity) v.y = Velocity().y;
  SetVelocity(v);
  // A unit quaternion with |w| near 1 is almost no rotation, and q and -q mean the same turn,
  // hence `std::abs`. Such tiny turns request no move.
  if (std::abs(deltaRotation.w) < 1.0f - 1e-7f) MoveRotation(Rotation() * deltaRotation);
}

// Blends the last two stored poses: alpha 0 gives `previousPose` and 1 gives `currentPose`.
// Without a host the transform is returned unblended.
Pose Rigidbody::InterpolatedPose(float alpha) const {
  if (!host.ptr) return {GetTransform().Position(), GetTransform().Rotation()};
  return {Lerp(previousPose.position, currentPose.position, alpha),
          Slerp(previousPose.rotation, currentPose.rotation, Clamp01(alpha))};
}

}  // namespace bay
