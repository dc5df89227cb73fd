#include "platform/physics/detail/physics_host.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/core/log.h"

namespace bay {

// ---- Contacts and triggers ----

void PhysicsWorldImpl::CollectContacts() {
  // Each manifold holds one pair of colliders (compounds keep one per child pair, meshes one per object).
  std::vector<std::pair<PairKey, btPersistentManifold*>> found;
  int count = dispatcher->getNumManifolds();
  found.reserve(count);
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(0);
    ColliderHost* h0 = ColliderOf(m->getBody0(), pt.m_index0);
    ColliderHost* h1 = ColliderOf(m->getBody1(), pt.m_index1);
    if (!h0 || !h1 || h0 == h1) continue;
    // Only pairs that someone listens to are tracked.
    SceneObject* receivers[4];
    int n = ReceiversOf(*h0->collider, receivers);
    n += ReceiversOf(*h1->collider, receivers + n);
    bool wanted = false;
    for (int r = 0; r < n && !wanted; ++r) wanted = WantsCallback(*receivers[r], kCbCollision);
    if (!wanted) continue;
    ObjectId id0 = h0->collider->Id(), id1 = h1->collider->Id();
    found.emplace_back(id0 < id1 ? PairKey{id0, id1} : PairKey{id1, id0}, m);
  }
  std::stable_sort(found.begin(), found.end(), [](auto& x, auto& y) { return x.first < y.first; });

  std::map<PairKey, PairState> now;
  std::vector<std::pair<int, PairState>> events;
  for (size_t i = 0; i < found.size();) {
    PairKey key = found[i].first;
    PairState s;
    float closest = 1e30f;
    for (; i < found.size() && found[i].first == key; ++i) {
      btPersistentManifold* m = found[i].second;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        ColliderHost* h0 = ColliderOf(o0, pt.m_index0);
        ColliderHost* h1 = ColliderOf(o1, pt.m_index1);
        if (!h0 || !h1) continue;
        bool swap = h1->collider->Id() < h0->collider->Id();
        ColliderHost* a = swap ? h1 : h0;
        ColliderHost* b = swap ? h0 : h1;
        if (a->collider->Id() != key.first || b->collider->Id() != key.second) continue;
        // Bullet's normal points from the second object to the first.
        Vec3 normal = FromBt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
        Vec3 point = FromBt(0.5f * (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()));
        if (s.points.empty()) {
          s.a = a->collider;
          s.b = b->collider;
          s.relativeVelocity = PreStepPointVelocity(b, point) - PreStepPointVelocity(a, point);
          s.bodyVelocityA = a->body ? a->body->preVelocity : Vec3(0);
          s.bodyVelocityB = b->body ? b->body->preVelocity : Vec3(0);
        }
        closest = std::min(closest, pt.getDistance());
        s.points.push_back({point, normal, pt.getDistance(), a->collider, b->collider});
        s.impulse += normal * pt.getAppliedImpulse();
      }
    }
    if (s.points.empty()) continue;
    bool known = contacts.count(key) > 0;
    if (!known && closest > kContactEnterGap) continue;
    events.emplace_back(known ? 1 : 0, s);
    now.emplace_hint(now.end(), key, std::move(s));
  }
  for (auto& [key, state] : contacts)
    if (!now.count(key)) {
      state.points.clear();
      events.emplace_back(2, std::move(state));
    }
  contacts = std::move(now);
  std::vector<std::pair<int, PairState>> none;
  if (!events.empty()) Dispatch(events, none);
}

namespace {
/// Collects the colliders of `other` that overlap the trigger `self`.
struct TriggerProbe : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  std::vector<ColliderHost*> found;
  explicit TriggerProbe(const btCollisionObject* self) : self(self) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 0) return 0;
    bool firstIsSelf = w0->getCollisionObject() == self;
    ColliderHost* other = firstIsSelf ? HostOfWrapper(w1, i1) : HostOfWrapper(w0, i0);
    if (other && std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
    return 0;
  }
};

/// Whether the broadphase boxes of two objects meet. They hold their shapes with Bullet's contact margin around,
/// so two whose boxes are apart cannot touch; a pair's leaves may still meet, for a leaf is wider than its box.
bool BoxesMeet(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
  return TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax);
}

/// Bit for bit the same placement, so that a test of the same shapes there finds the same. The vectors' fourth,
/// unused component is left out of the comparison.
bool SamePose(const btTransform& a, const btTransform& b) {
  auto same = [](const btVector3& u, const btVector3& v) {
    return std::memcmp(u.m_floats, v.m_floats, 3 * sizeof(btScalar)) == 0;
  };
  return same(a.getOrigin(), b.getOrigin()) && same(a.getBasis()[0], b.getBasis()[0]) &&
         same(a.getBasis()[1], b.getBasis()[1]) && same(a.getBasis()[2], b.getBasis()[2]);
}
}  // namespace

namespace {
/// The layers that choose which children of a compound a pair test visits: the trigger's own, then those of each
/// compound's children in order.
void ChildLayers(const btCollisionObject* o, std::vector<uint8_t>& out) {
  const btCollisionShape* shape = o->getCollisionShape();
  if (!shape->isCompound()) return;
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  out.push_back(static_cast<uint8_t>(compound->getNumChildShapes()));
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const ColliderHost* h = PhysicsWorldImpl::ColliderOfShape(compound->getChildShape(i));
    out.push_back(h ? static_cast<uint8_t>(h->owner->layer) : 0xff);
  }
}

/// A sphere or a capsule: a point or a segment inside its margin.
bool IsRound(const btCollisionShape* s) {
  return s->getShapeType() == SPHERE_SHAPE_PROXYTYPE || s->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
}

/// Whether the trigger `self` overlaps `other`, answered without the full pair test where that test costs most: two
/// lone convex shapes with a box or a hull among them. They overlap, their margins included, when their cores lie no
/// farther apart than the two margins. The full test walks the shapes towards each other the same way, but once they
/// overlap it goes on to work out how deep, and a trigger wants only the yes or no. Spheres and capsules among
/// themselves are cheap to test in full, compounds are walked child by child by the full test, and a pair the walk
/// cannot decide is left to it too: empty then.
std::optional<bool> LoneConvexMeets(const btCollisionObject* self, const btCollisionObject* other) {
  const btCollisionShape* a = self->getCollisionShape();
  const btCollisionShape* b = other->getCollisionShape();
  if (!a->isConvex() || !b->isConvex() || (IsRound(a) && IsRound(b))) return std::nullopt;
  const auto* convexA = static_cast<const btConvexShape*>(a);
  const auto* convexB = static_cast<const btConvexShape*>(b);
  btGjkEpaSolver2::sResults result;
  if (btGjkEpaSolver2::Distance(convexA, self->getWorldTransform(), convexB, other->getWorldTransform(),
                                btVector3(0, 1, 0), result))
    return result.distance <= convexA->getMargin() + convexB->getMargin();
  if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  return std::nullopt;
}

int RevisionOf(const btCollisionObject* o) {
  const btCollisionShape* shape = o->getCollisionShape();
  return shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getUpdateRevision() : 0;
}
}  // namespace

const std::vector<ColliderHost*>& PhysicsWorldImpl::TestTriggerPair(const btCollisionObject* self,
                                                                     const btCollisionObject* other) {
  TriggerPairTest& kept = triggerPairTests[{self, other}];
  kept.usedIn = triggerPasses;
  const btCollisionShape* selfShape = self->getCollisionShape();
  const btCollisionShape* otherShape = other->getCollisionShape();
  std::vector<uint8_t>& layers = triggerPairLayers;
  layers.clear();
  if (selfShape->isCompound() || otherShape->isCompound()) {
    const ColliderHost* own = ColliderOfShape(selfShape);
    layers.push_back(own ? static_cast<uint8_t>(own->owner->layer) : 0xff);
    ChildLayers(self, layers);
    ChildLayers(other, layers);
  }
  const int revisions = RevisionOf(self) * 65599 + RevisionOf(other);
  if (kept.shapes == shapesChanged && kept.selfShape == selfShape && kept.otherShape == otherShape &&
      kept.revisions == revisions && kept.layers == layers && SamePose(kept.self, self->getWorldTransform()) &&
      SamePose(kept.other, other->getWorldTransform()))
    return kept.found;
  if (std::optional<bool> meets = LoneConvexMeets(self, other)) {
    // What the full test would report: the collider whose shape it is, or the body's first.
    ColliderHost* host = ColliderOfShape(otherShape) ? ColliderOfShape(otherShape) : ColliderOf(other, -1);
    kept.found.clear();
    if (*meets && host) kept.found.push_back(host);
  } else {
    TriggerProbe probe(self);
    world->contactPairTest(const_cast<btCollisionObject*>(self), const_cast<btCollisionObject*>(other), probe);
    kept.found = std::move(probe.found);
  }
  kept.self = self->getWorldTransform();
  kept.other = other->getWorldTransform();
  kept.selfShape = selfShape;
  kept.otherShape = otherShape;
  kept.revisions = revisions;
  kept.layers = layers;
  kept.shapes = shapesChanged;
  return kept.found;
}

void PhysicsWorldImpl::CollectTriggers() {
  if (triggerHosts.empty() && triggers.empty()) return;
  ++triggerPasses;
  carriedTriggers.clear();
  triggerMeets.clear();
  for (ColliderHost* h : triggerHosts) {
    if (!h->object || !h->body) continue;
    // A trigger on a layer that meets nothing (one that only queries find) has nothing to meet: it is placed when a
    // query may find it.
    if (IsQueryOnly(*h)) {
      queryBoxesStale = true;
      continue;
    }
    carriedTriggers.push_back(h);
    PlaceCarriedTrigger(*h);
    // A trigger carried by an awake body meets the bodies that sleep, as it meets any other; the pair test leaves
    // out two objects that are both at rest.
    if (h->body->body->isActive()) h->object->forceActivationState(DISABLE_DEACTIVATION);
  }
  // The step found its pairs before it moved the bodies; bring them up to date so entries fall on this step.
  for (BodyHost* b : bodies)
    if (b->body->isActive()) world->updateSingleAabb(b->body.get());
  broadphase->calculateOverlappingPairs(dispatcher.get());
  KeepTriggerBoxesMoving();
  // Each box that moves searches the broadphase for its new pairs as it moves, and the pair cache drops a pair only
  // once the two leaves part: every collider a trigger overlaps is in a pair of the cache.
  btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    bool t0 = o0->getUserIndex() == kHostTrigger, t1 = o1->getUserIndex() == kHostTrigger;
    if (!t0 && !t1) continue;
    if (!BoxesMeet(pairs[i].m_pProxy0, pairs[i].m_pProxy1)) continue;
    btCollisionObject* self = t0 ? o0 : o1;
    btCollisionObject* other = t0 ? o1 : o0;
    auto* h = static_cast<ColliderHost*>(self->getUserPointer());
    int layer = h->owner->layer;
    for (ColliderHost* found : TestTriggerPair(self, other)) {
      if (found == h || (h->body && found->body == h->body)) continue;
      if (!Physics::LayersCollide(layer, found->owner->layer)) continue;
      const bool selfFirst = h->collider->Id() < found->collider->Id();
      Collider* a = selfFirst ? h->collider : found->collider;
      Collider* b = selfFirst ? found->collider : h->collider;
      triggerMeets.push_back({{a->Id(), b->Id()}, a, b});
    }
  }
  std::erase_if(triggerPairTests, [this](const auto& entry) { return entry.second.usedIn != triggerPasses; });
  // A pair met from both sides, or through several of a body's colliders, is listed once, in the order of its key.
  std::sort(triggerMeets.begin(), triggerMeets.end(),
            [](const TriggerMeet& x, const TriggerMeet& y) { return x.key < y.key; });
  std::map<PairKey, PairState> now;
  for (size_t i = 0; i < triggerMeets.size(); ++i) {
    if (i > 0 && triggerMeets[i].key == triggerMeets[i - 1].key) continue;
    PairState s;
    s.a = triggerMeets[i].a;
    s.b = triggerMeets[i].b;
    now.emplace_hint(now.end(), triggerMeets[i].key, std::move(s));
  }
  // Both maps are in the order of their keys, so each is walked once beside the other.
  std::vector<std::pair<int, PairState>> events;
  auto before = triggers.begin();
  for (auto& [key, state] : now) {
    while (before != triggers.end() && before->first < key) ++before;
    events.emplace_back(before != triggers.end() && before->first == key ? 1 : 0, state);
  }
  auto after = now.begin();
  for (auto& [key, state] : triggers) {
    while (after != now.end() && after->first < key) ++after;
    if (after == now.end() || after->first != key) events.emplace_back(2, std::move(state));
  }
  triggers = std::move(now);
  std::vector<std::pair<int, PairState>> none;
  if (!events.empty()) Dispatch(none, events);
}

void PhysicsWorldImpl::PlaceCarriedTrigger(ColliderHost& h) {
  // The object already stands where its transform put it when the transform last changed.
  if (const uint32_t version = h.collider->GetTransform().Version(); version != h.version) {
    h.version = version;
    Pose p = ColliderWorldPose(h);
    if (!IsFinite(p.position) || !IsFinite(p.rotation)) {
      Log::Error("physics: collider on '{}' has a non-finite pose; it stays where it was", h.collider->Owner().Path());
      return;
    }
    h.object->setWorldTransform(ToBt(p.position, p.rotation));
  }
  world->updateSingleAabb(h.object.get());
}

void PhysicsWorldImpl::RefreshQueryBoxes(int32_t mask, bool hitTriggers) {
  if (!queryBoxesStale || !hitTriggers) return;
  int32_t queryOnly = 0;
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (Physics::CollisionMaskOf(layer) == 0) queryOnly |= LayerMask::Of(layer);
  if ((mask & queryOnly) == 0) return;
  queryBoxesStale = false;
  for (ColliderHost* h : triggerHosts)
    if (h->object && h->body && LayerMask::Contains(queryOnly, h->owner->layer)) PlaceCarriedTrigger(*h);
}

void PhysicsWorldImpl::KeepTriggerBoxesMoving() {
  // The broadphase takes a box left alone over two of its passes for a resting one and moves it to its resting
  // tree; the next move brings it back at the price of a search of the whole world. The step runs a pass of its
  // own before the trigger pass comes back to a trigger, so each box carried by a body is touched in between, at
  // the place where it already stands: that costs no search.
  for (ColliderHost* h : carriedTriggers)
    if (btBroadphaseProxy* proxy = h->object->getBroadphaseHandle())
      broadphase->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher.get());
}

void PhysicsWorldImpl::Dispatch(std::vector<std::pair<int, PairState>>& contactEvents,
                                std::vector<std::pair<int, PairState>>& triggerEvents) {
  // Each side of a pair hears of the other while both are live; an exit (2) is told even when one has gone.
  auto eachSide = [](std::vector<std::pair<int, PairState>>& events, auto&& tell) {
    auto live = [](Collider* c) { return c && c->IsActiveAndEnabled(); };
    for (auto& [which, s] : events) {
      for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? s.a.Get() : s.b.Get();
        Collider* other = side == 0 ? s.b.Get() : s.a.Get();
        if (!self || !other || (which != 2 && (!live(self) || !live(other)))) continue;
        SceneObject* receivers[2];
        int n = ReceiversOf(*self, receivers);
        tell(which, s, side, *self, *other, receivers, n);
      }
    }
  };
  eachSide(contactEvents, [](int which, const PairState& s, int side, Collider& self, Collider& other,
                             SceneObject* const* receivers, int n) {
    bool wanted = false;
    for (int i = 0; i < n; ++i) wanted = wanted || WantsCallback(*receivers[i], kCbCollision);
    if (!wanted) return;
    Collision c;
    c.collider = &other;
    c.rigidbody = other.AttachedRigidbody();
    c.object = &other.Owner();
    c.transform = c.rigidbody ? &c.rigidbody->GetTransform() : &other.GetTransform();
    c.thisCollider = &self;
    float sign = side == 0 ? 1.0f : -1.0f;
    c.relativeVelocity = s.relativeVelocity * sign;
    c.otherBodyVelocity = side == 0 ? s.bodyVelocityB : s.bodyVelocityA;
    c.impulse = s.impulse * sign;
    c.contacts.reserve(s.points.size());
    for (const ContactPoint& p : s.points) c.contacts.push_back({p.point, p.normal * sign, p.separation, &self, &other});
    for (int i = 0; i < n; ++i) receivers[i]->SendCollision(which, c);
  });
  eachSide(triggerEvents, [](int which, const PairState&, int, Collider&, Collider& other,
                             SceneObject* const* receivers, int n) {
    for (int i = 0; i < n; ++i)
      if (WantsCallback(*receivers[i], kCbTrigger)) receivers[i]->SendTrigger(which, other);
  });
}

}  // namespace bay
