/*
 * Answers ray, sweep, overlap and penetration queries against the current Bullet world, and keeps
 * the layer matrix and gravity. A ray or sweep is laid out by `AimCast`, gathered by a collector
 * that Bullet calls back, reduced to the nearest hit per collider by `Keep`, and sorted by
 * distance. Overlaps run a temporary probe object through Bullet's contact test instead. The
 * queries go through `World()`, which calls `Sync` before the Bullet world is read. Rays and
 * sweeps leave out colliders that already hold their start.
 */
#include "platform/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <tuple>

#include "platform/core/time.h"
#include "platform/physics/detail/physics_host.h"

namespace bay {

bool Bounds::Contains(const Vec3& p) const {
  Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}
Vec3 Bounds::ClosestPoint(const Vec3& p) const { return glm::clamp(p, Min(), Max()); }
// A point inside clamps to itself, so its distance is zero.
float Bounds::SqrDistance(const Vec3& p) const { return SqrLength(ClosestPoint(p) - p); }

// ---- Layer matrix ----

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
  if (ignore) {
    // Both rows are written to keep the matrix symmetric: ignoring 3 and 5 sets bit 5 in row 3 and
    // bit 3 in row 5. `CollisionMaskOf` reads a single row and relies on this.
    ignoreMatrix[a] |= 1u << b;
    ignoreMatrix[b] |= 1u << a;
  } else {
    ignoreMatrix[a] &= ~(1u << b);
    ignoreMatrix[b] &= ~(1u << a);
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return (ignoreMatrix[a] >> b) & 1u;
}

int32_t Physics::CollisionMaskOf(int layer) {
  if (layer < 0 || layer >= kLayerCount) return LayerMask::kAll;
  // A set bit in the matrix means "ignore", so the row is inverted: a layer that ignores only
  // layer 1 gets every bit except bit 1.
  return static_cast<int32_t>(~ignoreMatrix[layer]);
}

void Physics::ResetLayerCollisions() { ignoreMatrix.fill(0); }

// ---- World access ----

namespace {

constexpr float kMaxQueryDistance = 1e4f;  // Farther rays lose too much precision to be useful.
// Lets a start that rests on a surface, or sits a rounding error outside it, count as inside.
constexpr float kInsideTolerance = 1e-4f;

// Null when there is no world, which callers must check. `Sync` runs first so that the query does
// not work on stale state.
PhysicsWorldImpl* World() {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) return nullptr;
  w->Impl().Sync();
  return &w->Impl();
}

bool HitTriggers(TriggerQuery q) {
  return q == TriggerQuery::Collide || (q == TriggerQuery::UseGlobal && Physics::QueriesHitTriggers());
}

// Used to drop colliders the ray begins in. Meshes and other non-convex shapes have no such test
// here and answer false.
bool StartsInside(const ColliderHost& h, const Vec3& point) {
  if (!h.shape->isConvex()) return false;
  // The common shapes answer exactly and cheaply; hulls ask GJK.
  switch (h.shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 local = ShapeWorld(h).invXform(ToBt(point));
      // The half extents with margin are the box's full size; Bullet stores them shrunk by the
      // margin.
      btVector3 half = static_cast<const btBoxShape*>(h.shape.get())->getHalfExtentsWithMargin();
      return std::abs(local.x()) <= half.x() + kInsideTolerance && std::abs(local.y()) <= half.y() + kInsideTolerance &&
             std::abs(local.z()) <= half.z() + kInsideTolerance;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape*>(h.shape.get())->getRadius();
      return (ShapeWorld(h).getOrigin() - ToBt(point)).length() <= r + kInsideTolerance;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* capsule = static_cast<const btCapsuleShape*>(h.shape.get());
      btVector3 local = ShapeWorld(h).invXform(ToBt(point));
      int axis = capsule->getUpAxis();
      float half = capsule->getHalfHeight();
      // Takes away the part of the offset that lies along the capsule's core segment, leaving the
      // vector to its nearest point. With a half height of 0.5, a point 0.8 along the axis keeps
      // 0.3, which is then compared with the radius.
      local[axis] = local[axis] - Clamp(local[axis], -half, half);
      return local.length() <= capsule->getRadius() + kInsideTolerance;
    }
    default:
      break;
  }
  btGjkEpaSolver2::sResults r;
  // A sphere of radius zero stands for the point; the signed distance is negative inside the hull.
  return btGjkEpaSolver2::SignedDistance(ToBt(point), 0, static_cast<const btConvexShape*>(h.shape.get()),
                                         ShapeWorld(h), r) <= kInsideTolerance;
}

bool SweepStartsInside(const ColliderHost& h, const btConvexShape* cast, const btTransform& from) {
  if (!h.shape->isConvex()) return false;
  btGjkEpaSolver2::sResults r;
  bool apart = btGjkEpaSolver2::Distance(cast, from, static_cast<const btConvexShape*>(h.shape.get()), ShapeWorld(h),
                                         btVector3(1, 0, 0), r);
  // `Distance` returns false when it finds no gap between the shapes, so that counts as inside, as
  // does a gap within the tolerance.
  return !apart || r.distance <= kInsideTolerance;
}

RaycastHit MakeHit(ColliderHost& h, const Vec3& point, const Vec3& normal, float distance, int triangle) {
  RaycastHit hit;
  hit.collider = h.collider;
  hit.object = &h.collider->Owner();
  hit.rigidbody = h.body ? h.body->rb : nullptr;
  // A collider that belongs to a body reports the body's transform, not its own.
  hit.transform = hit.rigidbody ? &hit.rigidbody->GetTransform() : &h.collider->GetTransform();
  hit.point = point;
  hit.normal = Normalize(normal);
  hit.distance = distance;
  hit.triangleIndex = triangle;
  hit.isTrigger = h.collider->IsTrigger();
  return hit;
}

// Bullet passes the child index of a compound shape in `m_triangleIndex`. For other objects the
// same field can be a mesh triangle, so it is read as a child only for bodies.
int ChildIndexOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
  return o->getUserIndex() == kHostBody && info ? info->m_triangleIndex : -1;
}

/// Keeps the nearest hit per collider; `single` narrows the search as it goes.
void Keep(std::vector<RaycastHit>& hits, const RaycastHit& hit) {
  for (RaycastHit& h : hits)
    if (h.collider == hit.collider) {
      // One mesh can report several triangles, in no fixed order, so a later hit replaces the
      // stored one only when it is nearer.
      if (hit.distance < h.distance) h = hit;
      return;
    }
  hits.push_back(hit);
}

/// A ray against a lone box or sphere, exactly: the distance and normal of the entry, or false when it misses or
/// starts inside.
bool RayAgainst(const ColliderHost& h, const Vec3& origin, const Vec3& dir, float length, float* t, Vec3* normal) {
  btTransform world = ShapeWorld(h);
  if (h.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    float r = static_cast<const btSphereShape*>(h.shape.get())->getRadius();
    Vec3 oc = origin - FromBt(world.getOrigin());
    // Solves the ray and sphere equation for a unit `dir`, which is why no leading coefficient
    // appears. With the centre 5 m straight ahead and a radius of 1, b is -5, c is 24, the
    // discriminant is 1 and the entry lies at 4 m.
    float b = Dot(oc, dir), c = Dot(oc, oc) - r * r;
    // `c` is the squared distance to the centre less the squared radius, so a small or negative
    // value means the origin is on or in the sphere.
    if (c <= kInsideTolerance) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    float hit = -b - std::sqrt(disc);
    // A negative root puts the sphere behind the origin.
    if (hit < 0 || hit > length) return false;
    *t = hit;
    *normal = Normalize(oc + dir * hit);
    return true;
  }
  // The cast is unchecked: whatever is not a sphere is taken for a box, so callers must let only
  // these two shapes through.
  return RayEntersBox(world, static_cast<const btBoxShape*>(h.shape.get())->getHalfExtentsWithMargin(), origin, dir,
                      length, t, normal);
}

/// Whether a query must test the object at all: a static or trigger object is one collider, whose layer and kind are
/// known before the test, and the query would drop what the test found. A body's children are told apart only by
/// the test.
bool AcceptsBeforeTest(const btCollisionObject* o, int32_t mask, bool triggers) {
  const int kind = o->getUserIndex();
  if (kind == kHostNone) return false;
  if (kind == kHostBody) return true;
  return QueryAccepts(o, static_cast<ColliderHost*>(o->getUserPointer()), mask, triggers);
}

/// The line a ray or a sweep is cast along, and what it takes.
struct CastLine {
  // `direction` has unit length, so a distance along the line is in metres.
  Vec3 origin, direction;
  float length;
  int32_t mask;
  bool triggers;
  bool single;
};

struct RayCollector : btCollisionWorld::RayResultCallback, CastLine {
  // Mutable because `needsCollision`, which is const in Bullet's interface, also records hits.
  mutable std::vector<RaycastHit> hits;
  /// Static boxes and spheres, most of a city, are answered here exactly; Bullet casts against the rest.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    int kind = o->getUserIndex();
    if (kind == kHostNone) return false;
    if (kind == kHostBody) return true;
    auto* h = static_cast<ColliderHost*>(o->getUserPointer());
    if (!QueryAccepts(o, h, mask, triggers)) return false;
    int type = h->shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return true;
    float t;
    Vec3 n;
    // This does not shorten Bullet's search, so even a `single` ray can gather several hits; the
    // nearest is known only after sorting. Returning false below keeps Bullet from testing the
    // same shape again.
    if (RayAgainst(*h, origin, direction, length, &t, &n)) Keep(hits, MakeHit(*h, origin + direction * t, n, t, -1));
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_collisionObject;
    ColliderHost* h = PhysicsWorldImpl::ColliderOf(o, ChildIndexOf(o, r.m_localShapeInfo));
    // Returning the current fraction unchanged discards the hit without shortening the ray, so
    // colliders behind this one can still be found.
    if (!QueryAccepts(o, h, mask, triggers) || StartsInside(*h, origin)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Bullet reports a fraction of the cast: 0.25 of a 40 m ray is 10 m.
    float distance = r.m_hitFraction * length;
    // For a body the index names a child shape, already used above, so only static objects report
    // a triangle.
    int triangle = o->getUserIndex() == kHostStatic && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Keep(hits, MakeHit(*h, origin + direction * distance, FromBt(n), distance, triangle));
    m_collisionObject = o;
    // Lowering the fraction makes Bullet skip whatever lies farther. Queries for all hits must
    // leave it alone, or they would lose the colliders behind the first.
    if (single) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
    return m_closestHitFraction;
  }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback, CastLine {
  const btConvexShape* cast;
  btTransform from;
  std::vector<RaycastHit> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return AcceptsBeforeTest(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_hitCollisionObject;
    ColliderHost* h = PhysicsWorldImpl::ColliderOf(o, ChildIndexOf(o, r.m_localShapeInfo));
    if (!QueryAccepts(o, h, mask, triggers)) return m_closestHitFraction;
    // The GJK test works only on convex shapes. For the others, a hit at fraction zero is taken as
    // a start in contact.
    if (SweepStartsInside(*h, cast, from) || (!h->shape->isConvex() && r.m_hitFraction <= 0))
      return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Keep(hits, MakeHit(*h, FromBt(r.m_hitPointLocal), FromBt(n), r.m_hitFraction * length, -1));
    if (single) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
    return m_closestHitFraction;
  }
};

/// Order of joining the world: breaks ties of distance the same way however the broadphase found the colliders.
uint64_t SerialOf(const Collider* c) { return c && c->host.ptr ? c->host.ptr->serial : 0; }

void SortByDistance(std::vector<RaycastHit>& hits) {
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    // Comparing serials only at equal distance keeps this a strict ordering, as `std::sort`
    // requires.
    return a.distance < b.distance || (a.distance == b.distance && SerialOf(a.collider) < SerialOf(b.collider));
  });
}

/// Lays `line` from `origin` along `direction`, no longer than the longest query, and brings the query boxes up to
/// date; the world to cast in, or none when there is no world or no line to cast along.
PhysicsWorldImpl* AimCast(CastLine& line, const Vec3& origin, const Vec3& direction, float maxDistance, int32_t mask,
                          TriggerQuery q, bool single) {
  PhysicsWorldImpl* w = World();
  Vec3 dir = Normalize(direction);
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (!w || dir == Vec3(0) || !IsFinite(origin) || !(maxDistance > 0)) return nullptr;
  line.origin = origin;
  line.direction = dir;
  // An infinite `maxDistance` is cut here too, which keeps the end point handed to Bullet finite.
  line.length = std::min(maxDistance, kMaxQueryDistance);
  line.mask = mask;
  line.triggers = HitTriggers(q);
  line.single = single;
  // Must come before the cast, and with the same mask and trigger choice that the collector
  // filters by.
  w->RefreshQueryBoxes(mask, line.triggers);
  return w;
}

// `single` only allows the search to narrow; the result may still hold more than one hit, so
// callers wanting one take the front.
std::vector<RaycastHit> Ray(const Vec3& origin, const Vec3& direction, float maxDistance, int32_t mask, TriggerQuery q,
                            bool single) {
  RayCollector cb;
  PhysicsWorldImpl* w = AimCast(cb, origin, direction, maxDistance, mask, q, single);
  if (!w) return {};
  // Triangles are hit only from their front side, and convex shapes are cast against with GJK.
  cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  w->world->rayTest(ToBt(origin), ToBt(origin + cb.direction * cb.length), cb);
  SortByDistance(cb.hits);
  // A member of a local is not moved on return by itself, so the explicit move avoids copying the
  // hits.
  return std::move(cb.hits);
}

std::vector<RaycastHit> Sweep(const btConvexShape& shape, const Vec3& center, const Quat& rotation,
                              const Vec3& direction, float maxDistance, int32_t mask, TriggerQuery q, bool single) {
  SweepCollector cb;
  PhysicsWorldImpl* w = AimCast(cb, center, direction, maxDistance, mask, q, single);
  if (!w) return {};
  // The collector reads `cast` and `from` during the callbacks, so both must be set before the
  // sweep starts. `cast` is borrowed from the caller and outlives the call.
  cb.cast = &shape;
  cb.from = ToBt(center, rotation);
  w->world->convexSweepTest(&shape, cb.from, ToBt(center + cb.direction * cb.length, rotation), cb);
  SortByDistance(cb.hits);
  return std::move(cb.hits);
}

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  int32_t mask;
  bool triggers;
  float tolerance = 0;  ///< Contacts no deeper than this are not overlaps (m).
  std::vector<ColliderHost*> found;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && AcceptsBeforeTest(o, mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet's contact distance is negative when shapes overlap. With a tolerance of 0.01, a
    // contact at -0.005 is dropped and one at -0.02 counts; with zero tolerance, exact touching
    // counts.
    if (cp.getDistance() > -tolerance) return 0;
    // Bullet may hand over the probe as either side of the pair, so the other side and its index
    // are picked to match.
    bool firstIsSelf = w0->getCollisionObject() == self;
    const btCollisionObjectWrapper* other = firstIsSelf ? w1 : w0;
    // The shape can identify the collider directly; the object with its child index is the
    // fallback.
    ColliderHost* h = PhysicsWorldImpl::ColliderOfShape(other->getCollisionShape());
    if (!h) h = PhysicsWorldImpl::ColliderOf(other->getCollisionObject(), firstIsSelf ? i1 : i0);
    // One pair can yield several contact points, but the collider is listed once.
    if (h && std::find(found.begin(), found.end(), h) == found.end()) found.push_back(h);
    return 0;
  }
};

std::vector<Collider*> Overlap(btCollisionShape& shape, const Vec3& center, const Quat& rotation, int32_t mask,
                               TriggerQuery q, bool any, float tolerance = 0) {
  PhysicsWorldImpl* w = World();
  if (!w || !IsFinite(center)) return {};
  // The probe is never added to the world, so it can live on the stack and needs no removal.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(ToBt(center, rotation));
  OverlapCollector cb;
  cb.self = &probe;
  cb.tolerance = tolerance;
  const bool triggers = HitTriggers(q);
  cb.mask = mask;
  cb.triggers = triggers;
  w->RefreshQueryBoxes(mask, triggers);
  w->world->contactTest(&probe, cb);
  std::vector<std::tuple<float, uint64_t, Collider*>> hits;
  for (ColliderHost* h : cb.found) {
    Collider& c = *h->collider;
    // A body passes the early filter whatever its children are, so layer and trigger kind are
    // checked here for the collider actually touched.
    if (!LayerMask::Contains(mask, c.Owner().layer) || (c.IsTrigger() && !triggers)) continue;
    // The sort key is the distance to the collider's bounds, not to its exact surface.
    hits.emplace_back(c.WorldBounds().SqrDistance(center), h->serial, &c);
    // The contact test has already finished; callers passing `any` look only at whether the result
    // is empty.
    if (any) break;
  }
  // Colliders that hold the centre all lie at distance zero: they keep the order they joined the world in.
  std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) {
    return std::get<0>(a) < std::get<0>(b) || (std::get<0>(a) == std::get<0>(b) && std::get<1>(a) < std::get<1>(b));
  });
  std::vector<Collider*> out;
  out.reserve(hits.size());
  for (auto& hit : hits) out.push_back(std::get<2>(hit));
  return out;
}

// Turns two end points into Bullet's capsule, which stands along Y about its centre. Its height
// counts only the segment between the cap centres: points 2 m apart with a radius of 0.5 make a
// capsule 3 m long overall.
struct CapsuleShape {
  std::unique_ptr<btCapsuleShape> shape;
  Vec3 center;
  Quat rotation;
  CapsuleShape(const Vec3& p0, const Vec3& p1, float radius) {
    Vec3 axis = p1 - p0;
    float length = Length(axis);
    center = (p0 + p1) * 0.5f;
    // Coinciding points give no direction to divide out, and the shape is then just a sphere, so
    // no turn is needed.
    rotation = length > 0 ? FromToRotation(kVec3Up, axis / length) : kQuatIdentity;
    shape = std::make_unique<btCapsuleShape>(std::max(radius, 1e-4f), length);
  }
};

}  // namespace


// Clips the ray against the box's three pairs of faces in box space: the latest entry and the
// earliest exit bound the part inside. For half extents of 1 and an origin 5 m before the centre,
// looking along Z, entry is 4, exit is 6 and the normal points back along Z. The outputs are
// written only on success.
bool RayEntersBox(const btTransform& world, const btVector3& half, const Vec3& origin, const Vec3& dir, float length,
                  float* t, Vec3* normal) {
  btVector3 o = world.invXform(ToBt(origin));
  // The transpose undoes a pure rotation. Without scale, lengths in box space equal those in the
  // world, so `enter` needs no conversion.
  btVector3 d = world.getBasis().transpose() * ToBt(dir);
  float enter = -1e30f, leave = 1e30f;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces would divide by zero. It misses if it runs outside them;
    // otherwise they set no bound.
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    // Remembers which pair of faces was entered last, since that face supplies the normal.
    if (t1 > enter) enter = t1, axis = i;
    leave = std::min(leave, t2);
  }
  // A negative entry means the origin is inside or the box lies behind; neither counts as
  // entering.
  if (axis < 0 || enter > leave || enter < 0 || enter > length) return false;
  btVector3 n(0, 0, 0);
  // The normal faces against the ray's travel.
  n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  *t = enter;
  *normal = FromBt(world.getBasis() * n);
  return true;
}

// Points on a face count as held, without the tolerance that `StartsInside` adds.
bool BoxHolds(const btTransform& world, const btVector3& half, const Vec3& point) {
  btVector3 local = world.invXform(ToBt(point));
  return std::abs(local.x()) <= half.x() && std::abs(local.y()) <= half.y() && std::abs(local.z()) <= half.z();
}

bool QueryAccepts(const btCollisionObject*, ColliderHost* h, int32_t mask, bool hitTriggers) {
  if (!h) return false;
  const Collider& c = *h->collider;
  return LayerMask::Contains(mask, c.Owner().layer) && (hitTriggers || !c.IsTrigger());
}

float Physics::InterpolationAlpha() {
  // How far the present time lies between two fixed steps: at 1.03 s, with the last step at 1.02
  // and a delta of 0.02, the result is 0.5. Clamping stops it from running past the step.
  return Clamp01(static_cast<float>((Time::Now() - Time::FixedNow()) / Time::FixedDelta()));
}

Vec3 Physics::Gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->Impl().gravity : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w || !IsFinite(g)) return;
  PhysicsWorldImpl& impl = w->Impl();
  impl.gravity = g;
  impl.world->setGravity(ToBt(g));
  // Bullet keeps gravity per body, and its world setter passes over sleeping ones. Setting it here
  // and waking them makes resting bodies respond to the change.
  for (BodyHost* b : impl.bodies)
    if (b->rb->UseGravity() && !b->rb->IsKinematic()) b->body->setGravity(ToBt(g)), b->body->activate(true);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, int32_t mask,
                      TriggerQuery triggers) {
  auto hits = Ray(origin, direction, maxDistance, mask, triggers, true);
  if (hits.empty()) return false;
  // The hits are sorted, so the front one is the nearest. On a miss `hit` keeps its former
  // contents.
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int32_t mask,
                                            TriggerQuery triggers) {
  return Ray(origin, direction, maxDistance, mask, triggers, false);
}

int Physics::RaycastNonAlloc(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> out, float maxDistance,
                             int32_t mask, TriggerQuery triggers) {
  auto hits = Ray(origin, direction, maxDistance, mask, triggers, false);
  // The hits are sorted before copying, so a short buffer receives the nearest: five hits and
  // three slots give the first three and a return value of 3.
  size_t n = std::min(hits.size(), out.size());
  std::copy_n(hits.begin(), n, out.begin());
  return static_cast<int>(n);
}

bool Physics::Linecast(const Vec3& from, const Vec3& to, RaycastHit* hit, int32_t mask, TriggerQuery triggers) {
  // Equal end points leave no direction to cast along, so the answer is false.
  return Raycast(from, to - from, hit, Distance(from, to), mask, triggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit, float maxDistance,
                         int32_t mask, TriggerQuery triggers) {
  // The floor keeps a zero or negative radius from making a degenerate shape.
  btSphereShape shape(std::max(radius, 1e-4f));
  auto hits = Sweep(shape, origin, kQuatIdentity, direction, maxDistance, mask, triggers, true);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, int32_t mask, TriggerQuery triggers) {
  btSphereShape shape(std::max(radius, 1e-4f));
  return Sweep(shape, origin, kQuatIdentity, direction, maxDistance, mask, triggers, false);
}

bool Physics::CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction, RaycastHit* hit,
                          float maxDistance, int32_t mask, TriggerQuery triggers) {
  CapsuleShape c(point1, point2, radius);
  // The reported distance is how far the capsule's centre travels before touching, not the
  // distance from centre to surface.
  auto hits = Sweep(*c.shape, c.center, c.rotation, direction, maxDistance, mask, triggers, true);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

bool Physics::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit* hit,
                      const Quat& orientation, float maxDistance, int32_t mask, TriggerQuery triggers) {
  btBoxShape shape(ToBt(glm::max(halfExtents, Vec3(1e-4f))));
  auto hits = Sweep(shape, center, orientation, direction, maxDistance, mask, triggers, true);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int32_t mask, TriggerQuery q) {
  btSphereShape shape(std::max(radius, 1e-4f));
  return Overlap(shape, center, kQuatIdentity, mask, q, false);
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                           int32_t mask, TriggerQuery q) {
  btBoxShape shape(ToBt(glm::max(halfExtents, Vec3(1e-4f))));
  // Keeps the margin to at most a quarter of the thinnest half extent, so it cannot swallow a thin
  // box: 0.02 gives 0.005, while 0.1 stops at the 0.01 cap.
  shape.setMargin(std::min(0.01f, 0.25f * std::min({halfExtents.x, halfExtents.y, halfExtents.z})));
  return Overlap(shape, center, orientation, mask, q, false);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius, int32_t mask,
                                               TriggerQuery q) {
  CapsuleShape c(point0, point1, radius);
  return Overlap(*c.shape, c.center, c.rotation, mask, q, false);
}

std::vector<Collider*> Physics::OverlapCollider(const Collider& collider, const Vec3& offset, float tolerance,
                                                int32_t mask, TriggerQuery q) {
  // Called for its `Sync` alone, before the host and its shape are read.
  World();
  ColliderHost* h = collider.host.ptr;
  if (!h || !h->shape) return {};
  const Transform& t = collider.GetTransform();
  // The collider's centre is local and unscaled, so it is scaled, then rotated, then added to the
  // position.
  const Vec3 at = t.Position() + offset + t.Rotation() * (collider.Center() * t.LossyScale());
  std::vector<Collider*> found = Overlap(*h->shape, at, t.Rotation(), mask, q, false, tolerance);
  // The probe is a separate object sharing this collider's shape, so the collector's `self` check
  // does not exclude the collider's own object from the result.
  std::erase(found, &collider);
  return found;
}

bool Physics::CheckSphere(const Vec3& center, float radius, int32_t mask, TriggerQuery q) {
  btSphereShape shape(std::max(radius, 1e-4f));
  return !Overlap(shape, center, kQuatIdentity, mask, q, true).empty();
}

bool Physics::CheckCapsule(const Vec3& point0, const Vec3& point1, float radius, int32_t mask, TriggerQuery q) {
  CapsuleShape c(point0, point1, radius);
  return !Overlap(*c.shape, c.center, c.rotation, mask, q, true).empty();
}

bool Physics::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, int32_t mask,
                       TriggerQuery q) {
  btBoxShape shape(ToBt(glm::max(halfExtents, Vec3(1e-4f))));
  return !Overlap(shape, center, orientation, mask, q, true).empty();
}

bool Physics::ComputePenetration(const Collider& a, const Vec3& positionA, const Quat& rotationA, const Collider& b,
                                 const Vec3& positionB, const Quat& rotationB, Vec3* direction, float* distance) {
  World();
  ColliderHost* ha = a.host.ptr;
  ColliderHost* hb = b.host.ptr;
  // Bullet's penetration solver handles only convex pairs, so a mesh on either side gives false.
  if (!ha || !hb || !ha->shape->isConvex() || !hb->shape->isConvex()) return false;
  // Uses the poses passed in rather than the colliders' current ones, so a move can be tried
  // before it is made.
  auto place = [](const Collider& c, const Vec3& p, const Quat& q) {
    Vec3 offset = c.Center() * c.GetTransform().LossyScale();
    return ToBt(p + q * offset, q);
  };
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Penetration(static_cast<const btConvexShape*>(ha->shape.get()), place(a, positionA, rotationA),
                                    static_cast<const btConvexShape*>(hb->shape.get()), place(b, positionB, rotationB),
                                    btVector3(1, 0, 0), r))
    return false;
  // Leads from the first witness point to the second: moving `a` by this vector brings it out of
  // `b`.
  Vec3 push = FromBt(r.witnesses[1] - r.witnesses[0]);
  float depth = Length(push);
  // Also guards the division below. When the answer is false, both outputs are left untouched.
  if (depth <= 0) return false;
  if (direction) *direction = push / depth;
  if (distance) *distance = depth;
  return true;
}

}  // namespace bay
