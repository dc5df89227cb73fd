#include "camera_input/collision/camera_collision.h"

#include "platform/core/time.h"

#include <algorithm>

#include "camera_input/collision/transparency_manager.h"
#include "camera_input/config/config_sets.h"
#include "camera_input/rig/view_lens.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace bay {

namespace {

constexpr float kTinyLength = 1e-5f;

Vec3 NormalizedOrZero(const Vec3& v) {
  float len = Length(v);
  return len > kTinyLength ? v / len : kVec3Zero;
}

void SortByDistance(std::span<RaycastHit> hits) {
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::string Tag(Config* c, const char* key) { return c ? c->GetString(key) : std::string(); }
float Value(Config* c, const char* key, float fallback) { return c && c->IsFloat(key) ? c->GetFloat(key) : fallback; }

/// The kind of the current camera mode, if there is one.
std::optional<Modes::Type> CurrentModeKind() {
  CameraManager* rig = CameraManager::Instance();
  CameraMode* m = rig ? rig->GetCurrentCameraMode() : nullptr;
  if (!m) return std::nullopt;
  return m->Type();
}

}  // namespace

bool IgnoreCollision::IsWorkingForCurrentCamera() const {
  if (NeededCameraMods.empty()) return true;
  auto kind = CurrentModeKind();
  return kind && std::find(NeededCameraMods.begin(), NeededCameraMods.end(), *kind) != NeededCameraMods.end();
}

CollisionClass ViewCollision::GetCollisionClass(const Collider& collider, const std::string& ignoreTag,
                                                const std::string& transparentTag) {
  if (collider.IsTrigger()) return CollisionClass::Trigger;
  // Tags and markers count on the collider's own object, never on its body or parent.
  SceneObject& o = collider.Owner();
  if (IgnoreCollision* ic = o.Get<IgnoreCollision>(); ic && ic->IsWorkingForCurrentCamera())
    return CollisionClass::Ignore;
  if (!ignoreTag.empty() && o.CompareTag(ignoreTag)) return CollisionClass::Ignore;
  if (o.Get<TransparentCollision>()) return CollisionClass::IgnoreTransparent;
  if (!transparentTag.empty() && o.CompareTag(transparentTag)) return CollisionClass::IgnoreTransparent;
  return CollisionClass::Collision;
}

void ViewCollision::UpdateTransparency(const Collider& collider) {
  TransparencyManager::Instance().UpdateObject(collider.Owner());
}

float ViewCollision::Resolve(std::span<RaycastHit> found, float distance, float tolerance) const {
  SortByDistance(found);
  float best = distance;
  bool solid = false;
  std::string ignore = Tag(config, "IgnoreCollisionTag"), transparent = Tag(config, "TransparentCollisionTag");
  for (const RaycastHit& h : found) {
    if (!h.collider) continue;
    CollisionClass k = GetCollisionClass(*h.collider, ignore, transparent);
    if (k == CollisionClass::Collision && !solid) {
      best = h.distance - tolerance;
      solid = true;
    } else if (k == CollisionClass::IgnoreTransparent) {
      UpdateTransparency(*h.collider);
    }
  }
  float m = Value(config, "MinDistance", 0);
  return best < m ? m : std::min(best, distance);
}

float SimpleCollision::Process(const Vec3& cameraTarget, const Vec3& cameraDir, float distance) {
  float t = Value(config, "RaycastTolerance", 0);
  hits = Physics::RaycastAll(cameraTarget, NormalizedOrZero(-cameraDir), distance + t);
  return Resolve(hits, distance, t);
}

float SphericalCollision::Process(const Vec3& cameraTarget, const Vec3& cameraDir, float distance) {
  float t = Value(config, "SphereCastTolerance", 0), R = Value(config, "SphereCastRadius", 0);
  Vec3 dir = NormalizedOrZero(cameraDir);
  Vec3 s = cameraTarget + dir * R;
  std::string ignore = Tag(config, "IgnoreCollisionTag"), transparent = Tag(config, "TransparentCollisionTag");
  bool inside = false;
  for (Collider* c : Physics::OverlapSphere(s, R, LayerMask::kDefaultRaycast))
    if (c && GetCollisionClass(*c, ignore, transparent) == CollisionClass::Collision) inside = true;
  if (inside) {
    hits = Physics::RaycastAll(s + dir * R, -dir, t + (distance - R));
  } else {
    hits = Physics::SphereCastAll(s, R, -dir, R + distance);
  }
  return Resolve(hits, distance, t);
}

float VolumetricCollision::Process(const Vec3& cameraTarget, const Vec3& cameraDir, float distance) {
  float t = Value(config, "RaycastTolerance", 0);
  Vec2 cone = config ? config->GetVector2("ConeRadius") : Vec2(0);
  int segments = std::clamp(FloatToInt(Value(config, "ConeSegments", 3)), 0, maxRays);
  Vec3 dir = NormalizedOrZero(cameraDir);
  Vec3 p = Cross(dir, kVec3Up);
  hits.clear();
  // Every ray runs from the look-at end of the cone to its camera end.
  for (int i = 0; i < segments; ++i) {
    Quat q = AngleAxis(static_cast<float>(i) / static_cast<float>(segments) * 360.0f, dir);
    Vec3 origin = cameraTarget + q * (p * cone.x);
    Vec3 aim = (cameraTarget - dir * distance) + q * (p * cone.y) - origin;
    int n = Physics::RaycastNonAlloc(origin, NormalizedOrZero(aim), currentHits, Length(aim) + t);
    hits.insert(hits.end(), currentHits.begin(), currentHits.begin() + n);
  }
  return Resolve(hits, distance, t);
}

float TargetCollision::CalculateTarget(const Vec3& targetHead, const Vec3& cameraTarget) {
  float r = Value(config, "TargetSphereRadius", 0);
  Vec3 line = cameraTarget - targetHead;
  float len = Length(line);
  Vec3 u = NormalizedOrZero(line);
  int n = Physics::RaycastNonAlloc(targetHead, u, currentHits, r + 1);
  std::span<RaycastHit> found(currentHits.data(), static_cast<size_t>(n));
  SortByDistance(found);
  std::string ignore = Tag(config, "IgnoreCollisionTag"), transparent = Tag(config, "TransparentCollisionTag");
  for (const RaycastHit& h : found) {
    if (!h.collider || ViewCollision::GetCollisionClass(*h.collider, ignore, transparent) != CollisionClass::Collision)
      continue;
    if (!(len > 0)) return 0;
    return Clamp01((h.distance - r) / len);
  }
  return 1;
}

// ---- CameraCollision ----

void CameraCollision::OnCreate() {
  instance = Ref<CameraCollision>(this);
  Enabled = true;
  config = Ref<Config>(Get<CollisionConfig>());
  if (!config) config = Ref<Config>(Owner().Add<CollisionConfig>());
  Config* c = config.Get();
  targetCollision = std::make_unique<TargetCollision>(c);
  simpleCollision = std::make_unique<SimpleCollision>(c);
  sphericalCollision = std::make_unique<SphericalCollision>(c);
  volumetricCollision = std::make_unique<VolumetricCollision>(c);
}

void CameraCollision::OnStart() {
  standartNeapClipPlane = Value(config.Get(), "NearClipPlane", standartNeapClipPlane);
  cameraNearClipPlanes = standartNeapClipPlane;
  if (CameraManager* rig = CameraManager::Instance()) ViewLens::Of(rig->Camera()).nearClip = standartNeapClipPlane;
}

ViewCollision* CameraCollision::GetCollisionAlgorithm(const std::string& name) {
  if (name == "Simple") return simpleCollision.get();
  if (name == "Spherical") return sphericalCollision.get();
  if (name == "Volumetric") return volumetricCollision.get();
  return nullptr;
}

void CameraCollision::ProcessCollision(const Vec3& cameraTarget, const Vec3& targetHead, const Vec3& dir,
                                       float distance, float& collisionTarget, float& collisionDistance) {
  float allowed = distance;
  collisionTarget = 1;
  if (Enabled && targetCollision) {
    collisionTarget = targetCollision->CalculateTarget(targetHead, cameraTarget);
    Config* c = config.Get();
    // An unknown probe name keeps the requested distance.
    if (ViewCollision* probe = GetCollisionAlgorithm(c ? c->GetSelection("CollisionAlgorithm").value_or("") : ""))
      allowed = probe->Process(targetHead + (cameraTarget - targetHead) * collisionTarget, dir, distance);
  }
  collisionDistance = allowed;
  ControllCameraNearClipPlanes(collisionDistance);
}

void CameraCollision::ControllCameraNearClipPlanes(float d) {
  float wanted = d < DistanceToSwitchNearClipPlanes ? LowDistanceNearClipPlanes : standartNeapClipPlane;
  if (wanted == cameraNearClipPlanes) return;
  cameraNearClipPlanes = wanted;
  if (CameraManager* rig = CameraManager::Instance()) ViewLens::Of(rig->Camera()).nearClip = wanted;
}

void CameraCollision::SetCollisionConfig(const std::string& name) {
  if (Config* c = config.Get()) c->SetCameraMode(name);
}

CollisionClass CameraCollision::GetCollisionClass(const Collider& collider) const {
  Config* c = config.Get();
  return ViewCollision::GetCollisionClass(collider, Tag(c, "IgnoreCollisionTag"), Tag(c, "TransparentCollisionTag"));
}

float CameraCollision::GetRaycastTolerance() const { return Value(config.Get(), "RaycastTolerance", 0); }
float CameraCollision::GetClipSpeed() const { return Value(config.Get(), "ClipSpeed", 1); }
float CameraCollision::GetTargetClipSpeed() const { return Value(config.Get(), "TargetClipSpeed", 0); }
float CameraCollision::GetReturnSpeed() const { return Value(config.Get(), "ReturnSpeed", 1); }
float CameraCollision::GetReturnTargetSpeed() const { return Value(config.Get(), "ReturnTargetSpeed", 0); }
float CameraCollision::GetHeadOffset() const { return Value(config.Get(), "HeadOffset", kDefaultHeadOffset); }

void CameraCollision::PullIn(CameraCollision* col, const Vec3& cameraTarget, const Vec3& targetHead, const Vec3& dir,
                             float distance, float& collisionTarget, float& collisionDistance, float& targetDistance,
                             float& currentCollisionTarget, float& collisionTargetVelocity) {
  if (col) {
    col->ProcessCollision(cameraTarget, targetHead, dir, distance, collisionTarget, collisionDistance);
  } else {
    collisionTarget = 1;
    collisionDistance = distance;
  }
  if (distance > 0 && collisionDistance / distance < collisionTarget) collisionTarget = collisionDistance / distance;
  float k = collisionDistance < targetDistance ? (col ? col->GetClipSpeed() : 1) : (col ? col->GetReturnSpeed() : 1);
  targetDistance = Lerp(targetDistance, collisionDistance, k);
  float smooth = currentCollisionTarget > collisionTarget ? (col ? col->GetTargetClipSpeed() : 0)
                                                          : (col ? col->GetReturnTargetSpeed() : 0);
  currentCollisionTarget =
      SmoothDamp(currentCollisionTarget, collisionTarget, collisionTargetVelocity, smooth, Time::Delta());
}

}  // namespace bay
