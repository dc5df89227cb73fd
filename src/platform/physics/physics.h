#pragma once
/// Scene queries (rays, sweeps, overlaps), the 32-layer collision matrix and the records they return. Every query
/// works on the current `PhysicsWorld` and first brings it up to date with colliders created or moved since the last
/// step. Results are sorted by distance; a ray or sweep ignores any collider it starts inside.

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/core/layer_count.h"
#include "platform/math/math.h"

namespace bay {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

namespace detail {
/// A pointer to host state that a copied component does not share.
template <class T>
struct HostSlot {
  T* ptr = nullptr;
  HostSlot() = default;
  HostSlot(const HostSlot&) {}
  HostSlot& operator=(const HostSlot&) { return *this; }
};
}  // namespace detail

/// Colliders on this layer are left out of queries that pass no mask.
inline constexpr int kIgnoreRaycastLayer = 2;

/// Bit masks of layers by number; the names of the layers belong to content.
struct LayerMask {
  static constexpr int32_t kNone = 0;
  static constexpr int32_t kAll = ~0;
  static constexpr int32_t kDefaultRaycast = ~(1 << kIgnoreRaycastLayer);
  static constexpr int32_t Of(int layer) { return layer >= 0 && layer < kLayerCount ? int32_t(1u << layer) : 0; }
  template <class... Layers>
  static constexpr int32_t Of(int first, Layers... rest) {
    return Of(first) | Of(rest...);
  }
  static constexpr bool Contains(int32_t mask, int layer) { return (mask & Of(layer)) != 0; }
};

/// Whether a query reports trigger colliders; `UseGlobal` follows `Physics::QueriesHitTriggers()`.
enum class TriggerQuery { UseGlobal, Ignore, Collide };

/// How `Rigidbody::AddForce` treats its vector: force (N) and acceleration (m/s²) act over one step; impulse (N·s)
/// and velocity change (m/s) at once. Acceleration and velocity change ignore mass.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

/// A world-space axis-aligned box.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};  ///< Half size (m).
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const;
  Vec3 ClosestPoint(const Vec3& p) const;
  float SqrDistance(const Vec3& p) const;
};

struct Pose {
  Vec3 position{0};
  Quat rotation = kQuatIdentity;
};

/// One hit of a ray or sweep.
struct RaycastHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;   ///< The collider's own object.
  Rigidbody* rigidbody = nullptr;  ///< The body the collider belongs to, or nullptr for a static collider.
  Transform* transform = nullptr;  ///< The body's transform, else the collider's.
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;      ///< Along the direction from the origin (m).
  int triangleIndex = -1;  ///< For triangle meshes.
  bool isTrigger = false;
};

/// How two touching surfaces combine their friction: the mean, or the smaller when either side asks for it.
enum class FrictionCombine { Average, Minimum };

/// Friction and bounciness of a surface; two touching surfaces average them unless one asks for the minimum.
struct PhysicsMaterial {
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;  ///< 0..1.
  FrictionCombine frictionCombine = FrictionCombine::Average;
};

/// One point of a contact, as seen by the receiver of the callback.
struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};        ///< Points at the receiver.
  float separation = 0;  ///< Negative while penetrating (m).
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// What `OnCollisionEnter/Stay/Exit` receive. Pointers are valid during the callback.
struct Collision {
  Collider* collider = nullptr;    ///< The other collider.
  Rigidbody* rigidbody = nullptr;  ///< The other collider's body, if any.
  SceneObject* object = nullptr;   ///< The other collider's own object.
  Transform* transform = nullptr;  ///< The other body's transform, else the other collider's.
  Collider* thisCollider = nullptr;
  /// The other side's velocity minus the receiver's at the contact, before the step that found it (m/s).
  Vec3 relativeVelocity{0};
  /// The other body's own velocity before that step (m/s), without what its spin adds at the contact; zero for a
  /// collider without a body.
  Vec3 otherBodyVelocity{0};
  Vec3 impulse{0};  ///< Total impulse on the receiver this step (N·s).
  std::vector<ContactPoint> contacts;
};

/// The global side of the physics host: queries, the layer matrix and gravity.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static bool LayersCollide(int a, int b) { return !GetIgnoreLayerCollision(a, b); }
  /// Mask of the layers that collide with `layer`.
  static int32_t CollisionMaskOf(int layer);
  static void ResetLayerCollisions();

  /// Whether queries with `TriggerQuery::UseGlobal` hit triggers (default true).
  static bool QueriesHitTriggers() { return queriesHitTriggers; }

  /// How far the frame's time lies past the last physics step, in steps (0..1): the `alpha` for
  /// `Rigidbody::InterpolatedPose`, which then draws bodies one step behind, smoothly.
  static float InterpolationAlpha();

  static Vec3 Gravity();
  static void SetGravity(const Vec3& g);

  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr,
                      float maxDistance = kInfinity, int32_t mask = LayerMask::kDefaultRaycast,
                      TriggerQuery triggers = TriggerQuery::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            int32_t mask = LayerMask::kDefaultRaycast,
                                            TriggerQuery triggers = TriggerQuery::UseGlobal);
  /// Fills `out` with the nearest hits and returns how many; the rest are dropped.
  static int RaycastNonAlloc(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> out,
                             float maxDistance = kInfinity, int32_t mask = LayerMask::kDefaultRaycast,
                             TriggerQuery triggers = TriggerQuery::UseGlobal);
  /// True when something lies between the two points.
  static bool Linecast(const Vec3& from, const Vec3& to, RaycastHit* hit = nullptr,
                       int32_t mask = LayerMask::kDefaultRaycast, TriggerQuery triggers = TriggerQuery::UseGlobal);

  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit = nullptr,
                         float maxDistance = kInfinity, int32_t mask = LayerMask::kDefaultRaycast,
                         TriggerQuery triggers = TriggerQuery::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance = kInfinity, int32_t mask = LayerMask::kDefaultRaycast,
                                               TriggerQuery triggers = TriggerQuery::UseGlobal);
  /// The capsule runs between the centres of its two end spheres.
  static bool CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                          RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                          int32_t mask = LayerMask::kDefaultRaycast, TriggerQuery triggers = TriggerQuery::UseGlobal);
  static bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit* hit = nullptr,
                      const Quat& orientation = kQuatIdentity, float maxDistance = kInfinity,
                      int32_t mask = LayerMask::kDefaultRaycast, TriggerQuery triggers = TriggerQuery::UseGlobal);

  /// Colliders overlapping the shape, nearest first (by distance from the shape's centre to their bounds).
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int32_t mask = LayerMask::kAll,
                                              TriggerQuery triggers = TriggerQuery::UseGlobal);
  static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& orientation = kQuatIdentity, int32_t mask = LayerMask::kAll,
                                           TriggerQuery triggers = TriggerQuery::UseGlobal);
  static std::vector<Collider*> OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius,
                                               int32_t mask = LayerMask::kAll,
                                               TriggerQuery triggers = TriggerQuery::UseGlobal);
  /// Colliders that `collider`'s own shape would sink into deeper than `tolerance` (m) if its object stood `offset`
  /// (m) away, itself excluded.
  static std::vector<Collider*> OverlapCollider(const Collider& collider, const Vec3& offset, float tolerance = 0,
                                                int32_t mask = LayerMask::kAll,
                                                TriggerQuery triggers = TriggerQuery::UseGlobal);
  static bool CheckSphere(const Vec3& center, float radius, int32_t mask = LayerMask::kDefaultRaycast,
                          TriggerQuery triggers = TriggerQuery::UseGlobal);
  static bool CheckCapsule(const Vec3& point0, const Vec3& point1, float radius,
                           int32_t mask = LayerMask::kDefaultRaycast, TriggerQuery triggers = TriggerQuery::UseGlobal);
  static bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation = kQuatIdentity,
                       int32_t mask = LayerMask::kDefaultRaycast, TriggerQuery triggers = TriggerQuery::UseGlobal);

  /// Direction and distance that separate collider `a` placed at pose A from `b` at pose B; false when apart.
  /// Works for convex colliders (box, sphere, capsule, convex mesh).
  static bool ComputePenetration(const Collider& a, const Vec3& positionA, const Quat& rotationA, const Collider& b,
                                 const Vec3& positionB, const Quat& rotationB, Vec3* direction, float* distance);

 private:
  static inline std::array<uint32_t, kLayerCount> ignoreMatrix{};
  static inline bool queriesHitTriggers = true;
};

}  // namespace bay
