#pragma once
/// `Collider` gives a scene object a shape for contacts, triggers and queries. Colliders on an object with a
/// `Rigidbody`, or on its children, compound into that body; a collider with no body above it is static. Shape
/// settings change live: the world rebuilds the shape at the next step or query.

#include <memory>

#include "platform/core/component.h"
#include "platform/physics/physics.h"

namespace bay {

struct MeshData;
struct ColliderHost;

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
 public:
  explicit Collider(ColliderKind kind) : kind(kind) {}
  Collider(const Collider& other) = default;
  ~Collider() override;

  ColliderKind Kind() const { return kind; }
  bool IsTrigger() const { return isTrigger; }
  /// Default off. A trigger reports overlaps through the trigger callbacks and pushes nothing.
  void SetTrigger(bool on);
  const PhysicsMaterial& Material() const { return material; }
  void SetMaterial(const PhysicsMaterial& m);  ///< Default friction 0.6, bounciness 0.
  Vec3 Center() const { return center; }
  void SetCenter(const Vec3& c);  ///< Shape centre in the object's local space (m), default 0.

  /// The body this collider moves with, or nullptr when static (or not in a world).
  Rigidbody* AttachedRigidbody() const;
  /// World-space box around the shape, following transform writes at once.
  Bounds WorldBounds() const;
  /// The point of the shape nearest to `point` (the point itself when inside). Triangle meshes give their bounds'.
  Vec3 ClosestPoint(const Vec3& point) const;
  /// Nearest hit of a ray against this collider alone.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit) const;

  void OnEnable();
  void OnDisable();
  void OnDestroy();

  detail::HostSlot<ColliderHost> host;  ///< Host side only.

 protected:
  void MarkShapeDirty();
  /// Logs and returns true for a non-finite setting, which is then ignored.
  bool Refuse(const char* what, float v) const;

 private:
  ColliderKind kind;
  bool isTrigger = false;
  PhysicsMaterial material;
  Vec3 center{0};  ///< In the object's local space (m).
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(const Vec3& size = kVec3One, const Vec3& center = kVec3Zero);
  Vec3 Size() const { return size; }
  void SetSize(const Vec3& s);

 private:
  Vec3 size;  ///< Full size in local space (m), default 1.
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f, const Vec3& center = kVec3Zero);
  float Radius() const { return radius; }
  void SetRadius(float r);

 private:
  float radius;  ///< Local radius (m), default 0.5; scaled by the largest axis of the scale.
};

/// A capsule along one local axis (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, const Vec3& center = kVec3Zero, int direction = 1);
  float Radius() const { return radius; }
  float Height() const { return height; }
  int Direction() const { return direction; }
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(int axis);

 private:
  float radius;   ///< (m), default 0.5.
  float height;   ///< End to end, including both caps (m), default 2; never less than twice the radius.
  int direction;  ///< Axis, default 1 (y).
};

/// A mesh shape: convex (its hull, usable on bodies and as a trigger) or a static triangle mesh. Prefer boxes for
/// ground that bodies slide over, since a triangle mesh catches on its inner edges.
class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(ColliderKind::Mesh) {}
  MeshCollider(std::shared_ptr<const MeshData> mesh, bool convex);
  const std::shared_ptr<const MeshData>& Mesh() const { return mesh; }
  bool Convex() const { return convex; }
  void SetConvex(bool on);

 private:
  std::shared_ptr<const MeshData> mesh;
  bool convex = false;  ///< Default false; a non-convex mesh only works as a static collider.
};

}  // namespace bay
