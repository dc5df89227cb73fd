#pragma once
// Host-side state of the physics module. Only the module's own sources include this header, since it pulls in Bullet.

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace bay {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct PhysicsWorldImpl;
struct BodyHost;

/// What a Bullet collision object stands for; kept in its user index.
enum HostKind : int { kHostNone = 0, kHostBody = 1, kHostStatic = 2, kHostTrigger = 3 };

/// The colliders and body on one transform, told by the transform when it is moved from outside.
struct TransformWatch {
  PhysicsWorldImpl* world = nullptr;
  Transform* transform = nullptr;
  std::vector<ColliderHost*> colliders;
  BodyHost* body = nullptr;
  bool queued = false;
};

struct ColliderHost {
  PhysicsWorldImpl* world = nullptr;
  Collider* collider = nullptr;
  /// The collider's object, whose layer the passes over all triggers read without a stop at the collider.
  const SceneObject* owner = nullptr;
  std::unique_ptr<btCollisionShape> shape;  ///< User pointer: this host.
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::unique_ptr<btTriangleInfoMap> triangleInfo;  ///< Inner-edge normals of a triangle mesh.
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  /// Own object while static or a trigger; bodies hold solid colliders in their compound instead.
  std::unique_ptr<btCollisionObject> object;
  BodyHost* body = nullptr;
  int childIndex = -1;
  size_t index = 0;                   ///< In the world's collider list.
  uint64_t serial = 0;                ///< Order of joining the world; see `PhysicsWorldImpl::nextSerial`.
  const Transform* parent = nullptr;  ///< When it changes, the collider may belong to another body.
  TransformWatch* watch = nullptr;
  uint32_t version = ~0u;
  bool shapeDirty = true;
  float volume = 0;
  Pose localToBody;  ///< Shape centre relative to the body's object frame.
  Vec3 shapeScale{1};
};

struct BodyHost {
  PhysicsWorldImpl* world = nullptr;
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;  ///< User pointer: this host.
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderHost*> solids;
  std::vector<ColliderHost*> triggers;
  std::vector<WheelCollider*> wheels;
  bool compoundDirty = true;
  bool massDirty = true;
  Vec3 com{0};
  Vec3 inertia{1};
  // Queued until the next step.
  Vec3 force{0}, torque{0}, deltaV{0}, deltaW{0};
  bool hasMovePosition = false, hasMoveRotation = false;
  Vec3 movePosition{0};
  Quat moveRotation = kQuatIdentity;
  // Kept from before the step, for contact velocities.
  Vec3 preVelocity{0}, preAngular{0}, preCom{0};
  float dampingDt = -1, dampingDrag = -1, dampingAngular = -1;
  uint32_t writtenVersion = ~0u;
  bool movedFromOutside = false;  ///< Code moved its transform since the last step.
  int depth = 0;  ///< Ancestors of the body's object.
  uint64_t serial = 0;  ///< Order of joining the world; see `PhysicsWorldImpl::nextSerial`.
  TransformWatch* watch = nullptr;
  /// The solids its wheels' rays can reach (see `GatherWheelGround`): those whose broadphase leaves met the box
  /// `groundLo`..`groundHi` when it was searched, with those whose leaves grew since, up to `groundLogRead` of the
  /// world's `grownLeaves`. Kept while the broadphase's members stay those of `groundMembers`.
  std::vector<btCollisionObject*> ground;
  btVector3 groundLo{0, 0, 0}, groundHi{0, 0, 0};
  uint64_t groundLogRead = 0;
  uint64_t groundMembers = ~uint64_t{0};
};

struct JointHost {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyHost* a = nullptr;
  BodyHost* b = nullptr;
  /// Joint frames relative to each body's object (or the world), fixed when the joint is first made.
  bool hasFrames = false;
  btTransform frameA, frameB;
};

/// A touching or overlapping pair of colliders, keyed by their ids in order.
struct PairState {
  Ref<Collider> a, b;
  std::vector<ContactPoint> points;  ///< Normals point at `a`.
  Vec3 impulse{0};                   ///< On `a`.
  Vec3 relativeVelocity{0};          ///< `b` minus `a`.
  Vec3 bodyVelocityA{0}, bodyVelocityB{0};  ///< Each side's body velocity before the step; zero without a body.
};
using PairKey = std::pair<ObjectId, ObjectId>;

struct PhysicsWorldImpl {
  PhysicsWorldImpl();
  ~PhysicsWorldImpl();

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;
  Vec3 gravity{0, -9.81f, 0};

  std::vector<ColliderHost*> colliders;  ///< Registered, in registration order.
  std::vector<ColliderHost*> triggerHosts;
  std::vector<BodyHost*> bodies;
  std::vector<BodyHost*> movedBodies;  ///< Scratch of `Sync`.
  /// Objects that carry a registered body, with how many: finding the body over a collider asks each object up the
  /// tree, and most have none. Only looked up, never walked, so its order cannot show.
  std::unordered_map<const SceneObject*, int> bodyOwners;
  std::vector<WheelCollider*> wheels;
  std::vector<JointHost*> joints;
  std::map<PairKey, PairState> contacts, triggers;
  float lastStep = 0.02f;
  /// Colliders and bodies are numbered as they join the world. Contacts are solved in the order of these numbers,
  /// which one more collider elsewhere does not reorder, and a world built the same way numbers them the same.
  uint64_t nextSerial = 1;
  bool structureDirty = true;
  std::unordered_map<const Transform*, std::unique_ptr<TransformWatch>> watches;  ///< Looked up only, never walked.
  std::vector<TransformWatch*> moved;  ///< Moved from outside since the last sync, in order.
  std::vector<ColliderHost*> dirtyShapes;
  /// Solids whose broadphase leaf grew, or that joined the broadphase, in order: a body's wheels keep what their
  /// last search found and add what this tells of, instead of searching the whole broadphase before each probe.
  /// Leaves that shrink or stay need no word, for what a search would find then is already kept.
  std::vector<btCollisionObject*> grownLeaves;
  uint64_t grownLeavesBase = 0;  ///< The log position of `grownLeaves`' first entry; earlier ones were dropped.
  uint64_t broadphaseMembers = 0;  ///< Moves on when an object leaves the broadphase: kept searches may name it.
  void LeafGrew(btCollisionObject* o);
  /// A solid: what a wheel may stand on.
  static bool MayBeGround(const btCollisionObject* o) {
    return o->getUserIndex() == kHostBody || o->getUserIndex() == kHostStatic;
  }
  void LeftBroadphase();

  /// The last overlap test of a trigger pair, kept while the pair stays in the broadphase: a pair whose two objects
  /// stand where they stood, with the same shapes, finds what it found before (most trigger pairs rest from step to
  /// step: sensors of parked or held-up cars, people standing in a volume).
  struct TriggerPairTest {
    btTransform self, other;
    const btCollisionShape* selfShape = nullptr;
    const btCollisionShape* otherShape = nullptr;
    uint64_t shapes = 0;    ///< `shapesChanged` when tested.
    uint64_t usedIn = 0;    ///< The trigger pass that last used it.
    int revisions = -1;     ///< Of the compound shapes' children.
    /// With a compound on either side: the layers that chose which of its children were tested.
    std::vector<uint8_t> layers;
    std::vector<ColliderHost*> found;
  };
  struct ObjectPairHash {
    size_t operator()(const std::pair<const btCollisionObject*, const btCollisionObject*>& p) const {
      return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
    }
  };
  /// Looked up only, never walked in an order that matters: an entry not used by a pass is dropped after it.
  std::unordered_map<std::pair<const btCollisionObject*, const btCollisionObject*>, TriggerPairTest, ObjectPairHash>
      triggerPairTests;
  uint64_t triggerPasses = 0;
  /// A step moved bodies since the query-only triggers they carry (hit boxes on bones, on layers that meet nothing)
  /// were last placed. Nothing pairs with those, so only a query that may find them brings them up to date.
  bool queryBoxesStale = false;
  std::vector<ColliderHost*> carriedTriggers;  ///< Scratch of `CollectTriggers`: the triggers on bodies that pair.
  /// A trigger and a collider it overlaps, in the order of their ids.
  struct TriggerMeet {
    PairKey key;
    Collider* a;
    Collider* b;
  };
  std::vector<TriggerMeet> triggerMeets;  ///< Scratch of `CollectTriggers`: what overlaps this pass.
  std::vector<uint8_t> triggerPairLayers;  ///< Scratch of `TestTriggerPair`.
  /// Moves on whenever a shape is built or a collider or body joins, leaves or changes its body, so a kept test
  /// never stands for objects or shapes that have gone (their memory may be reused at once).
  uint64_t shapesChanged = 0;

  // Membership.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void AddWheel(WheelCollider& w);
  void RemoveWheel(WheelCollider& w);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);
  BodyHost* FindBodyFor(const Collider& c, const Rigidbody* skip) const;
  void Attach(ColliderHost& h, BodyHost* body);
  void AddLoose(btCollisionObject& o, int group, int mask);
  void RemoveLoose(btCollisionObject& o);
  void Detach(ColliderHost& h);
  void SendExits(ColliderHost& h);

  // Shapes and bodies.
  void BuildShape(ColliderHost& h);
  void RebuildCompound(BodyHost& b);
  void ApplyMassProps(BodyHost& b);
  void ApplyBodyFlags(BodyHost& b);
  Pose ColliderWorldPose(const ColliderHost& h) const;
  Pose BodyObjectPose(const BodyHost& b) const;
  void PlaceBody(BodyHost& b, const Pose& objectPose, bool teleportKinematic);
  void CreateConstraint(JointHost& j);
  void DestroyConstraint(JointHost& j);

  TransformWatch& Watch(Transform& t);
  void Unwatch(TransformWatch& w);

  // Step.
  void Sync();
  void SyncBody(BodyHost& b);
  bool SyncCollider(ColliderHost& h, bool moved, std::vector<std::unique_ptr<btCollisionShape>>& graveyard);
  void Step(float dt);
  void StepSimulation(float dt);
  void ApplyQueued(BodyHost& b, float dt);
  void StepWheels(float dt);
  void ProbeWheels();
  void WriteBack();
  void CollectContacts();
  void CollectTriggers();
  void KeepTriggerBoxesMoving();
  /// Brings the query-only triggers carried by bodies to where their bodies stand, when a query that may find them
  /// comes after a step moved the bodies.
  void RefreshQueryBoxes(int32_t mask, bool hitTriggers);
  /// A collider on a layer that meets no layer: only queries find it.
  static bool IsQueryOnly(const ColliderHost& h) { return Physics::CollisionMaskOf(h.owner->layer) == 0; }
  /// Places a trigger carried by a body where its transform now puts it, and refreshes its broadphase box.
  void PlaceCarriedTrigger(ColliderHost& h);
  /// The colliders of `other` that the trigger `self` overlaps, tested again only when either has moved.
  const std::vector<ColliderHost*>& TestTriggerPair(const btCollisionObject* self, const btCollisionObject* other);
  void Dispatch(std::vector<std::pair<int, PairState>>& contactEvents,
                std::vector<std::pair<int, PairState>>& triggerEvents);

  static ColliderHost* ColliderOf(const btCollisionObject* o, int childIndex);
  static ColliderHost* ColliderOfShape(const btCollisionShape* s);
  static int LayerOf(const btCollisionObject* o);
  static BodyHost* BodyOf(const btCollisionObject* o);
};

/// Brings the body's `ground` up to date with the solids near the rays of its wheels, for their probes: searched
/// anew, or kept from the last search when the rays still lie in the box it searched.
void GatherWheelGround(BodyHost& body);
/// Velocity of a body's point before the current step (zero for static colliders).
Vec3 PreStepPointVelocity(const ColliderHost* h, const Vec3& point);
/// Receivers of a collider's callbacks: its body's object, then its own if different.
int ReceiversOf(const Collider& c, SceneObject* out[2]);
/// Whether a Bullet object passes a query's mask and trigger choice.
bool QueryAccepts(const btCollisionObject* o, ColliderHost* h, int32_t mask, bool hitTriggers);
/// Where a ray from outside a box (half sizes `half`, placed at `world`) first enters it, exactly: the distance
/// along the unit vector `dir` and the face's outward normal. False when it misses within `length`, and when it
/// starts inside or on the box.
bool RayEntersBox(const btTransform& world, const btVector3& half, const Vec3& origin, const Vec3& dir, float length,
                  float* t, Vec3* normal);
/// Whether a point lies in a box (half sizes `half`, placed at `world`), its faces included.
bool BoxHolds(const btTransform& world, const btVector3& half, const Vec3& point);

// Shared by the module's sources.
// Broadphase groups: bodies meet everything; statics meet bodies and the triggers that ride on bodies. Trigger pairs
// are found by the broadphase but never reach the solver: the trigger pass tests them itself after the step.
inline constexpr int kGroupBody = 1;
inline constexpr int kGroupStatic = 2;
inline constexpr int kGroupTrigger = 4;
inline constexpr int kMaskBody = kGroupBody | kGroupStatic | kGroupTrigger;
inline constexpr int kMaskKinematic = kGroupBody | kGroupTrigger;
inline constexpr int kMaskStatic = kGroupBody | kGroupTrigger;
inline constexpr int kMaskStaticTrigger = kGroupBody | kGroupTrigger;
inline constexpr int kMaskBodyTrigger = kGroupBody | kGroupStatic | kGroupTrigger;

// Thin rounded edges keep boxes close to their true size; a seam between abutting boxes dips by under a millimetre.
inline constexpr float kBoxMargin = 0.01f;
inline constexpr float kHullMargin = 0.005f;
inline constexpr float kMeshMargin = 0.01f;
inline constexpr float kSleepLinear = 0.08f;  // m/s
inline constexpr float kSleepAngular = 0.1f;  // rad/s
// Bullet keeps contact points up to 2 cm apart; a new contact counts once the gap closes to this.
inline constexpr float kContactEnterGap = 0.005f;
inline constexpr float kMinMass = 1e-4f;
inline constexpr float kPoseEpsilon = 1e-5f;
inline constexpr int kCompoundTreeChildren = 8;

inline Pose Relative(const Pose& parent, const Pose& child) {
  Quat inv = Inverse(parent.rotation);
  return {inv * (child.position - parent.position), NormalizeQuat(inv * child.rotation)};
}

inline bool Near(const Pose& a, const Pose& b) {
  return SqrLength(a.position - b.position) < kPoseEpsilon * kPoseEpsilon &&
         std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - kPoseEpsilon;
}

inline Vec3 AbsScale(const Transform& t) { return glm::abs(t.LossyScale()); }

template <class T>
inline void EraseValue(std::vector<T>& v, const T& x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

inline bool WantsCallback(const SceneObject& o, uint32_t bit) {
  for (auto& c : o.Components())
    if ((c->Type().callbacks & bit) && c->IsActiveAndEnabled()) return true;
  return false;
}

/// Where the collider's shape stands in the world, as Bullet takes it.
inline btTransform ShapeWorld(const ColliderHost& h) {
  Pose p = h.world->ColliderWorldPose(h);
  return ToBt(p.position, p.rotation);
}

/// The collider a collision wrapper stands for: a child shape's own, else its object's.
ColliderHost* HostOfWrapper(const btCollisionObjectWrapper* w, int index);

}  // namespace bay
