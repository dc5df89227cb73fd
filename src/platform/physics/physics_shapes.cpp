/*
 * Turns collider settings into Bullet shapes, and keeps each rigid body's shape, mass and
 * placement in step with them. BuildShape makes one collider's shape and a volume; RebuildCompound
 * gathers a body's solid shapes, uses those volumes to find the centre of mass and inertia, then
 * calls ApplyMassProps and PlaceBody. Bullet puts a body's origin at its centre of mass while the
 * game uses the object's origin, so poses cross between the two through `b.com`. The hosts own the
 * shapes and Bullet holds raw pointers to them, so a shape must outlive whatever still refers to
 * it.
 */
#include "platform/physics/detail/physics_host.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_data.h"

namespace bay {

// ---- Shapes and bodies ----

Pose PhysicsWorldImpl::ColliderWorldPose(const ColliderHost& h) const {
  const Transform& t = h.collider->GetTransform();
  Quat q = t.Rotation();
  // Mesh vertices are already relative to the object, so only the other kinds are shifted. A
  // centre of (0, 1, 0) at scale 2 lies 2 along the object's own y axis.
  Vec3 offset = h.collider->Kind() == ColliderKind::Mesh ? Vec3(0) : h.collider->Center() * t.LossyScale();
  return {t.Position() + q * offset, q};
}

// Undoes the shift PlaceBody applies: the rotated centre of mass is taken off Bullet's origin to
// get back to the object's.
Pose PhysicsWorldImpl::BodyObjectPose(const BodyHost& b) const {
  const btTransform& t = b.body->getCenterOfMassTransform();
  Quat q = NormalizeQuat(FromBt(t.getRotation()));
  return {FromBt(t.getOrigin()) - q * b.com, q};
}

void PhysicsWorldImpl::BuildShape(ColliderHost& h) {
  ++shapesChanged;
  Collider& c = *h.collider;
  Vec3 s = AbsScale(c.GetTransform());
  // A broken scale would poison the world; the shape keeps its unscaled size instead (the pose check logs it).
  if (!IsFinite(s)) s = Vec3(1);
  h.shapeScale = s;
  std::unique_ptr<btCollisionShape> shape;
  switch (c.Kind()) {
    case ColliderKind::Box: {
      Vec3 half = glm::max(static_cast<BoxCollider&>(c).Size() * s * 0.5f, Vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin may take at most a quarter of the thinnest half extent: 0.02 caps it at 0.005.
      box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
      h.volume = 8 * half.x * half.y * half.z;
      shape = std::move(box);
      break;
    }
    case ColliderKind::Sphere: {
      // A Bullet sphere cannot become an ellipsoid, so the largest axis scale wins: radius 0.5 at
      // scale (1, 2, 3) gives 1.5.
      float r = std::max(static_cast<SphereCollider&>(c).Radius() * std::max({s.x, s.y, s.z}), 1e-4f);
      shape = std::make_unique<btSphereShape>(r);
      h.volume = 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ColliderKind::Capsule: {
      auto& cap = static_cast<CapsuleCollider&>(c);
      int axis = cap.Direction();
      float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      float r = std::max(cap.Radius() * across, 1e-4f);
      // Bullet's capsule height leaves out the round ends. Height 2 with radius 0.5 gives a
      // cylinder of 1; a height below the diameter gives 0, which is a sphere.
      float cylinder = std::max(0.0f, cap.Height() * s[axis] - 2 * r);
      if (axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2)
        shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        shape = std::make_unique<btCapsuleShape>(r, cylinder);
      h.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ColliderKind::Mesh: {
      auto& mc = static_cast<MeshCollider&>(c);
      const MeshData* mesh = mc.Mesh().get();
      // Without vertices a tiny sphere stands in, so the host still has a shape to attach; its
      // zero volume keeps it from pulling the centre of mass.
      if (!mesh || mesh->positions.empty()) {
        shape = std::make_unique<btSphereShape>(1e-4f);
        h.volume = 0;
        break;
      }
      if (mc.Convex() || !mesh->indices.size()) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& p : mesh->positions) hull->addPoint(ToBt(p * s), false);
        hull->recalcLocalAabb();
        hull->setMargin(kHullMargin);
        btVector3 lo, hi;
        hull->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 d = hi - lo;
        // The bounding box stands in for the hull's true volume; it serves only to weigh this
        // collider against the body's others.
        h.volume = d.x() * d.y() * d.z();
        shape = std::move(hull);
      } else {
        h.meshVertices.clear();
        for (const Vec3& p : mesh->positions) h.meshVertices.insert(h.meshVertices.end(), {p.x, p.y, p.z});
        h.meshIndices.assign(mesh->indices.begin(), mesh->indices.end());
        // An index outside the vertex list would make Bullet read past the array, so it is pointed
        // at vertex 0.
        for (int& i : h.meshIndices)
          if (i < 0 || i >= static_cast<int>(mesh->positions.size())) i = 0;
        // Bullet keeps these pointers rather than copying the data, so the host's vectors must
        // stay alive and unchanged while the shape is in use.
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(h.meshIndices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(h.meshIndices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(mesh->positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(h.meshVertices.data());
        part.m_vertexStride = 3 * sizeof(btScalar);
        h.meshArray = std::make_unique<btTriangleIndexVertexArray>();
        h.meshArray->addIndexedMesh(part, PHY_INTEGER);
        auto tri = std::make_unique<btBvhTriangleMeshShape>(h.meshArray.get(), true);
        tri->setLocalScaling(ToBt(s));
        tri->setMargin(kMeshMargin);
        h.triangleInfo = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(tri.get(), h.triangleInfo.get());
        h.volume = 0;
        shape = std::move(tri);
      }
      break;
    }
  }
  // ColliderOfShape reads this pointer to get from a shape in a contact back to its collider.
  shape->setUserPointer(&h);
  // This frees any shape the host still holds. If a compound may still point at it, the caller
  // must move it out first, as SyncCollider does.
  h.shape = std::move(shape);
  h.shapeDirty = false;
}

void PhysicsWorldImpl::RebuildCompound(BodyHost& b) {
  ++shapesChanged;
  Rigidbody& rb = *b.rb;
  const Transform& t = rb.GetTransform();
  Pose bodyPose{t.Position(), t.Rotation()};
  auto fresh = std::make_unique<btCompoundShape>(b.solids.size() > kCompoundTreeChildren);
  float volume = 0;
  Vec3 weighted(0);
  for (ColliderHost* h : b.solids) {
    h->localToBody = Relative(bodyPose, ColliderWorldPose(*h));
    volume += h->volume;
    weighted += h->localToBody.position * h->volume;
  }
  // Volumes 1 at x = 0 and 3 at x = 4 put the centre at 12 / 4 = 3. With no volume at all it falls
  // to the object's origin.
  b.com = rb.customCenterOfMass ? rb.centerOfMass : volume > 0 ? weighted / volume : Vec3(0);
  for (size_t i = 0; i < b.solids.size(); ++i) {
    ColliderHost* h = b.solids[i];
    fresh->addChildShape(ToBt(h->localToBody.position - b.com, h->localToBody.rotation), h->shape.get());
    // ColliderOf looks children up by this position, so compound and `solids` must keep the same
    // order.
    h->childIndex = static_cast<int>(i);
  }
  if (rb.customInertia) {
    b.inertia = rb.inertia;
  } else {
    Vec3 inertia(0);
    float mass = std::max(rb.mass, kMinMass);
    for (ColliderHost* h : b.solids) {
      // Mass 10 over volumes 1 and 3 splits into 2.5 and 7.5; if no collider has volume, all get
      // equal shares.
      float share = volume > 0 ? mass * h->volume / volume : mass / static_cast<float>(b.solids.size());
      btVector3 local;
      h->shape->calculateLocalInertia(share, local);
      Mat3 r = glm::mat3_cast(h->localToBody.rotation);
      // Turns the shape's own moments into the body's axes. Only the diagonal is used below, since
      // Bullet takes three moments and no cross terms.
      Mat3 world = r * Mat3(Vec3(local.x(), 0, 0), Vec3(0, local.y(), 0), Vec3(0, 0, local.z())) * glm::transpose(r);
      Vec3 d = h->localToBody.position - b.com;
      // Parallel axis theorem: a share of 2 lying 3 away along z adds 18 about x and y, and
      // nothing about z.
      inertia += Vec3(world[0][0], world[1][1], world[2][2]) +
                 share * Vec3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
    }
    if (b.solids.empty()) inertia = Vec3(mass * 0.1f);
    // The floor keeps the reciprocals taken in ApplyMassProps finite.
    b.inertia = glm::max(inertia, Vec3(1e-6f));
  }
  // A lone shape at the centre of mass needs no compound around it, which saves a level in every collision test.
  bool direct = b.solids.size() == 1 && &b.solids[0]->collider->Owner() == &rb.Owner() &&
                SqrLength(b.solids[0]->localToBody.position - b.com) < 1e-12f &&
                std::abs(b.solids[0]->localToBody.rotation.w) > 1.0f - 1e-7f;
  // The body must leave the old compound before the next line frees it. The new one is kept even
  // when unused for collision, because ColliderOf reads it.
  b.body->setCollisionShape(direct ? b.solids[0]->shape.get() : static_cast<btCollisionShape*>(fresh.get()));
  b.compound = std::move(fresh);
  if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle()) {
    proxy->m_collisionFilterMask = b.solids.empty() ? 0 : rb.kinematic ? kMaskKinematic : kMaskBody;
    // Cached pairs may hold collision data made for the old shape; dropping it makes Bullet set it
    // up afresh.
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
  }
  b.compoundDirty = false;
  ApplyMassProps(b);
  // The centre of mass may have shifted, so Bullet's origin is set again to leave the object where
  // its transform says.
  PlaceBody(b, bodyPose, true);
  if (rb.detection == CollisionDetection::Continuous && !b.solids.empty()) {
    btVector3 lo, hi;
    b.body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = 0.5f * (hi - lo);
    float smallest = std::min({half.x(), half.y(), half.z()});
    // A thinnest half extent of 0.1 starts swept tests once a step moves the body more than 0.05,
    // using a sphere of radius 0.08. A threshold of 0 turns them off.
    b.body->setCcdMotionThreshold(smallest * 0.5f);
    b.body->setCcdSweptSphereRadius(smallest * 0.8f);
  } else {
    b.body->setCcdMotionThreshold(0);
  }
}

void PhysicsWorldImpl::ApplyMassProps(BodyHost& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  if (rb.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setMassProps(std::max(rb.mass, kMinMass), ToBt(b.inertia));
    // Locks act on the body's own axes: a zero inverse moment there lets no torque or contact turn it that way.
    btVector3 inv(rb.locks & kLockRotationX ? 0 : 1 / b.inertia.x, rb.locks & kLockRotationY ? 0 : 1 / b.inertia.y,
                  rb.locks & kLockRotationZ ? 0 : 1 / b.inertia.z);
    // Has to follow setMassProps, which writes the inverse moments itself and would undo the
    // locks.
    body.setInvInertiaDiagLocal(inv);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  }
  body.setLinearFactor(btVector3(rb.locks & kLockPositionX ? 0 : 1, rb.locks & kLockPositionY ? 0 : 1,
                                 rb.locks & kLockPositionZ ? 0 : 1));
  body.updateInertiaTensor();
  b.massDirty = false;
}

void PhysicsWorldImpl::ApplyBodyFlags(BodyHost& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  bool wasKinematic = body.isKinematicObject();
  if (wasKinematic != rb.kinematic) {
    // Bullet files a body by its flags and filter mask when it is added, so a switch of kind takes
    // it out and adds it again.
    world->removeRigidBody(&body);
    if (rb.kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(DISABLE_DEACTIVATION);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      // Forced, because a plain state change does not override DISABLE_DEACTIVATION.
      body.forceActivationState(ACTIVE_TAG);
    }
    ApplyMassProps(b);
    world->addRigidBody(&body, kGroupBody, b.solids.empty() ? 0 : rb.kinematic ? kMaskKinematic : kMaskBody);
  } else {
    ApplyMassProps(b);
  }
  // Comes after the mass is set, since Bullet turns this acceleration into a force using the
  // body's current mass.
  body.setGravity(rb.useGravity && !rb.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
  body.activate(true);
}

void PhysicsWorldImpl::PlaceBody(BodyHost& b, const Pose& objectPose, bool teleportKinematic) {
  btTransform t = ToBt(objectPose.position + objectPose.rotation * b.com, objectPose.rotation);
  btRigidBody& body = *b.body;
  if (body.isKinematicObject() && !teleportKinematic) {
    // The interpolation transform stays behind, so Bullet can derive a kinematic velocity from the
    // difference; the other branch moves both, and the jump gives no speed.
    body.setWorldTransform(t);
  } else {
    body.setCenterOfMassTransform(t);
    body.setInterpolationWorldTransform(t);
  }
  // A body not yet added to the world has no broadphase handle, and so no box to update.
  if (body.getBroadphaseHandle()) world->updateSingleAabb(&body);
  if (!body.isKinematicObject()) body.activate(true);
}

}  // namespace bay
