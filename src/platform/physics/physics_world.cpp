#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/physics_host.h"

namespace bay {
namespace {

PhysicsWorld* current = nullptr;

struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    bool t0 = o0->getUserIndex() == kHostTrigger, t1 = o1->getUserIndex() == kHostTrigger;
    if (t0 || t1) {
      // A trigger pair needs a body on one side, and a trigger never meets its own body.
      BodyHost* b0 = PhysicsWorldImpl::BodyOf(o0);
      BodyHost* b1 = PhysicsWorldImpl::BodyOf(o1);
      if (!b0 && !b1) return false;
      if (b0 == b1) return false;
    }
    return Physics::LayersCollide(PhysicsWorldImpl::LayerOf(o0), PhysicsWorldImpl::LayerOf(o1));
  }
};

/// How far ahead a moving trigger's leaf reaches, in half sizes of its box.
constexpr float kTriggerLeafLead = 1.0f;
/// Entries of the log of grown leaves kept at most; a search kept from before the oldest is made anew.
constexpr size_t kGrownLeavesKept = 4096;

/// Objects whose layer meets no layer can never pair: only queries find them (the hit boxes on a figure's bones, say).
/// When they move, they move in their tree, but the search for new pairs that follows every move is left out.
/// The broadphase also tells the world of the leaves that grow and of the objects that join or leave it: see
/// `PhysicsWorldImpl::grownLeaves`.
struct HostBroadphase : btDbvtBroadphase {
  explicit HostBroadphase(PhysicsWorldImpl& world) : world(world) {}

  btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shapeType, void* user, int group,
                                 int mask, btDispatcher* dispatcher) override {
    btBroadphaseProxy* p = btDbvtBroadphase::createProxy(lo, hi, shapeType, user, group, mask, dispatcher);
    world.LeafGrew(static_cast<btCollisionObject*>(user));
    return p;
  }

  void destroyProxy(btBroadphaseProxy* p, btDispatcher* dispatcher) override {
    world.LeftBroadphase();
    btDbvtBroadphase::destroyProxy(p, dispatcher);
  }

  void setAabb(btBroadphaseProxy* p, const btVector3& lo, const btVector3& hi, btDispatcher* dispatcher) override {
    auto* proxy = static_cast<btDbvtProxy*>(p);
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    if (!PhysicsWorldImpl::MayBeGround(o)) return MoveLeaf(proxy, lo, hi, dispatcher);
    const btDbvtVolume before = proxy->leaf->volume;
    MoveLeaf(proxy, lo, hi, dispatcher);
    if (!before.Contain(proxy->leaf->volume)) world.LeafGrew(o);
  }

 private:
  void MoveLeaf(btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi, btDispatcher* dispatcher) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    if (Physics::CollisionMaskOf(PhysicsWorldImpl::LayerOf(o)) != 0) {
      // A trigger's leaf reaches ahead the way it moves, so a sensor carried along searches for new pairs every
      // few steps, not every step; the pairs its wider leaf finds are tested box against box first.
      const float prediction = m_prediction;
      if (o->getUserIndex() == kHostTrigger) m_prediction = kTriggerLeafLead;
      btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
      m_prediction = prediction;
      return;
    }
    // The leaf keeps Bullet's margin around the box, so a small move costs nothing.
    m_sets[proxy->stage == STAGECOUNT ? FIXED_SET : DYNAMIC_SET].update(proxy->leaf, box, btVector3(0, 0, 0),
                                                                       gDbvtMargin);
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
  }

  PhysicsWorldImpl& world;
};

/// The static box, if any, that contains `point` other than `self`.
struct BoxAt : btBroadphaseAabbCallback {
  Vec3 point;
  const btCollisionObject* self;
  bool found = false;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self || o->getUserIndex() != kHostStatic) return true;
    auto* h = static_cast<ColliderHost*>(o->getUserPointer());
    if (h->collider->Kind() != ColliderKind::Box) return true;
    auto* box = static_cast<const btBoxShape*>(h->shape.get());
    btVector3 local = o->getWorldTransform().invXform(ToBt(point));
    btVector3 half = box->getHalfExtentsWithMargin();
    if (std::abs(local.x()) <= half.x() && std::abs(local.y()) <= half.y() && std::abs(local.z()) <= half.z()) {
      found = true;
      return false;
    }
    return true;
  }
};

// Bodies sliding over abutting static boxes meet the edge of the next box; where that edge is buried in a
// neighbour, the contact takes the face's normal, so the seam is flat.
constexpr float kEdgeBand = 0.03f;   // m from a face that still counts as on it
constexpr float kEdgeProbe = 0.01f;  // m beyond the edge where a neighbour is looked for

void FlattenInternalEdge(btManifoldPoint& cp, const btCollisionObjectWrapper* boxWrap, bool boxIsB,
                         btBroadphaseInterface* broadphase) {
  const btCollisionObject* o = boxWrap->getCollisionObject();
  if (o->getUserIndex() != kHostStatic || boxWrap->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return;
  auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
  const btTransform& t = o->getWorldTransform();
  btVector3 half = box->getHalfExtentsWithMargin();
  btVector3 p = t.invXform(boxIsB ? cp.m_positionWorldOnB : cp.m_positionWorldOnA);
  btVector3 n = t.getBasis().transpose() * (boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
  // The face the normal leans to most, and the other face whose edge the point sits on.
  int main = n.absolute().maxAxis();
  float mainSign = n[main] > 0 ? 1.0f : -1.0f;
  if (std::abs(std::abs(p[main]) - half[main]) > kEdgeBand || p[main] * mainSign < 0) return;
  for (int side = 0; side < 3; ++side) {
    if (side == main || std::abs(n[side]) < 1e-3f) continue;
    float sideSign = n[side] > 0 ? 1.0f : -1.0f;
    if (std::abs(p[side] * sideSign - half[side]) > kEdgeBand) continue;
    btVector3 q = p;
    q[side] = sideSign * (half[side] + kEdgeProbe);
    q[main] = mainSign * (half[main] - kEdgeProbe);
    BoxAt probe;
    probe.point = FromBt(t * q);
    probe.self = o;
    btVector3 e(kEdgeProbe, kEdgeProbe, kEdgeProbe);
    broadphase->aabbTest(t * q - e, t * q + e, probe);
    if (!probe.found) continue;
    btVector3 face(0, 0, 0);
    face[main] = mainSign;
    btVector3 worldFace = t.getBasis() * face;
    cp.m_normalWorldOnB = boxIsB ? worldFace : -worldFace;
    cp.m_distance1 = (cp.m_positionWorldOnA - cp.m_positionWorldOnB).dot(cp.m_normalWorldOnB);
    return;
  }
}

btBroadphaseInterface* edgeBroadphase = nullptr;

bool IsMeshTriangle(const btCollisionObjectWrapper* w) {
  return w->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE &&
         w->getCollisionObject()->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

void SwapSides(btManifoldPoint& cp) {
  std::swap(cp.m_localPointA, cp.m_localPointB);
  std::swap(cp.m_positionWorldOnA, cp.m_positionWorldOnB);
  cp.m_normalWorldOnB = -cp.m_normalWorldOnB;
}

// Triangle meshes smooth their inner edges with the neighbours' normals (Bullet's edge tables expect the mesh second).
void SmoothMeshEdge(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                    const btCollisionObjectWrapper* w1, int part1, int index1) {
  if (IsMeshTriangle(w1)) {
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  } else if (IsMeshTriangle(w0)) {
    SwapSides(cp);
    btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    SwapSides(cp);
  }
}

// Bodies pair by their objects' layers; inside a pair, each child collider obeys the matrix with its own layer.
bool ChildLayersCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
  ColliderHost* a = PhysicsWorldImpl::ColliderOfShape(s0);
  ColliderHost* b = PhysicsWorldImpl::ColliderOfShape(s1);
  return !a || !b || Physics::LayersCollide(a->collider->Owner().layer, b->collider->Owner().layer);
}

// Trigger pairs are tested by the trigger pass, not by the step.
void SkipTriggers(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (o0->getUserIndex() == kHostTrigger || o1->getUserIndex() == kHostTrigger) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Two touching surfaces average their friction (or take the smaller) and bounciness.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                      const btCollisionObjectWrapper* w1, int part1, int index1) {
  ColliderHost* a = HostOfWrapper(w0, index0);
  ColliderHost* b = HostOfWrapper(w1, index1);
  if (!a || !b) return false;
  const PhysicsMaterial& ma = a->collider->Material();
  const PhysicsMaterial& mb = b->collider->Material();
  bool sliding = (cp.m_appliedImpulseLateral1 != 0);
  float fa = sliding ? ma.dynamicFriction : ma.staticFriction;
  float fb = sliding ? mb.dynamicFriction : mb.staticFriction;
  bool minimum =
      ma.frictionCombine == FrictionCombine::Minimum || mb.frictionCombine == FrictionCombine::Minimum;
  cp.m_combinedFriction = minimum ? std::min(fa, fb) : 0.5f * (fa + fb);
  cp.m_combinedRestitution = 0.5f * (ma.bounciness + mb.bounciness);
  if (edgeBroadphase) {
    FlattenInternalEdge(cp, w1, true, edgeBroadphase);
    FlattenInternalEdge(cp, w0, false, edgeBroadphase);
    SmoothMeshEdge(cp, w0, part0, index0, w1, part1, index1);
  }
  return true;
}

/// Who a Bullet object stands for, by the order it joined the world in.
uint64_t SerialOf(const btCollisionObject* o) {
  if (!o) return 0;
  switch (o->getUserIndex()) {
    case kHostBody:
      return static_cast<BodyHost*>(o->getUserPointer())->serial;
    case kHostStatic:
    case kHostTrigger:
      return static_cast<ColliderHost*>(o->getUserPointer())->serial;
    default:
      return 0;
  }
}

/// A contact manifold's place in the solving order: its two objects, then the two colliders its points belong to
/// (a compound keeps one manifold per child pair).
struct ManifoldKey {
  uint64_t a = 0, b = 0, childA = 0, childB = 0;
  auto operator<=>(const ManifoldKey&) const = default;
};

ManifoldKey KeyOf(const btPersistentManifold* m) {
  ManifoldKey k{SerialOf(m->getBody0()), SerialOf(m->getBody1())};
  if (m->getNumContacts() > 0) {
    const btManifoldPoint& pt = m->getContactPoint(0);
    if (ColliderHost* h = PhysicsWorldImpl::ColliderOf(m->getBody0(), pt.m_index0)) k.childA = h->serial;
    if (ColliderHost* h = PhysicsWorldImpl::ColliderOf(m->getBody1(), pt.m_index1)) k.childB = h->serial;
  }
  return k;
}

/// The dynamics world with an order of solving that follows who touches whom, not where they sit in the broadphase.
/// Bullet solves contacts in the order its pair cache found them, and that order follows the shape of the
/// broadphase tree, which every collider in the world shapes: one box added far away would change the rounding of
/// every contact, and with it a whole play of the game. Here the manifolds are put in the order of their objects'
/// serial numbers after each collision pass, and all awake islands are solved together in that order, so what
/// happens in one place depends only on the bodies there.
class HostDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void performDiscreteCollisionDetection() override {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    btDispatcher* d = getDispatcher();
    const int count = d->getNumManifolds();
    if (count < 2) return;
    btPersistentManifold** list = d->getInternalManifoldPointer();
    keyed.clear();
    keyed.reserve(count);
    for (int i = 0; i < count; ++i) keyed.emplace_back(KeyOf(list[i]), list[i]);
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& x, auto& y) { return x.first < y.first; });
    // The dispatcher finds a manifold by its index when it releases it.
    for (int i = 0; i < count; ++i) {
      list[i] = keyed[i].second;
      list[i]->m_index1a = i;
    }
  }

  void solveConstraints(btContactSolverInfo& info) override {
    btDispatcher* d = getDispatcher();
    // Bullet's own pass puts resting islands to sleep and wakes the rest; its list of manifolds is not used.
    m_islandManager->buildIslands(d, this);
    btUnionFind& islands = m_islandManager->getUnionFind();
    const int elements = islands.getNumElements();
    awake.assign(static_cast<size_t>(std::max(elements, 1)), 0);
    for (int i = 0; i < elements; ++i) {
      const btElement& e = islands.getElement(i);
      if (getCollisionObjectArray()[e.m_sz]->isActive()) awake[e.m_id] = 1;
    }
    auto awakeIsland = [&](int island) { return island >= 0 && island < elements && awake[island]; };
    bodies.clear();
    for (int i = 0; i < elements; ++i) {
      const btElement& e = islands.getElement(i);
      if (awake[e.m_id]) bodies.push_back(getCollisionObjectArray()[e.m_sz]);
    }
    manifolds.clear();
    const int count = d->getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = d->getManifoldByIndexInternal(i);
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      if (o0->getActivationState() == ISLAND_SLEEPING && o1->getActivationState() == ISLAND_SLEEPING) continue;
      if (!d->needsResponse(o0, o1)) continue;
      if (awakeIsland(o0->getIslandTag() >= 0 ? o0->getIslandTag() : o1->getIslandTag())) manifolds.push_back(m);
    }
    constraints.clear();
    for (int i = 0; i < m_constraints.size(); ++i) {
      btTypedConstraint* c = m_constraints[i];
      const int a = c->getRigidBodyA().getIslandTag(), b = c->getRigidBodyB().getIslandTag();
      if (awakeIsland(a >= 0 ? a : b)) constraints.push_back(c);
    }
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), count);
    if (!bodies.empty() || !manifolds.empty() || !constraints.empty())
      m_constraintSolver->solveGroup(bodies.data(), static_cast<int>(bodies.size()), manifolds.data(),
                                     static_cast<int>(manifolds.size()), constraints.data(),
                                     static_cast<int>(constraints.size()), info, m_debugDrawer, d);
    m_constraintSolver->allSolved(info, m_debugDrawer);
  }

 private:
  std::vector<std::pair<ManifoldKey, btPersistentManifold*>> keyed;
  std::vector<char> awake;
  std::vector<btCollisionObject*> bodies;
  std::vector<btPersistentManifold*> manifolds;
  std::vector<btTypedConstraint*> constraints;
};

}  // namespace

ColliderHost* HostOfWrapper(const btCollisionObjectWrapper* w, int index) {
  if (ColliderHost* h = PhysicsWorldImpl::ColliderOfShape(w->getCollisionShape())) return h;
  return PhysicsWorldImpl::ColliderOf(w->getCollisionObject(), index);
}

// ---- Module ----

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<PhysicsWorldImpl>()), previous(current) { current = this; }

PhysicsWorld::~PhysicsWorld() {
  if (Engine::Exists()) Engine::Current().RemoveModule(this);
  if (current == this) current = previous;
  impl.reset();
}

PhysicsWorld* PhysicsWorld::Current() { return current; }
void PhysicsWorld::OnPhysicsStep(float step) { impl->Step(step); }
void PhysicsWorld::Step(float dt) { impl->Step(dt); }
int PhysicsWorld::BodyCount() const { return static_cast<int>(impl->bodies.size()); }
int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl->colliders.size()); }

PhysicsWorldImpl::PhysicsWorldImpl() {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<HostBroadphase>(*this);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<HostDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(ToBt(gravity));
  world->setForceUpdateAllAabbs(false);
  filter = std::make_unique<LayerFilter>();
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  gContactAddedCallback = &CombineMaterials;
  dispatcher->setNearCallback(&SkipTriggers);
  gCompoundChildShapePairCallback = &ChildLayersCollide;
  gCompoundCompoundChildShapePairCallback = &ChildLayersCollide;
}

void PhysicsWorldImpl::LeafGrew(btCollisionObject* o) {
  // Only what a wheel may stand on; the kind is set before an object joins the broadphase.
  if (!MayBeGround(o)) return;
  if (grownLeaves.size() >= kGrownLeavesKept) {
    grownLeavesBase += grownLeaves.size();
    grownLeaves.clear();
  }
  grownLeaves.push_back(o);
}

void PhysicsWorldImpl::LeftBroadphase() {
  ++broadphaseMembers;
  grownLeavesBase += grownLeaves.size();
  grownLeaves.clear();
}

void PhysicsWorldImpl::StepSimulation(float dt) {
  edgeBroadphase = broadphase.get();
  world->stepSimulation(dt, 0, dt);
  edgeBroadphase = nullptr;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  for (auto& [t, w] : watches) w->transform->SetMoveWatcher(nullptr, nullptr);
  for (JointHost* j : joints) {
    DestroyConstraint(*j);
    j->joint->host.ptr = nullptr;
    delete j;
  }
  for (WheelCollider* w : wheels) w->hostBody.ptr = nullptr;
  for (ColliderHost* h : colliders) {
    if (h->object) RemoveLoose(*h->object);
    h->collider->host.ptr = nullptr;
  }
  for (BodyHost* b : bodies) {
    world->removeRigidBody(b->body.get());
    b->rb->host.ptr = nullptr;
  }
  for (BodyHost* b : bodies) delete b;
  for (ColliderHost* h : colliders) delete h;
}

// ---- Lookup ----

int PhysicsWorldImpl::LayerOf(const btCollisionObject* o) {
  switch (o->getUserIndex()) {
    case kHostBody:
      return static_cast<BodyHost*>(o->getUserPointer())->rb->Owner().layer;
    case kHostStatic:
    case kHostTrigger:
      return static_cast<ColliderHost*>(o->getUserPointer())->owner->layer;
    default:
      return 0;
  }
}

BodyHost* PhysicsWorldImpl::BodyOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kHostBody) return static_cast<BodyHost*>(o->getUserPointer());
  if (o->getUserIndex() == kHostTrigger) return static_cast<ColliderHost*>(o->getUserPointer())->body;
  return nullptr;
}

ColliderHost* PhysicsWorldImpl::ColliderOfShape(const btCollisionShape* s) {
  return s ? static_cast<ColliderHost*>(s->getUserPointer()) : nullptr;
}

ColliderHost* PhysicsWorldImpl::ColliderOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kHostBody) {
    auto* b = static_cast<BodyHost*>(o->getUserPointer());
    if (childIndex >= 0 && childIndex < b->compound->getNumChildShapes())
      return ColliderOfShape(b->compound->getChildShape(childIndex));
    return b->solids.empty() ? nullptr : b->solids.front();
  }
  if (o->getUserIndex() == kHostStatic || o->getUserIndex() == kHostTrigger)
    return static_cast<ColliderHost*>(o->getUserPointer());
  return nullptr;
}

int ReceiversOf(const Collider& c, SceneObject* out[2]) {
  int n = 0;
  Rigidbody* rb = c.AttachedRigidbody();
  if (rb) out[n++] = &rb->Owner();
  if (!rb || &rb->Owner() != &c.Owner()) out[n++] = &c.Owner();
  return n;
}

Vec3 PreStepPointVelocity(const ColliderHost* h, const Vec3& point) {
  if (!h || !h->body) return Vec3(0);
  const BodyHost& b = *h->body;
  return b.preVelocity + Cross(b.preAngular, point - b.preCom);
}

// ---- Membership ----

BodyHost* PhysicsWorldImpl::FindBodyFor(const Collider& c, const Rigidbody* skip) const {
  for (SceneObject* o = &c.Owner(); o; o = o->Parent()) {
    // Asking an object for its body casts each of its components in turn: a city's thousands of colliders would
    // pay that for every object above them.
    if (!bodyOwners.contains(o)) continue;
    Rigidbody* rb = o->Get<Rigidbody>();
    if (rb && rb != skip && rb->host.ptr) return rb->host.ptr;
  }
  return nullptr;
}

void PhysicsWorldImpl::AddCollider(Collider& c) {
  if (c.host.ptr) return;
  auto* h = new ColliderHost;
  h->world = this;
  h->collider = &c;
  h->owner = &c.Owner();
  c.host.ptr = h;
  h->index = colliders.size();
  h->serial = nextSerial++;
  colliders.push_back(h);
  if (c.IsTrigger()) triggerHosts.push_back(h);
  h->watch = &Watch(c.GetTransform());
  h->watch->colliders.push_back(h);
  BuildShape(*h);
  Attach(*h, FindBodyFor(c, nullptr));
  structureDirty = true;
}

void PhysicsWorldImpl::RemoveCollider(Collider& c) {
  ColliderHost* h = c.host.ptr;
  if (!h) return;
  SendExits(*h);
  Detach(*h);
  if (h->shapeDirty) EraseValue(dirtyShapes, h);
  EraseValue(h->watch->colliders, h);
  Unwatch(*h->watch);
  // Swap out, so unloading a city of static boxes stays linear.
  colliders[h->index] = colliders.back();
  colliders[h->index]->index = h->index;
  colliders.pop_back();
  EraseValue(triggerHosts, h);
  c.host.ptr = nullptr;
  delete h;
  structureDirty = true;
}

void PhysicsWorldImpl::Attach(ColliderHost& h, BodyHost* body) {
  ++shapesChanged;
  Collider& c = *h.collider;
  h.body = body;
  h.version = c.GetTransform().Version();
  h.parent = c.GetTransform().Parent();
  if (body && !c.IsTrigger()) {
    body->solids.push_back(&h);
    body->compoundDirty = true;
    return;
  }
  if (body) body->triggers.push_back(&h);
  Pose pose = ColliderWorldPose(h);
  h.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *h.object;
  o.setCollisionShape(h.shape.get());
  o.setWorldTransform(ToBt(pose.position, pose.rotation));
  o.setUserPointer(&h);
  o.setFriction(c.Material().dynamicFriction);
  o.setRestitution(c.Material().bounciness);
  if (c.IsTrigger()) {
    o.setUserIndex(kHostTrigger);
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.forceActivationState(ISLAND_SLEEPING);
    AddLoose(o, kGroupTrigger, body ? kMaskBodyTrigger : kMaskStaticTrigger);
  } else {
    o.setUserIndex(kHostStatic);
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o.forceActivationState(ISLAND_SLEEPING);
    AddLoose(o, kGroupStatic, kMaskStatic);
  }
}

// Static and trigger objects live only in the broadphase, not in the world's object list, which the step walks
// several times over; they never move by themselves, so the step has nothing to do with them.
void PhysicsWorldImpl::AddLoose(btCollisionObject& o, int group, int mask) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  o.setBroadphaseHandle(broadphase->createProxy(lo - pad, hi + pad, o.getCollisionShape()->getShapeType(), &o, group,
                                                mask, dispatcher.get()));
}

void PhysicsWorldImpl::RemoveLoose(btCollisionObject& o) {
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
  broadphase->destroyProxy(proxy, dispatcher.get());
  o.setBroadphaseHandle(nullptr);
}

void PhysicsWorldImpl::Detach(ColliderHost& h) {
  ++shapesChanged;
  if (h.object) {
    RemoveLoose(*h.object);
    h.object.reset();
  }
  if (BodyHost* b = h.body) {
    h.body = nullptr;
    if (std::find(b->solids.begin(), b->solids.end(), &h) != b->solids.end()) {
      EraseValue(b->solids, &h);
      // The compound still points at this shape; rebuild before the shape can go.
      RebuildCompound(*b);
    }
    EraseValue(b->triggers, &h);
  }
  h.childIndex = -1;
}

void PhysicsWorldImpl::AddBody(Rigidbody& rb) {
  ++shapesChanged;
  if (rb.host.ptr) return;
  auto* b = new BodyHost;
  b->world = this;
  b->rb = &rb;
  b->serial = nextSerial++;
  rb.host.ptr = b;
  ++bodyOwners[&rb.Owner()];
  // Parents come before their children, so that nested bodies write their poses back in the right order.
  for (const Transform* t = rb.GetTransform().Parent(); t; t = t->Parent()) ++b->depth;
  bodies.insert(std::upper_bound(bodies.begin(), bodies.end(), b,
                                 [](const BodyHost* x, const BodyHost* y) { return x->depth < y->depth; }),
                b);
  b->compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, kMinMass), nullptr, b->compound.get(),
                                                btVector3(1, 1, 1));
  b->body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b->body;
  body.setUserPointer(b);
  body.setUserIndex(kHostBody);
  // Gyroscopic terms would turn a body about the axes its locks hold still.
  body.setFlags((body.getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  b->watch = &Watch(rb.GetTransform());
  b->watch->body = b;

  std::vector<Collider*> found;
  rb.Owner().GetAllInChildren<Collider>(found, true);
  for (Collider* c : found) {
    ColliderHost* h = c->host.ptr;
    if (!h || h->world != this || FindBodyFor(*c, nullptr) != b) continue;
    Detach(*h);
    Attach(*h, b);
  }
  std::vector<WheelCollider*> wheelsFound;
  rb.Owner().GetAllInChildren<WheelCollider>(wheelsFound, true);
  for (WheelCollider* w : wheelsFound)
    if (std::find(wheels.begin(), wheels.end(), w) != wheels.end() && w->GetInParent<Rigidbody>() == &rb) {
      if (w->hostBody.ptr) EraseValue(w->hostBody.ptr->wheels, w);
      w->hostBody.ptr = b;
      b->wheels.push_back(w);
    }

  world->addRigidBody(&body, kGroupBody, rb.kinematic ? kMaskKinematic : kMaskBody);
  RebuildCompound(*b);
  ApplyBodyFlags(*b);
  body.setLinearVelocity(ToBt(rb.velocity));
  body.setAngularVelocity(ToBt(rb.angularVelocity));
  rb.GetTransform().ConsumeExternalMove();
  rb.currentPose = rb.previousPose = {rb.GetTransform().Position(), rb.GetTransform().Rotation()};
  structureDirty = true;
}

void PhysicsWorldImpl::RemoveBody(Rigidbody& rb) {
  ++shapesChanged;
  BodyHost* b = rb.host.ptr;
  if (!b) return;
  rb.velocity = FromBt(b->body->getLinearVelocity());
  rb.angularVelocity = FromBt(b->body->getAngularVelocity());
  for (JointHost* j : joints)
    if (j->a == b || j->b == b) DestroyConstraint(*j);
  world->removeRigidBody(b->body.get());
  std::vector<ColliderHost*> members = b->solids;
  members.insert(members.end(), b->triggers.begin(), b->triggers.end());
  b->solids.clear();
  b->triggers.clear();
  for (ColliderHost* h : members) {
    if (h->object) RemoveLoose(*h->object), h->object.reset();
    h->body = nullptr;
    if (h->collider->IsActiveAndEnabled()) Attach(*h, FindBodyFor(*h->collider, &rb));
  }
  for (WheelCollider* w : b->wheels) w->hostBody.ptr = nullptr;
  b->watch->body = nullptr;
  Unwatch(*b->watch);
  EraseValue(bodies, b);
  rb.host.ptr = nullptr;
  if (auto owner = bodyOwners.find(&rb.Owner()); owner != bodyOwners.end() && --owner->second == 0)
    bodyOwners.erase(owner);
  delete b;
  // Wheels under a body further up move to it.
  for (WheelCollider* w : wheels)
    if (!w->hostBody.ptr)
      if (Rigidbody* up = w->AttachedRigidbody(); up && up->host.ptr) {
        w->hostBody.ptr = up->host.ptr;
        up->host.ptr->wheels.push_back(w);
      }
  structureDirty = true;
}

void PhysicsWorldImpl::AddWheel(WheelCollider& w) {
  if (std::find(wheels.begin(), wheels.end(), &w) != wheels.end()) return;
  wheels.push_back(&w);
  if (Rigidbody* rb = w.AttachedRigidbody(); rb && rb->host.ptr) {
    w.hostBody.ptr = rb->host.ptr;
    rb->host.ptr->wheels.push_back(&w);
  }
}

void PhysicsWorldImpl::RemoveWheel(WheelCollider& w) {
  EraseValue(wheels, &w);
  if (w.hostBody.ptr) EraseValue(w.hostBody.ptr->wheels, &w);
  w.hostBody.ptr = nullptr;
}

void PhysicsWorldImpl::SendExits(ColliderHost& h) {
  ObjectId id = h.collider->Id();
  std::vector<std::pair<int, PairState>> contactExits, triggerExits;
  for (auto* map : {&contacts, &triggers}) {
    for (auto it = map->begin(); it != map->end();) {
      if (it->first.first == id || it->first.second == id) {
        it->second.points.clear();
        (map == &contacts ? contactExits : triggerExits).emplace_back(2, std::move(it->second));
        it = map->erase(it);
      } else {
        ++it;
      }
    }
  }
  if (!contactExits.empty() || !triggerExits.empty()) Dispatch(contactExits, triggerExits);
}

// ---- Keeping up with transforms ----

namespace {
void OnWatchedMove(void* context) {
  auto* w = static_cast<TransformWatch*>(context);
  if (w->queued) return;
  w->queued = true;
  w->world->moved.push_back(w);
}
}  // namespace

TransformWatch& PhysicsWorldImpl::Watch(Transform& t) {
  auto& slot = watches[&t];
  if (!slot) {
    slot = std::make_unique<TransformWatch>();
    slot->world = this;
    slot->transform = &t;
    t.SetMoveWatcher(&OnWatchedMove, slot.get());
  }
  return *slot;
}

void PhysicsWorldImpl::Unwatch(TransformWatch& w) {
  if (!w.colliders.empty() || w.body) return;
  w.transform->SetMoveWatcher(nullptr, nullptr);
  if (w.queued) EraseValue(moved, &w);
  watches.erase(w.transform);
}

}  // namespace bay
