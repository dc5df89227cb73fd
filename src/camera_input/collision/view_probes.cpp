/*
 * Classes the colliders that the camera meets and works out how far behind the look-at point the
 * eye may stand. Each Process casts its own shape from near that point against cameraDir and hands
 * the hits to Resolve, where the nearest solid limits the distance and see-through hits go to the
 * TransparencyManager. Resolve also stores that solid, which SolidDistance and SolidCollider
 * report until the next probe. The fade helpers only start fades and limit nothing.
 * TargetCollision works apart from these, on the line from the head to the look-at point, and
 * returns a fraction instead of metres.
 */
#include "camera_input/collision/view_probes.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "camera_input/collision/transparency_manager.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace bay {

namespace {

// Resolve and CalculateTarget rely on this order to take the first solid as the nearest. Hits at
// equal distance keep the order of the query.
void SortByDistance(std::span<RaycastHit> hits) {
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::string Tag(Config* c, const char* key) { return c ? c->GetString(key) : std::string(); }
// The fallback serves both when there is no config and when the key holds no number.
float Value(Config* c, const char* key, float fallback) { return c && c->IsFloat(key) ? c->GetFloat(key) : fallback; }

/// The object's marker of type `T`. The camera's probes class every collider they meet, each frame, and a cast
/// would test every component of its object against `T`; a marker has no subclasses, so its type record tells it.
template <class T>
T* MarkerOn(const SceneObject& o) {
  // The comparison of type records would miss a subclass, so a type that is not final must not
  // compile here.
  static_assert(std::is_final_v<T>);
  for (const auto& c : o.Components())
    if (&c->Type() == &TypeOf<T>() && !c->IsDestroyed()) return static_cast<T*>(c.get());
  return nullptr;
}

/// The kind of the current camera mode, if there is one.
std::optional<Modes::Type> CurrentModeKind() {
  CameraManager* rig = CameraManager::Instance();
  CameraMode* m = rig ? rig->GetCurrentCameraMode() : nullptr;
  if (!m) return std::nullopt;
  return m->Type();
}

}  // namespace

bool IgnoreCollision::IsWorkingForCurrentCamera() const {
  // An empty list means every mode, even when there is no current one; a filled list never matches
  // without a current mode.
  if (NeededCameraMods.empty()) return true;
  auto kind = CurrentModeKind();
  return kind && std::find(NeededCameraMods.begin(), NeededCameraMods.end(), *kind) != NeededCameraMods.end();
}

void KeepsWithFadeTarget::OnPhysicsStep() {
  const TransparentCollision* marker = MarkerOn<TransparentCollision>(Owner());
  const SceneObject* target = marker ? marker->FadeTarget.Get() : nullptr;
  // Without a marker or a living target the shape stays where it is.
  if (!target) return;
  Transform& own = GetTransform();
  const Transform& there = target->transform;
  // Most stand still for good: only a move is copied, so that the shape is not set again at every step.
  if (own.Position() == there.Position() && own.Rotation() == there.Rotation()) return;
  own.SetPositionAndRotation(there.Position(), there.Rotation());
}

CollisionClass ViewCollision::GetCollisionClass(const Collider& collider, const std::string& ignoreTag,
                                                const std::string& transparentTag) {
  // The order of the tests decides: an object marked both ignored and see-through counts as
  // ignored, so it is passed without a fade.
  if (collider.IsTrigger()) return CollisionClass::Trigger;
  // Tags and markers count on the collider's own object, never on its body or parent.
  SceneObject& o = collider.Owner();
  // A marker that does not apply under the current mode falls through, so the object can still be
  // see-through or solid.
  if (IgnoreCollision* ic = MarkerOn<IgnoreCollision>(o); ic && ic->IsWorkingForCurrentCamera())
    return CollisionClass::Ignore;
  if (!ignoreTag.empty() && o.CompareTag(ignoreTag)) return CollisionClass::Ignore;
  if (MarkerOn<TransparentCollision>(o)) return CollisionClass::IgnoreTransparent;
  if (!transparentTag.empty() && o.CompareTag(transparentTag)) return CollisionClass::IgnoreTransparent;
  return CollisionClass::Collision;
}

bool ViewCollision::Passing(const Collider& collider) {
  const Rigidbody* body = collider.AttachedRigidbody();
  // Compares squares to spare a root: at 3 m/s the 9 reaches the limit, at 2 m/s the 4 does not. A
  // collider without a body, or on a kinematic one, never counts.
  return body && !body->IsKinematic() && SqrLength(body->Velocity()) >= kPassingSpeed * kPassingSpeed;
}

void ViewCollision::UpdateTransparency(const Collider& collider) {
  SceneObject& o = collider.Owner();
  const TransparentCollision* marker = MarkerOn<TransparentCollision>(o);
  SceneObject* target = marker ? marker->FadeTarget.Get() : nullptr;
  // Fades are kept per object, so several colliders that name one target share one fade. An object
  // classed by its tag alone has no marker and fades through its shared material.
  TransparencyManager::Instance().UpdateObject(target ? *target : o, marker && marker->FadesAlone);
}

// With distance 5 and margin 0.4 the sphere's centre travels 4.6, so its front just reaches the
// camera.
void ViewCollision::FadeBesideTheLine(const Vec3& cameraTarget, const Vec3& cameraDir, float distance, float margin,
                                      Config* config) {
  Vec3 dir = Normalize(cameraDir);
  // The negated comparisons also turn away NaN, and a zero direction gives no line to sweep.
  if (!(distance > 0) || !(margin > 0) || Length(dir) == 0) return;
  std::string ignore = Tag(config, "IgnoreCollisionTag"), transparent = Tag(config, "TransparentCollisionTag");
  // The swept sphere stops a margin short of the camera, so what stands behind the camera is left alone.
  for (const RaycastHit& h : Physics::SphereCastAll(cameraTarget, margin, -dir, std::max(0.0f, distance - margin),
                                                    kQueryMask, TriggerQuery::Ignore))
    if (h.collider && GetCollisionClass(*h.collider, ignore, transparent) == CollisionClass::IgnoreTransparent)
      UpdateTransparency(*h.collider);
}

void ViewCollision::FadeFollowedBodyNear(const SceneObject& body, const Vec3& eye, float reach) {
  // Most followed bodies (the standing hero, a car) have nothing to fade: they are looked through, not faded.
  if (!MarkerOn<TransparentCollision>(body) || !(reach > 0) || !IsFinite(eye)) return;
  for (Collider* c : Physics::OverlapSphere(eye, reach, kQueryMask, TriggerQuery::Ignore)) {
    // Only markers count here; a part that is see-through by its tag alone is left as it is.
    if (!c || !MarkerOn<TransparentCollision>(c->Owner())) continue;
    // Walks up the parents, so a part belongs to the body at whatever depth it hangs.
    for (const SceneObject* o = &c->Owner(); o; o = o->Parent())
      if (o == &body) {
        UpdateTransparency(*c);
        break;
      }
  }
}

// Sorts the caller's hits in place. A solid at 3 with tolerance 0.2 gives 2.8 out of a wished 5.
float ViewCollision::Resolve(std::span<RaycastHit> found, float distance, float tolerance) {
  SortByDistance(found);
  float best = distance;
  bool solid = false;
  // Cleared first, so that a probe that meets nothing does not report the solid of the one before.
  solidDistance = Physics::kInfinity;
  solidCollider = nullptr;
  std::string ignore = Tag(config, "IgnoreCollisionTag"), transparent = Tag(config, "TransparentCollisionTag");
  // The loop goes on past the first solid, so see-through things behind it fade too.
  for (const RaycastHit& h : found) {
    if (!h.collider) continue;
    CollisionClass k = GetCollisionClass(*h.collider, ignore, transparent);
    if (k == CollisionClass::Collision && !solid) {
      best = h.distance - tolerance;
      solidDistance = h.distance;
      solidCollider = h.collider;
      solid = true;
    } else if (k == CollisionClass::IgnoreTransparent) {
      UpdateTransparency(*h.collider);
    }
  }
  // With a least distance of 1, a solid at 0.8 and tolerance 0.2, best is 0.6 and the result 0.65,
  // which is the solid less the wall clearance.
  float m = Value(config, "MinDistance", 0);
  // The least distance gives way to a wall nearer than it, or the eye would stand inside the wall.
  if (best < m) return std::min(m, std::max(solidDistance - kWallClearance, 0.0f));
  // A solid met beyond the wished distance by more than the tolerance must not push the camera
  // farther out than asked.
  return std::min(best, distance);
}

float SimpleCollision::Process(const Vec3& cameraTarget, const Vec3& cameraDir, float distance) {
  float t = Value(config, "RaycastTolerance", 0);
  // The ray runs past the camera by the tolerance, so a wall just behind it counts: with distance
  // 5, tolerance 0.3 and a wall at 5.2 the eye comes in to 4.9.
  hits = Physics::RaycastAll(cameraTarget, Normalize(-cameraDir), distance + t, kQueryMask, TriggerQuery::Ignore);
  return Resolve(hits, distance, t);
}

float SphericalCollision::Process(const Vec3& cameraTarget, const Vec3& cameraDir, float distance) {
  float t = Value(config, "SphereCastTolerance", 0), R = Value(config, "SphereCastRadius", 0);
  Vec3 dir = Normalize(cameraDir);
  // Starting one radius ahead makes up for the sphere's size: with R 0.5, a sphere that touches a
  // flat wall 3 behind the target has its centre at 2.5 and has travelled 3.
  Vec3 s = cameraTarget + dir * R;
  std::string ignore = Tag(config, "IgnoreCollisionTag"), transparent = Tag(config, "TransparentCollisionTag");
  bool inside = false;
  // This query names no trigger rule, but a trigger is classed as Trigger and so cannot set the
  // flag; nor can ignored or see-through colliders.
  for (Collider* c : Physics::OverlapSphere(s, R, kQueryMask))
    if (c && GetCollisionClass(*c, ignore, transparent) == CollisionClass::Collision) inside = true;
  if (inside) {
    hits = Physics::RaycastAll(s + dir * R, -dir, t + (distance - R), kQueryMask, TriggerQuery::Ignore);
  } else {
    hits = Physics::SphereCastAll(s, R, -dir, R + distance, kQueryMask, TriggerQuery::Ignore);
  }
  return Resolve(hits, distance, t);
}

float VolumetricCollision::Process(const Vec3& cameraTarget, const Vec3& cameraDir, float distance) {
  float t = Value(config, "RaycastTolerance", 0);
  Vec2 cone = config ? config->GetVector2("ConeRadius") : Vec2(0);
  // Clamped because the count comes from tuning data. Zero segments cast no ray, so no solid is
  // found.
  int segments = std::clamp(FloatToInt(Value(config, "ConeSegments", 3)), 0, maxRays);
  Vec3 dir = Normalize(cameraDir);
  Vec3 p = Cross(dir, kVec3Up);
  hits.clear();
  // Every ray runs from the look-at end of the cone to its camera end.
  for (int i = 0; i < segments; ++i) {
    // Spreads the rays evenly around the view axis: three segments stand at 0, 120 and 240
    // degrees.
    Quat q = AngleAxis(static_cast<float>(i) / static_cast<float>(segments) * 360.0f, dir);
    Vec3 origin = cameraTarget + q * (p * cone.x);
    // Runs from a point on the circle of size cone.x at the target to its partner on the circle of
    // size cone.y at the camera, so the rays widen or narrow between the two.
    Vec3 aim = (cameraTarget - dir * distance) + q * (p * cone.y) - origin;
    int n = Physics::RaycastNonAlloc(origin, Normalize(aim), currentHits, Length(aim) + t, kQueryMask,
                                     TriggerQuery::Ignore);
    // Only the first n entries belong to this ray, and the next ray overwrites them, so they are
    // copied out now. Resolve then judges the hits of all rays together.
    hits.insert(hits.end(), currentHits.begin(), currentHits.begin() + n);
  }
  return Resolve(hits, distance, t);
}

float TargetCollision::CalculateTarget(const Vec3& targetHead, const Vec3& cameraTarget) {
  float r = Value(config, "TargetSphereRadius", 0);
  Vec3 line = cameraTarget - targetHead;
  float len = Length(line);
  Vec3 u = Normalize(line);
  // The reach depends on the radius alone, not on how far away the look-at point is.
  int n = Physics::RaycastNonAlloc(targetHead, u, currentHits, r + 1, ViewCollision::kQueryMask, TriggerQuery::Ignore);
  std::span<RaycastHit> found(currentHits.data(), static_cast<size_t>(n));
  SortByDistance(found);
  std::string ignore = Tag(config, "IgnoreCollisionTag"), transparent = Tag(config, "TransparentCollisionTag");
  for (const RaycastHit& h : found) {
    // See-through hits are skipped without starting a fade.
    if (!h.collider || ViewCollision::GetCollisionClass(*h.collider, ignore, transparent) != CollisionClass::Collision)
      continue;
    // Head and look-at point coincide, so there is no length to divide by.
    if (!(len > 0)) return 0;
    // With radius 0.3, a hit at 1.1 and a line of length 1 the result is 0.8; a hit nearer than
    // the radius clamps to 0.
    return Clamp01((h.distance - r) / len);
  }
  return 1;
}

}  // namespace bay
