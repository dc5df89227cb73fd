#include "platform/physics/detail/physics_host.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace bay {

// ---- Step ----

bool PhysicsWorldImpl::SyncCollider(ColliderHost& h, bool moved,
                                    std::vector<std::unique_ptr<btCollisionShape>>& graveyard) {
  bool bodyChanged = false;
  const Transform& t = h.collider->GetTransform();
  const uint32_t placedVersion = h.version;
  if (moved) {
    uint32_t version = t.Version();
    moved = version != h.version;
    h.version = version;
  }
  if (moved) {
    if (SqrLength(AbsScale(t) - h.shapeScale) > 1e-10f) h.shapeDirty = true;
    // The body that carries a collider is the nearest one above it. Its own parent changing can change that, and so
    // can an object further up being put under a body: a pooled driver seated in a car brings its sensors along,
    // which must then ride with the car rather than stay where they were when it was seated.
    if (t.Parent() != h.parent || !h.body) {
      h.parent = t.Parent();
      if (BodyHost* owner = FindBodyFor(*h.collider, nullptr); owner != h.body) {
        if (h.body) bodyChanged = true;
        Detach(h);
        Attach(h, owner);
        if (owner) owner->compoundDirty = true, bodyChanged = true;
      }
    }
  }
  const bool reshaped = h.shapeDirty;
  if (h.shapeDirty) {
    // The old shape stays alive until the compounds that hold it are rebuilt.
    graveyard.push_back(std::move(h.shape));
    BuildShape(h);
    if (h.object) {
      h.object->setCollisionShape(h.shape.get());
      if (btBroadphaseProxy* proxy = h.object->getBroadphaseHandle())
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
      moved = true;
    } else if (h.body) {
      h.body->compoundDirty = true;
      bodyChanged = true;
    }
  }
  if (!moved) return bodyChanged;
  if (h.object && h.body && !bodyChanged && !reshaped && IsQueryOnly(h)) {
    // A hit box that a bone carries, on a layer that meets nothing, moves with every pose the animator writes; it is
    // placed when a query may find it (see `RefreshQueryBoxes`), which then sees that it has not been.
    h.version = placedVersion;
    queryBoxesStale = true;
    return bodyChanged;
  }
  if (h.object) {
    Pose p = ColliderWorldPose(h);
    if (!IsFinite(p.position) || !IsFinite(p.rotation)) {
      Log::Error("physics: collider on '{}' has a non-finite pose; it stays where it was", h.collider->Owner().Path());
      return bodyChanged;
    }
    h.object->setWorldTransform(ToBt(p.position, p.rotation));
    world->updateSingleAabb(h.object.get());
  } else if (h.body && &h.collider->Owner() != &h.body->rb->Owner()) {
    const Transform& bt = h.body->rb->GetTransform();
    Pose rel = Relative({bt.Position(), bt.Rotation()}, ColliderWorldPose(h));
    if (!Near(rel, h.localToBody)) h.body->compoundDirty = true, bodyChanged = true;
  }
  return bodyChanged;
}

void PhysicsWorldImpl::Sync() {
  if (!structureDirty && moved.empty() && dirtyShapes.empty()) return;
  std::vector<std::unique_ptr<btCollisionShape>> graveyard;
  // A body that code moved has had its watch queued; bodies whose colliders or make-up changed are found by a walk
  // of them all, as are those of a world whose structure changed.
  bool checkAll = structureDirty;
  movedBodies.clear();
  std::vector<TransformWatch*> queue;
  queue.swap(moved);
  for (TransformWatch* w : queue) w->queued = false;
  Transform::ForgetMarks();
  std::vector<ColliderHost*> list;
  for (size_t i = 0; i < queue.size(); ++i) {
    TransformWatch* w = queue[i];
    if (w->body) movedBodies.push_back(w->body);
    // Re-attaching may drop this watch's list entries; walk a copy.
    list.assign(w->colliders.begin(), w->colliders.end());
    for (ColliderHost* h : list) checkAll |= SyncCollider(*h, true, graveyard);
  }
  std::vector<ColliderHost*> reshaped;
  reshaped.swap(dirtyShapes);
  for (ColliderHost* h : reshaped)
    if (h->shapeDirty) checkAll |= SyncCollider(*h, false, graveyard);
  if (!checkAll && movedBodies.empty()) {
    structureDirty = false;
    return;
  }
  if (checkAll) {
    movedBodies = bodies;
  } else {
    // In the order of the world's list, as a walk of them all would take them.
    std::sort(movedBodies.begin(), movedBodies.end(), [](const BodyHost* x, const BodyHost* y) {
      return x->depth != y->depth ? x->depth < y->depth : x->serial < y->serial;
    });
  }
  for (BodyHost* b : movedBodies) SyncBody(*b);
  for (JointHost* j : joints)
    if (!j->constraint) CreateConstraint(*j);
  structureDirty = false;
}

void PhysicsWorldImpl::SyncBody(BodyHost& body) {
  BodyHost* b = &body;
  Transform& t = b->rb->GetTransform();
  bool moved = t.ConsumeExternalMove();
  if (moved && (!IsFinite(t.Position()) || !IsFinite(t.Rotation()))) {
    Log::Error("physics: body '{}' was given a non-finite pose; it stays where it was", b->rb->Owner().Path());
    Pose keep = BodyObjectPose(*b);
    t.SetPoseFromSimulation(keep.position, keep.rotation);
    t.ConsumeExternalMove();
    return;
  }
  if (b->compoundDirty) {
    RebuildCompound(*b);
  } else if (moved) {
    PlaceBody(*b, {t.Position(), t.Rotation()}, true);
  }
  if (b->massDirty) ApplyMassProps(*b);
  // The drawn poses stay as they are: the step that follows takes the body on from where it was last drawn, so a
  // body that code moves every step is drawn as smoothly as one the simulation moves (`Teleport` jumps).
  if (moved) b->movedFromOutside = true;
}

void PhysicsWorldImpl::ApplyQueued(BodyHost& b, float dt) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  if (rb.kinematic) {
    if (b.hasMovePosition || b.hasMoveRotation) {
      // Only the target is set: Bullet derives the kinematic velocity from the move, so what it meets is pushed.
      Pose p = BodyObjectPose(b);
      if (b.hasMovePosition) p.position = b.movePosition;
      if (b.hasMoveRotation) p.rotation = b.moveRotation;
      body.setWorldTransform(ToBt(p.position + p.rotation * b.com, p.rotation));
    }
  } else {
    if (b.hasMovePosition || b.hasMoveRotation) {
      Pose p = BodyObjectPose(b);
      if (b.hasMovePosition) p.position = b.movePosition;
      if (b.hasMoveRotation) p.rotation = b.moveRotation;
      PlaceBody(b, p, true);
    }
    bool queued = b.force != Vec3(0) || b.torque != Vec3(0) || b.deltaV != Vec3(0) || b.deltaW != Vec3(0);
    if (queued) {
      body.activate(true);
      Vec3 factor = FromBt(body.getLinearFactor());
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(b.deltaV * factor));
      Quat q = FromBt(body.getOrientation());
      Vec3 local = Inverse(q) * b.deltaW;
      if (rb.locks & kLockRotationX) local.x = 0;
      if (rb.locks & kLockRotationY) local.y = 0;
      if (rb.locks & kLockRotationZ) local.z = 0;
      // The cap holds before the solver too: a body spun far past it for one step drives its corners through
      // whatever it rests on, and the contacts throw it hundreds of metres before the cap after the step applies.
      btVector3 w = body.getAngularVelocity() + ToBt(q * local);
      const float cap = rb.maxAngularVelocity;
      if (w.length2() > cap * cap) w *= cap / w.length();
      body.setAngularVelocity(w);
      body.applyCentralForce(ToBt(b.force));
      body.applyTorque(ToBt(b.torque));
    }
    if (b.dampingDt != dt || b.dampingDrag != rb.drag || b.dampingAngular != rb.angularDrag) {
      // Drag is a rate per second (speed falls by about drag × speed × dt); Bullet scales by (1 - d)^dt.
      auto toBullet = [dt](float drag) {
        return drag <= 0 ? 0.0f : Clamp01(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt));
      };
      body.setDamping(toBullet(rb.drag), toBullet(rb.angularDrag));
      b.dampingDt = dt, b.dampingDrag = rb.drag, b.dampingAngular = rb.angularDrag;
    }
  }
  b.force = b.torque = b.deltaV = b.deltaW = Vec3(0);
  b.preVelocity = FromBt(body.getLinearVelocity());
  b.preAngular = FromBt(body.getAngularVelocity());
  b.preCom = FromBt(body.getCenterOfMassPosition());
}

void PhysicsWorldImpl::Step(float dt) {
  if (!(dt > 0)) return;
  Sync();
  lastStep = dt;
  StepWheels(dt);
  for (BodyHost* b : bodies) ApplyQueued(*b, dt);
  StepSimulation(dt);
  for (BodyHost* b : bodies) {
    btRigidBody& body = *b->body;
    if (!body.isActive() || body.isKinematicObject()) continue;
    btVector3 w = body.getAngularVelocity();
    float cap = b->rb->maxAngularVelocity;
    if (w.length2() > cap * cap) body.setAngularVelocity(w * (cap / w.length()));
  }
  WriteBack();
  // What the wheels report between steps (grounded, compression, pose) is read by the controllers' anti-roll and
  // grounded checks and by the drawn wheels: it must be where the step left the body, not where it began. Built on
  // the pose a step old, the anti-roll torque lags the roll it answers and pumps it up, rocking a car from side to
  // side on two wheels.
  ProbeWheels();
  for (JointHost* j : joints)
    if (j->constraint && !j->constraint->isEnabled()) {
      DestroyConstraint(*j);
      j->joint->MarkBroken();
      SceneObject::Destroy(*j->joint);
    }
  CollectContacts();
  CollectTriggers();
}

void PhysicsWorldImpl::WriteBack() {
  for (BodyHost* b : bodies) {
    Rigidbody& rb = *b->rb;
    Transform& t = rb.GetTransform();
    btRigidBody& body = *b->body;
    bool moved = b->hasMovePosition || b->hasMoveRotation;
    b->hasMovePosition = b->hasMoveRotation = false;
    const bool fromOutside = b->movedFromOutside;
    b->movedFromOutside = false;
    if ((body.isKinematicObject() && !moved) || (!body.isActive() && t.Version() == b->writtenVersion)) {
      rb.previousPose = rb.currentPose;
      if (fromOutside) rb.currentPose = {t.Position(), t.Rotation()};
      continue;
    }
    Pose p = BodyObjectPose(*b);
    if (!IsFinite(p.position) || !IsFinite(p.rotation) || !std::isfinite(body.getLinearVelocity().length2())) {
      Log::Error("physics: body '{}' left the finite range; it is put back and stopped", rb.Owner().Path());
      PlaceBody(*b, rb.currentPose, true);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    rb.previousPose = rb.currentPose;
    rb.currentPose = p;
    t.SetPoseFromSimulation(p.position, p.rotation);
    b->writtenVersion = t.Version();
  }
}

// ---- Wheels ----

// Casts every wheel's ray again without driving it. The probe before each step stays: code may move a body, a wheel
// or what it stands on between steps. A body at rest has not moved since its last probe.
void PhysicsWorldImpl::ProbeWheels() {
  for (BodyHost* b : bodies) {
    if (b->wheels.empty() || !b->body->isActive()) continue;
    GatherWheelGround(*b);
    for (WheelCollider* w : b->wheels)
      if (w->IsActiveAndEnabled()) w->Probe(*b);
  }
}

void PhysicsWorldImpl::StepWheels(float dt) {
  for (BodyHost* b : bodies) {
    if (b->wheels.empty()) continue;
    // One list for all of the body's wheels: the box round their rays holds all that any of them can hit. It is
    // searched for once in a few steps (see `GatherWheelGround`).
    GatherWheelGround(*b);
    int grounded = 0;
    for (WheelCollider* w : b->wheels)
      if (w->IsActiveAndEnabled() && w->Probe(*b)) ++grounded;
    for (WheelCollider* w : b->wheels)
      if (w->IsActiveAndEnabled()) w->Simulate(*b, dt, grounded);
  }
}

}  // namespace bay
