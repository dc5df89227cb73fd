/*
 * Stores each pose relative to its parent and derives the world matrix and rotation only when they
 * are read. World setters convert to local values, write them and call `MarkDirty`, which flags
 * the subtree; the next read runs `UpdateWorld`, which resolves the ancestors first. Marking and
 * reading share the static `markEpoch`: a read that resolves a stale pose moves it on, so that
 * later marks travel down again. A change to a local value or to the parent link must end in
 * `MarkDirty`, or cached world values go stale.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace bay {

namespace {
bool Valid(const Vec3& v, const char* what, const SceneObject& o) {
  if (IsFinite(v)) return true;
  Log::Error("{}: refused a non-finite {}", o.Path(), what);
  return false;
}
bool Valid(const Quat& q, const SceneObject& o) {
  if (IsFinite(q)) return true;
  Log::Error("{}: refused a non-finite rotation", o.Path());
  return false;
}
}  // namespace

void Transform::MarkDirty(bool external) {
  worldDirty = true;
  ++version;
  markedIn = markEpoch;
  if (external) {
    externalMove = true;
    markedExternalIn = markEpoch;
    if (moveWatcher) moveWatcher(moveContext);
  }
  // A child already marked in this epoch is skipped with its subtree, unless this move is external
  // and the child's mark was not: after a physics pose marks the child, a scripted move of the
  // parent must still set its `externalMove`.
  for (Transform* c : children)
    if (c->markedIn != markEpoch || (external && c->markedExternalIn != markEpoch)) c->MarkDirty(external);
}

void Transform::UpdateWorld() const {
  if (!worldDirty) return;
  // Moving the epoch on lets the next mark reach this transform again; in the old epoch a parent's
  // `MarkDirty` would skip it as already marked and leave its matrix stale.
  ++markEpoch;
  Mat4 local = Compose(localPosition, localRotation, localScale);
  if (parent) {
    world = parent->LocalToWorld() * local;
    worldRotation = NormalizeQuat(parent->Rotation() * localRotation);
  } else {
    world = local;
    worldRotation = localRotation;
  }
  worldDirty = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  if (!Valid(p, "position", *owner)) return;
  localPosition = p;
  MarkDirty(true);
}

void Transform::SetLocalRotation(const Quat& q) {
  if (!Valid(q, *owner)) return;
  localRotation = NormalizeQuat(q);
  MarkDirty(true);
}

void Transform::SetLocalScale(const Vec3& s) {
  if (!Valid(s, "scale", *owner)) return;
  localScale = s;
  MarkDirty(true);
}

void Transform::SetLocalPose(const Vec3& p, const Quat& q) {
  if (!Valid(p, "position", *owner) || !Valid(q, *owner)) return;
  localPosition = p;
  localRotation = NormalizeQuat(q);
  MarkDirty(true);
}

Vec3 Transform::Position() const {
  UpdateWorld();
  return Vec3(world[3]);
}

Quat Transform::Rotation() const {
  UpdateWorld();
  return worldRotation;
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale;
  // Multiplies axis by axis and ignores rotations, so the result cannot express the skew of a
  // rotated child under a non-uniform parent.
  for (Transform* p = parent; p; p = p->parent) s *= p->localScale;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  if (!Valid(p, "position", *owner)) return;
  localPosition = parent ? parent->InverseTransformPoint(p) : p;
  MarkDirty(true);
}

void Transform::SetRotation(const Quat& q) {
  if (!Valid(q, *owner)) return;
  // Takes the parent's rotation off from the left: under a parent turned 90 degrees, a world turn
  // of 120 about the same axis is stored as 30.
  localRotation = parent ? NormalizeQuat(Inverse(parent->Rotation()) * q) : NormalizeQuat(q);
  MarkDirty(true);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (!Valid(p, "position", *owner) || !Valid(q, *owner)) return;
  localPosition = parent ? parent->InverseTransformPoint(p) : p;
  localRotation = parent ? NormalizeQuat(Inverse(parent->Rotation()) * q) : NormalizeQuat(q);
  MarkDirty(true);
}

void Transform::SetPoseFromSimulation(const Vec3& p, const Quat& q) {
  if (!IsFinite(p) || !IsFinite(q)) return;
  localPosition = parent ? parent->InverseTransformPoint(p) : p;
  localRotation = parent ? NormalizeQuat(Inverse(parent->Rotation()) * q) : NormalizeQuat(q);
  bool keep = externalMove;
  // Passing false keeps a physics result from being reported back as an external move, here and in
  // the children.
  MarkDirty(false);
  externalMove = keep;
}

bool Transform::ConsumeExternalMove() {
  // The epoch moves on so that a later external move, even of an ancestor, reaches this transform
  // and sets the flag again.
  ++markEpoch;
  bool moved = externalMove;
  externalMove = false;
  return moved;
}

const Mat4& Transform::LocalToWorld() const {
  UpdateWorld();
  return world;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  // Inverse of T*R*S without a general matrix inverse: exact for uniform and non-uniform scale alike.
  Vec3 local = Inverse(Rotation()) * (p - Position());
  Vec3 s = LossyScale();
  // For an unrotated transform at x = 10 with scale 2, world x = 14 gives (14 - 10) / 2 = 2; an
  // axis scaled to zero gives 0 instead of dividing by it.
  return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(LocalToWorld() * Vec4(v, 0.0f)); }

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
  Vec3 local = Inverse(Rotation()) * v;
  Vec3 s = LossyScale();
  return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
  SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void Transform::Rotate(const Vec3& euler, bool worldSpace) {
  Quat r = QuatFromEuler(euler);
  if (worldSpace) {
    SetRotation(r * Rotation());
  } else {
    SetLocalRotation(localRotation * r);
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat r = AngleAxis(degrees, axis);
  SetPositionAndRotation(point + r * (Position() - point), r * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - Position();
  if (SqrLength(d) < 1e-12f) return;
  SetRotation(LookRotation(d, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  for (Transform* p = newParent; p; p = p->parent) {
    if (p == this) {
      Log::Error("{}: refused to become a child of its own descendant", owner->Path());
      return;
    }
  }
  // Read before the links change, because these calls resolve through the old parent.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  if (parent) std::erase(parent->children, this);
  parent = newParent;
  if (parent) parent->children.push_back(this);
  if (worldPositionStays) {
    localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    localRotation = parent ? NormalizeQuat(Inverse(parent->Rotation()) * worldRot) : worldRot;
    Vec3 ps = parent ? parent->LossyScale() : kVec3One;
    // World scale 6 under a parent scale of 2 is stored as 3; where the parent's axis is zero, the
    // world value is stored as it is.
    localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                  ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  MarkDirty(true);
  owner->OnParentChanged();
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent) t = t->parent;
  return t;
}

Transform* Transform::Child(int index) const {
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
  if (!parent) return 0;
  auto it = std::find(parent->children.begin(), parent->children.end(), this);
  return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent) return;
  auto& list = parent->children;
  std::erase(list, this);
  // The list no longer holds this transform, so the index counts only its siblings: moving A to 2
  // in A, B, C gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    // Takes the first child with the name and never backs up, so a later sibling of the same name
    // is not searched.
    for (Transform* c : current->children) {
      if (c->owner->name == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children) {
    if (c->owner->name == name) return c;
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent)
    if (t == &other) return true;
  return false;
}

}  // namespace bay
