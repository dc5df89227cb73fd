#pragma once
/// Position, rotation and scale of a scene object relative to its parent, with cached world matrices.

#include <vector>

#include "platform/math/math.h"

namespace bay {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return *owner; }

  Vec3 LocalPosition() const { return localPosition; }
  Quat LocalRotation() const { return localRotation; }
  Vec3 LocalScale() const { return localScale; }
  Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  void SetLocalPose(const Vec3& p, const Quat& q);

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 Forward() const { return Rotation() * kVec3Forward; }
  Vec3 Right() const { return Rotation() * kVec3Right; }
  Vec3 Up() const { return Rotation() * kVec3Up; }

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return Inverse(Rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;
  Vec3 InverseTransformVector(const Vec3& v) const;

  void Translate(const Vec3& delta, bool worldSpace = false);
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& up = kVec3Up);

  Transform* Parent() const { return parent; }
  /// Re-parents; with `worldPositionStays` the world pose is kept. Refuses cycles.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(children.size()); }
  Transform* Child(int index) const;
  const std::vector<Transform*>& Children() const { return children; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  /// Finds a descendant by a slash-separated path of names ("Hips/Spine/Head").
  Transform* Find(std::string_view path) const;
  /// Finds a descendant at any depth by name, depth first.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform& other) const;

  /// Host side: true when code moved the object since the last call (bodies follow such moves).
  bool ConsumeExternalMove();
  /// Host side: a pose written by the physics step, which is not an external move.
  void SetPoseFromSimulation(const Vec3& position, const Quat& rotation);
  /// Counts every change of the world pose; renderers and caches compare it.
  uint32_t Version() const {
    ++markEpoch;
    return version;
  }
  /// Host side: one watcher is told of each external move of this transform or of an ancestor, so the physics
  /// world updates only what moved. Pass nullptr to stop.
  using MoveWatcher = void (*)(void* context);
  void SetMoveWatcher(MoveWatcher watcher, void* context) {
    moveWatcher = watcher, moveContext = context;
    ++markEpoch;
  }
  /// Host side: a watcher that forgets the moves it was told of (its queue drained) calls this, so that the next
  /// move tells it again.
  static void ForgetMarks() { ++markEpoch; }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Instantiator;
  void MarkDirty(bool external);
  void UpdateWorld() const;

  SceneObject* owner;
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  Vec3 localPosition{0};
  Quat localRotation = kQuatIdentity;
  Vec3 localScale{1};
  mutable Mat4 world{1.0f};
  mutable Quat worldRotation = kQuatIdentity;
  mutable bool worldDirty = false;
  bool externalMove = true;
  uint32_t version = 0;
  MoveWatcher moveWatcher = nullptr;
  void* moveContext = nullptr;
  // A mark of a subtree that was already marked since anything last looked (a resolve, a version read, a consumed
  // move, a changed or drained watcher) changes nothing that anyone can see, so it stops there: an animator that
  // writes every bone of a skeleton marks each bone once, not once for each of its ancestors. `markEpoch` moves on
  // at every such look; a transform marked in the current epoch has its whole subtree marked in it too.
  static inline uint64_t markEpoch = 1;
  uint64_t markedIn = 0;          ///< The epoch of this transform's last mark.
  uint64_t markedExternalIn = 0;  ///< The epoch of its last mark as an external move.
};

}  // namespace bay
