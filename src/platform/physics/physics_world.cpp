#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_host.h"
#include "platform/render/mesh_data.h"

namespace bay {
namespace {

PhysicsWorld* current = nullptr;

// Broadphase groups: bodies meet everything; statics meet bodies and the triggers that ride on bodies. Trigger pairs
// are found by the broadphase but never reach the solver: the trigger pass tests them itself after the step.
constexpr int kGroupBody = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupTrigger = 4;
constexpr int kMaskBody = kGroupBody | kGroupStatic | kGroupTrigger;
constexpr int kMaskKinematic = kGroupBody | kGroupTrigger;
constexpr int kMaskStatic = kGroupBody | kGroupTrigger;
constexpr int kMaskStaticTrigger = kGroupBody | kGroupTrigger;
constexpr int kMaskBodyTrigger = kGroupBody | kGroupStatic | kGroupTrigger;

// Thin rounded edges keep boxes close to their true size; a seam between abutting boxes dips by under a millimetre.
constexpr float kBoxMargin = 0.01f;
constexpr float kHullMargin = 0.005f;
constexpr float kMeshMargin = 0.01f;
constexpr float kSleepLinear = 0.08f;  // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s
// Bullet keeps contact points up to 2 cm apart; a new contact counts once the gap closes to this.
constexpr float kContactEnterGap = 0.005f;
constexpr float kMinMass = 1e-4f;
constexpr float kPoseEpsilon = 1e-5f;
constexpr int kCompoundTreeChildren = 8;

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

ColliderHost* HostOfWrapper(const btCollisionObjectWrapper* w, int index) {
  if (ColliderHost* h = PhysicsWorldImpl::ColliderOfShape(w->getCollisionShape())) return h;
  return PhysicsWorldImpl::ColliderOf(w->getCollisionObject(), index);
}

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

// Two touching surfaces average their friction and bounciness.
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
  cp.m_combinedFriction = 0.5f * (fa + fb);
  cp.m_combinedRestitution = 0.5f * (ma.bounciness + mb.bounciness);
  if (edgeBroadphase) {
    FlattenInternalEdge(cp, w1, true, edgeBroadphase);
    FlattenInternalEdge(cp, w0, false, edgeBroadphase);
    SmoothMeshEdge(cp, w0, part0, index0, w1, part1, index1);
  }
  return true;
}

Pose Relative(const Pose& parent, const Pose& child) {
  Quat inv = Inverse(parent.rotation);
  return {inv * (child.position - parent.position), NormalizeQuat(inv * child.rotation)};
}

bool Near(const Pose& a, const Pose& b) {
  return SqrLength(a.position - b.position) < kPoseEpsilon * kPoseEpsilon &&
         std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - kPoseEpsilon;
}

Vec3 AbsScale(const Transform& t) { return glm::abs(t.LossyScale()); }

template <class T>
void EraseValue(std::vector<T>& v, const T& x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

bool WantsCallback(const SceneObject& o, uint32_t bit) {
  for (auto& c : o.Components())
    if ((c->Type().callbacks & bit) && c->IsActiveAndEnabled()) return true;
  return false;
}

}  // namespace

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
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(ToBt(gravity));
  world->setForceUpdateAllAabbs(false);
  filter = std::make_unique<LayerFilter>();
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  gContactAddedCallback = &CombineMaterials;
  dispatcher->setNearCallback(&SkipTriggers);
  gCompoundChildShapePairCallback = &ChildLayersCollide;
  gCompoundCompoundChildShapePairCallback = &ChildLayersCollide;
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
      return static_cast<ColliderHost*>(o->getUserPointer())->collider->Owner().layer;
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
  c.host.ptr = h;
  h->index = colliders.size();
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
  if (rb.host.ptr) return;
  auto* b = new BodyHost;
  b->world = this;
  b->rb = &rb;
  rb.host.ptr = b;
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

// ---- Shapes and bodies ----

Pose PhysicsWorldImpl::ColliderWorldPose(const ColliderHost& h) const {
  const Transform& t = h.collider->GetTransform();
  Quat q = t.Rotation();
  Vec3 offset = h.collider->Kind() == ColliderKind::Mesh ? Vec3(0) : h.collider->Center() * t.LossyScale();
  return {t.Position() + q * offset, q};
}

Pose PhysicsWorldImpl::BodyObjectPose(const BodyHost& b) const {
  const btTransform& t = b.body->getCenterOfMassTransform();
  Quat q = NormalizeQuat(FromBt(t.getRotation()));
  return {FromBt(t.getOrigin()) - q * b.com, q};
}

void PhysicsWorldImpl::BuildShape(ColliderHost& h) {
  Collider& c = *h.collider;
  Vec3 s = AbsScale(c.GetTransform());
  h.shapeScale = s;
  std::unique_ptr<btCollisionShape> shape;
  switch (c.Kind()) {
    case ColliderKind::Box: {
      Vec3 half = glm::max(static_cast<BoxCollider&>(c).Size() * s * 0.5f, Vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
      h.volume = 8 * half.x * half.y * half.z;
      shape = std::move(box);
      break;
    }
    case ColliderKind::Sphere: {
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
        h.volume = d.x() * d.y() * d.z();
        shape = std::move(hull);
      } else {
        h.meshVertices.clear();
        for (const Vec3& p : mesh->positions) h.meshVertices.insert(h.meshVertices.end(), {p.x, p.y, p.z});
        h.meshIndices.assign(mesh->indices.begin(), mesh->indices.end());
        for (int& i : h.meshIndices)
          if (i < 0 || i >= static_cast<int>(mesh->positions.size())) i = 0;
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
  shape->setUserPointer(&h);
  h.shape = std::move(shape);
  h.shapeDirty = false;
}

void PhysicsWorldImpl::RebuildCompound(BodyHost& b) {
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
  b.com = rb.customCenterOfMass ? rb.centerOfMass : volume > 0 ? weighted / volume : Vec3(0);
  for (size_t i = 0; i < b.solids.size(); ++i) {
    ColliderHost* h = b.solids[i];
    fresh->addChildShape(ToBt(h->localToBody.position - b.com, h->localToBody.rotation), h->shape.get());
    h->childIndex = static_cast<int>(i);
  }
  if (rb.customInertia) {
    b.inertia = rb.inertia;
  } else {
    Vec3 inertia(0);
    float mass = std::max(rb.mass, kMinMass);
    for (ColliderHost* h : b.solids) {
      float share = volume > 0 ? mass * h->volume / volume : mass / static_cast<float>(b.solids.size());
      btVector3 local;
      h->shape->calculateLocalInertia(share, local);
      Mat3 r = glm::mat3_cast(h->localToBody.rotation);
      Mat3 world = r * Mat3(Vec3(local.x(), 0, 0), Vec3(0, local.y(), 0), Vec3(0, 0, local.z())) * glm::transpose(r);
      Vec3 d = h->localToBody.position - b.com;
      inertia += Vec3(world[0][0], world[1][1], world[2][2]) +
                 share * Vec3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
    }
    if (b.solids.empty()) inertia = Vec3(mass * 0.1f);
    b.inertia = glm::max(inertia, Vec3(1e-6f));
  }
  // A lone shape at the centre of mass needs no compound around it, which saves a level in every collision test.
  bool direct = b.solids.size() == 1 && &b.solids[0]->collider->Owner() == &rb.Owner() &&
                SqrLength(b.solids[0]->localToBody.position - b.com) < 1e-12f &&
                std::abs(b.solids[0]->localToBody.rotation.w) > 1.0f - 1e-7f;
  b.body->setCollisionShape(direct ? b.solids[0]->shape.get() : static_cast<btCollisionShape*>(fresh.get()));
  b.compound = std::move(fresh);
  if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle()) {
    proxy->m_collisionFilterMask = b.solids.empty() ? 0 : rb.kinematic ? kMaskKinematic : kMaskBody;
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
  }
  b.compoundDirty = false;
  ApplyMassProps(b);
  PlaceBody(b, bodyPose, true);
  if (rb.detection == CollisionDetection::Continuous && !b.solids.empty()) {
    btVector3 lo, hi;
    b.body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = 0.5f * (hi - lo);
    float smallest = std::min({half.x(), half.y(), half.z()});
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
    world->removeRigidBody(&body);
    if (rb.kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(DISABLE_DEACTIVATION);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(ACTIVE_TAG);
    }
    ApplyMassProps(b);
    world->addRigidBody(&body, kGroupBody, b.solids.empty() ? 0 : rb.kinematic ? kMaskKinematic : kMaskBody);
  } else {
    ApplyMassProps(b);
  }
  body.setGravity(rb.useGravity && !rb.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
  body.activate(true);
}

void PhysicsWorldImpl::PlaceBody(BodyHost& b, const Pose& objectPose, bool teleportKinematic) {
  btTransform t = ToBt(objectPose.position + objectPose.rotation * b.com, objectPose.rotation);
  btRigidBody& body = *b.body;
  if (body.isKinematicObject() && !teleportKinematic) {
    body.setWorldTransform(t);
  } else {
    body.setCenterOfMassTransform(t);
    body.setInterpolationWorldTransform(t);
  }
  if (body.getBroadphaseHandle()) world->updateSingleAabb(&body);
  if (!body.isKinematicObject()) body.activate(true);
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

// ---- Step ----

bool PhysicsWorldImpl::SyncCollider(ColliderHost& h, bool moved,
                                    std::vector<std::unique_ptr<btCollisionShape>>& graveyard) {
  bool bodyChanged = false;
  const Transform& t = h.collider->GetTransform();
  if (moved) {
    uint32_t version = t.Version();
    moved = version != h.version;
    h.version = version;
  }
  if (moved) {
    if (SqrLength(AbsScale(t) - h.shapeScale) > 1e-10f) h.shapeDirty = true;
    if (t.Parent() != h.parent) {
      h.parent = t.Parent();
      if (BodyHost* owner = FindBodyFor(*h.collider, nullptr); owner != h.body) {
        if (h.body) bodyChanged = true;
        Detach(h);
        Attach(h, owner);
        if (owner) owner->compoundDirty = true, bodyChanged = true;
      }
    }
  }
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
  bool checkBodies = structureDirty;
  std::vector<TransformWatch*> queue;
  queue.swap(moved);
  for (TransformWatch* w : queue) w->queued = false;
  for (size_t i = 0; i < queue.size(); ++i) {
    TransformWatch* w = queue[i];
    if (w->body) checkBodies = true;
    // Re-attaching may drop this watch's list entries; walk a copy.
    std::vector<ColliderHost*> list = w->colliders;
    for (ColliderHost* h : list) checkBodies |= SyncCollider(*h, true, graveyard);
  }
  std::vector<ColliderHost*> reshaped;
  reshaped.swap(dirtyShapes);
  for (ColliderHost* h : reshaped)
    if (h->shapeDirty) checkBodies |= SyncCollider(*h, false, graveyard);
  if (!checkBodies) {
    structureDirty = false;
    return;
  }
  for (BodyHost* b : bodies) {
    Transform& t = b->rb->GetTransform();
    bool moved = t.ConsumeExternalMove();
    if (moved && (!IsFinite(t.Position()) || !IsFinite(t.Rotation()))) {
      Log::Error("physics: body '{}' was given a non-finite pose; it stays where it was", b->rb->Owner().Path());
      Pose keep = BodyObjectPose(*b);
      t.SetPoseFromSimulation(keep.position, keep.rotation);
      t.ConsumeExternalMove();
      continue;
    }
    if (b->compoundDirty) {
      RebuildCompound(*b);
    } else if (moved) {
      PlaceBody(*b, {t.Position(), t.Rotation()}, true);
    }
    if (b->massDirty) ApplyMassProps(*b);
    if (moved) b->rb->currentPose = b->rb->previousPose = {t.Position(), t.Rotation()};
  }
  for (JointHost* j : joints)
    if (!j->constraint) CreateConstraint(*j);
  structureDirty = false;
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
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(q * local));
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
    if ((body.isKinematicObject() && !moved) || (!body.isActive() && t.Version() == b->writtenVersion)) {
      rb.previousPose = rb.currentPose;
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
}  // namespace

void PhysicsWorldImpl::CollectTriggers() {
  if (triggerHosts.empty() && triggers.empty()) return;
  std::map<PairKey, PairState> now;
  for (ColliderHost* h : triggerHosts) {
    if (!h->object || !h->body) continue;
    Pose p = ColliderWorldPose(*h);
    h->object->setWorldTransform(ToBt(p.position, p.rotation));
    world->updateSingleAabb(h->object.get());
    h->version = h->collider->GetTransform().Version();
  }
  // The step found its pairs before it moved the bodies; bring them up to date so entries fall on this step.
  for (BodyHost* b : bodies)
    if (b->body->isActive()) world->updateSingleAabb(b->body.get());
  broadphase->calculateOverlappingPairs(dispatcher.get());
  btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    bool t0 = o0->getUserIndex() == kHostTrigger, t1 = o1->getUserIndex() == kHostTrigger;
    if (!t0 && !t1) continue;
    btCollisionObject* self = t0 ? o0 : o1;
    btCollisionObject* other = t0 ? o1 : o0;
    auto* h = static_cast<ColliderHost*>(self->getUserPointer());
    TriggerProbe probe(self);
    world->contactPairTest(self, other, probe);
    int layer = h->collider->Owner().layer;
    for (ColliderHost* found : probe.found) {
      if (found == h || (h->body && found->body == h->body)) continue;
      if (!Physics::LayersCollide(layer, found->collider->Owner().layer)) continue;
      bool selfFirst = h->collider->Id() < found->collider->Id();
      PairKey key = selfFirst ? PairKey{h->collider->Id(), found->collider->Id()}
                              : PairKey{found->collider->Id(), h->collider->Id()};
      PairState& s = now[key];
      s.a = selfFirst ? h->collider : found->collider;
      s.b = selfFirst ? found->collider : h->collider;
    }
  }
  std::vector<std::pair<int, PairState>> events;
  for (auto& [key, state] : now) events.emplace_back(triggers.count(key) ? 1 : 0, state);
  for (auto& [key, state] : triggers)
    if (!now.count(key)) events.emplace_back(2, std::move(state));
  triggers = std::move(now);
  std::vector<std::pair<int, PairState>> none;
  if (!events.empty()) Dispatch(none, events);
}

void PhysicsWorldImpl::Dispatch(std::vector<std::pair<int, PairState>>& contactEvents,
                                std::vector<std::pair<int, PairState>>& triggerEvents) {
  auto live = [](Collider* c) { return c && c->IsActiveAndEnabled(); };
  for (auto& [which, s] : contactEvents) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? s.a.Get() : s.b.Get();
      Collider* other = side == 0 ? s.b.Get() : s.a.Get();
      if (!self || !other || (which != 2 && (!live(self) || !live(other)))) continue;
      SceneObject* receivers[2];
      int n = ReceiversOf(*self, receivers);
      bool wanted = false;
      for (int i = 0; i < n; ++i) wanted = wanted || WantsCallback(*receivers[i], kCbCollision);
      if (!wanted) continue;
      Collision c;
      c.collider = other;
      c.rigidbody = other->AttachedRigidbody();
      c.object = &other->Owner();
      c.transform = c.rigidbody ? &c.rigidbody->GetTransform() : &other->GetTransform();
      c.thisCollider = self;
      float sign = side == 0 ? 1.0f : -1.0f;
      c.relativeVelocity = s.relativeVelocity * sign;
      c.impulse = s.impulse * sign;
      c.contacts.reserve(s.points.size());
      for (const ContactPoint& p : s.points)
        c.contacts.push_back({p.point, p.normal * sign, p.separation, self, other});
      for (int i = 0; i < n; ++i) receivers[i]->SendCollision(which, c);
    }
  }
  for (auto& [which, s] : triggerEvents) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? s.a.Get() : s.b.Get();
      Collider* other = side == 0 ? s.b.Get() : s.a.Get();
      if (!self || !other || (which != 2 && (!live(self) || !live(other)))) continue;
      SceneObject* receivers[2];
      int n = ReceiversOf(*self, receivers);
      for (int i = 0; i < n; ++i)
        if (WantsCallback(*receivers[i], kCbTrigger)) receivers[i]->SendTrigger(which, *other);
    }
  }
}

// ---- Wheels ----

void PhysicsWorldImpl::StepWheels(float dt) {
  for (BodyHost* b : bodies) {
    if (b->wheels.empty()) continue;
    int grounded = 0;
    for (WheelCollider* w : b->wheels)
      if (w->IsActiveAndEnabled() && w->Probe(*b)) ++grounded;
    for (WheelCollider* w : b->wheels)
      if (w->IsActiveAndEnabled()) w->Simulate(*b, dt, grounded);
  }
}

}  // namespace bay
