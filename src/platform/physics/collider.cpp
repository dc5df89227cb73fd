/*
 * Passes a collider's settings to the physics world and answers geometric queries about its shape
 * alone. The host slot is filled while the collider is registered; without it, setters merely
 * store values and bounds are estimated from them. With it, shape setters queue one rebuild,
 * however many edits come before the next sync.
 */
#include "platform/physics/collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/core/log.h"
#include "platform/physics/detail/physics_host.h"
#include "platform/render/mesh_data.h"

namespace bay {

Collider::~Collider() {
  // Covers destruction while still registered, since the host keeps a raw pointer to this
  // collider.
  if (host.ptr) host.ptr->world->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Impl().AddCollider(*this);
}

void Collider::OnDisable() {
  if (host.ptr) host.ptr->world->RemoveCollider(*this);
}

void Collider::OnDestroy() { OnDisable(); }

bool Collider::Refuse(const char* what, float v) const {
  if (std::isfinite(v)) return false;
  Log::Error("physics: refused a non-finite {} on '{}'", what, Owner().Path());
  return true;
}

void Collider::MarkShapeDirty() {
  ColliderHost* h = host.ptr;
  // The flag doubles as a queue marker: a host already dirty is not pushed into `dirtyShapes`
  // again.
  if (!h || h->shapeDirty) return;
  h->shapeDirty = true;
  h->world->dirtyShapes.push_back(h);
}

void Collider::SetTrigger(bool on) {
  // Setting the current value must stop here, or the collider would leave and rejoin the world for
  // nothing.
  if (on == isTrigger) return;
  isTrigger = on;
  if (ColliderHost* h = host.ptr) {
    // A trigger keeps its own object; a solid joins its body's compound: re-register to switch.
    PhysicsWorldImpl* world = h->world;
    world->RemoveCollider(*this);
    world->AddCollider(*this);
  }
}

void Collider::SetMaterial(const PhysicsMaterial& m) {
  material = m;
  // A solid on a body has no collision object of its own, so here its material is only stored.
  if (host.ptr && host.ptr->object) {
    host.ptr->object->setFriction(m.dynamicFriction);
    host.ptr->object->setRestitution(m.bounciness);
  }
}

void Collider::SetCenter(const Vec3& c) {
  // One test covers three components: a NaN or infinity survives the addition, and opposite
  // infinities sum to NaN.
  if (Refuse("centre", c.x + c.y + c.z)) return;
  center = c;
  MarkShapeDirty();
}

Rigidbody* Collider::AttachedRigidbody() const {
  // Once registered, the host's answer is final, null meaning static. Before that the hierarchy is
  // searched instead.
  if (host.ptr) return host.ptr->body ? host.ptr->body->rb : nullptr;
  return GetInParent<Rigidbody>();
}

Bounds Collider::WorldBounds() const {
  ColliderHost* h = host.ptr;
  if (h && h->shapeDirty) h->world->Sync();
  if (!h) {
    // Outside a world (or mid-edit), approximate from the settings.
    const Transform& t = GetTransform();
    // Mesh colliders match none of the cases below and keep this one-unit cube as their estimate.
    Vec3 half(0.5f);
    if (kind == ColliderKind::Box) half = static_cast<const BoxCollider*>(this)->Size() * 0.5f;
    if (kind == ColliderKind::Sphere) half = Vec3(static_cast<const SphereCollider*>(this)->Radius());
    if (kind == ColliderKind::Capsule) {
      auto* c = static_cast<const CapsuleCollider*>(this);
      half = Vec3(c->Radius());
      // The axis number indexes the vector: a default capsule (radius 0.5, height 2, axis 1) gives
      // half sizes 0.5, 1, 0.5.
      half[c->Direction()] = c->Height() * 0.5f;
    }
    half *= glm::abs(t.LossyScale());
    Mat3 r = glm::mat3_cast(t.Rotation());
    // Summing the absolute rotated axes gives the tightest upright box around the turned one: half
    // sizes of 1 turned 45° about y become 1.41, 1, 1.41.
    Vec3 e = glm::abs(r[0]) * half.x + glm::abs(r[1]) * half.y + glm::abs(r[2]) * half.z;
    return {t.TransformPoint(center), e};
  }
  btVector3 lo, hi;
  h->shape->getAabb(ShapeWorld(*h), lo, hi);
  Vec3 a = FromBt(lo), b = FromBt(hi);
  return {(a + b) * 0.5f, (b - a) * 0.5f};
}

Vec3 Collider::ClosestPoint(const Vec3& point) const {
  ColliderHost* h = host.ptr;
  if (!h || !h->shape || !h->shape->isConvex()) return WorldBounds().ClosestPoint(point);
  btGjkEpaSolver2::sResults r;
  auto* convex = static_cast<const btConvexShape*>(h->shape.get());
  btScalar d = btGjkEpaSolver2::SignedDistance(ToBt(point), 0, convex, ShapeWorld(*h), r);
  // A signed distance of zero or less means the point touches or lies inside the shape, so it is
  // its own nearest point.
  if (d <= 0) return point;
  return FromBt(r.witnesses[0]);
}

bool Collider::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit) const {
  ColliderHost* h = host.ptr;
  Vec3 dir = Normalize(direction);
  if (!h || dir == Vec3(0)) return false;
  h->world->Sync();
  // The ray needs a finite end point; infinity times a zero direction component would give NaN.
  if (!std::isfinite(maxDistance)) maxDistance = 1e5f;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  btTransform shapeWorld = ShapeWorld(*h);
  // Bullet's single-object test wants a collision object, which a solid inside a compound lacks,
  // so a temporary one borrows the shape.
  btCollisionObject probe;
  probe.setCollisionShape(h->shape.get());
  probe.setWorldTransform(shapeWorld);
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), &probe, h->shape.get(), shapeWorld, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    *hit = {};
    hit->collider = const_cast<Collider*>(this);
    hit->object = &Owner();
    hit->rigidbody = AttachedRigidbody();
    // On a body this is the body's transform, while `object` stays the collider's own.
    hit->transform = hit->rigidbody ? &hit->rigidbody->GetTransform() : &GetTransform();
    hit->point = FromBt(cb.m_hitPointWorld);
    hit->normal = Normalize(FromBt(cb.m_hitNormalWorld));
    // The fraction runs over the range actually cast: 0.25 of a 20 m ray is 5 m.
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->isTrigger = isTrigger;
  }
  return true;
}

BoxCollider::BoxCollider(const Vec3& size, const Vec3& c) : Collider(ColliderKind::Box), size(size) {
  if (c != Vec3(0)) SetCenter(c);
}
void BoxCollider::SetSize(const Vec3& s) {
  if (Refuse("size", s.x + s.y + s.z)) return;
  size = s;
  MarkShapeDirty();
}

SphereCollider::SphereCollider(float r, const Vec3& c) : Collider(ColliderKind::Sphere), radius(r) {
  if (c != Vec3(0)) SetCenter(c);
}
void SphereCollider::SetRadius(float r) {
  if (Refuse("radius", r)) return;
  radius = r;
  MarkShapeDirty();
}

CapsuleCollider::CapsuleCollider(float r, float h, const Vec3& c, int d)
    : Collider(ColliderKind::Capsule), radius(r), height(h), direction(Clamp(d, 0, 2)) {
  if (c != Vec3(0)) SetCenter(c);
}
void CapsuleCollider::SetRadius(float r) {
  if (Refuse("radius", r)) return;
  radius = r;
  MarkShapeDirty();
}
void CapsuleCollider::SetHeight(float h) {
  if (Refuse("height", h)) return;
  height = h;
  MarkShapeDirty();
}
void CapsuleCollider::SetDirection(int axis) {
  // Clamped because WorldBounds indexes a vector with it: 3 becomes 2 and -1 becomes 0.
  direction = Clamp(axis, 0, 2);
  MarkShapeDirty();
}

MeshCollider::MeshCollider(std::shared_ptr<const MeshData> m, bool convex)
    : Collider(ColliderKind::Mesh), mesh(std::move(m)), convex(convex) {}
void MeshCollider::SetConvex(bool on) {
  // Also changes how ClosestPoint answers after the rebuild: exactly for a hull, by the bounds for
  // a triangle mesh.
  convex = on;
  MarkShapeDirty();
}

}  // namespace bay
