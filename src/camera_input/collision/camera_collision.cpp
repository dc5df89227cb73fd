#include "camera_input/collision/camera_collision.h"

#include <algorithm>
#include <vector>

#include "camera_input/config/config_sets.h"
#include "camera_input/rig/view_lens.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace bay {

namespace {

std::string Tag(Config* c, const char* key) { return c ? c->GetString(key) : std::string(); }
float Value(Config* c, const char* key, float fallback) { return c && c->IsFloat(key) ? c->GetFloat(key) : fallback; }

}  // namespace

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
    Vec3 from = targetHead + (cameraTarget - targetHead) * collisionTarget;
    if (ViewCollision* probe = GetCollisionAlgorithm(c ? c->GetSelection("CollisionAlgorithm").value_or("") : "")) {
      allowed = probe->Process(from, dir, distance);
      ViewCollision::FadeBesideTheLine(from, dir, allowed, kFadeMargin, c);
    }
  }
  collisionDistance = allowed;
  ControllCameraNearClipPlanes(collisionDistance);
}

float CameraCollision::OutsideSolids(const Vec3& cameraTarget, const Vec3& dir, float distance) const {
  const float len = Length(dir);
  if (!Enabled || !(distance > 0) || !(len > 0)) return distance;
  const Vec3 back = -dir / len;
  bool inside = false;
  for (Collider* c : Physics::OverlapSphere(cameraTarget + back * distance, kEyeRadius, ViewCollision::kQueryMask))
    inside = inside || (c && GetCollisionClass(*c) == CollisionClass::Collision);
  if (!inside) return distance;
  std::vector<RaycastHit> hits = Physics::RaycastAll(cameraTarget, back, distance + kEyeRadius, ViewCollision::kQueryMask);
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  for (const RaycastHit& h : hits)
    if (h.collider && GetCollisionClass(*h.collider) == CollisionClass::Collision)
      return std::clamp(h.distance - kEyeGap, 0.0f, distance);
  // The look-at point itself is in the solid, so the ray meets none of its faces: nothing better to offer.
  return distance;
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
