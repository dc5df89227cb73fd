#include "camera_input/collision/camera_collision.h"

#include <algorithm>
#include <cmath>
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
constexpr float kTinyLength = 1e-5f;

/// Whether `part` belongs to `body`'s tree; a rider seated in it, tagged as the camera ignores, does not.
bool PartOfBody(const SceneObject& part, const SceneObject& body, const std::string& ignoreTag) {
  for (const SceneObject* o = &part; o; o = o->Parent()) {
    if (!ignoreTag.empty() && o->CompareTag(ignoreTag)) return false;
    if (o == &body) return true;
  }
  return false;
}

/// How far from `from` along `dir` the line leaves `collider`, looked for up to `reach`; infinity when it does not
/// leave it by then.
float FarFace(const Collider& collider, const Vec3& from, const Vec3& dir, float reach) {
  // Back from the far end, the first face of it met is the one the line leaves it by; an end inside it meets none.
  float back = Physics::kInfinity;
  for (const RaycastHit& h :
       Physics::RaycastAll(from + dir * reach, -dir, reach, ViewCollision::kQueryMask, TriggerQuery::Ignore))
    if (h.collider == &collider) back = std::min(back, h.distance);
  return back == Physics::kInfinity ? back : reach - back;
}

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
  solidDistance = Physics::kInfinity;
  solidPassing = false;
  passingFarFace = Physics::kInfinity;
  probeStart = cameraTarget;
  if (Enabled && targetCollision) {
    collisionTarget = targetCollision->CalculateTarget(targetHead, cameraTarget);
    Config* c = config.Get();
    // An unknown probe name keeps the requested distance.
    Vec3 from = targetHead + (cameraTarget - targetHead) * collisionTarget;
    probeStart = from;
    if (ViewCollision* probe = GetCollisionAlgorithm(c ? c->GetSelection("CollisionAlgorithm").value_or("") : "")) {
      allowed = probe->Process(from, dir, distance);
      solidDistance = probe->SolidDistance();
      if (const Collider* met = probe->SolidCollider(); met && ViewCollision::Passing(*met)) {
        solidPassing = true;
        passingFarFace = FarFace(*met, from, -dir, distance + ViewCollision::kWallClearance);
      }
      ViewCollision::FadeBesideTheLine(from, dir, allowed, kFadeMargin, c);
    }
  }
  collisionDistance = allowed;
  ControllCameraNearClipPlanes(collisionDistance);
}

float CameraCollision::StandingSolidOn(const Vec3& from, const Vec3& to) {
  const Vec3 line = to - from;
  const float length = Length(line);
  if (!Enabled || !(length > kTinyLength) || !std::isfinite(length)) return Physics::kInfinity;
  Config* c = config.Get();
  const std::string ignore = Tag(c, "IgnoreCollisionTag"), transparent = Tag(c, "TransparentCollisionTag");
  const int n = Physics::RaycastNonAlloc(from, line / length, lineHits, length + ViewCollision::kWallClearance,
                                         ViewCollision::kQueryMask, TriggerQuery::Ignore);
  float nearest = Physics::kInfinity;
  for (int i = 0; i < n; ++i) {
    const RaycastHit& h = lineHits[static_cast<size_t>(i)];
    if (h.collider && h.distance < nearest &&
        ViewCollision::GetCollisionClass(*h.collider, ignore, transparent) == CollisionClass::Collision &&
        !ViewCollision::Passing(*h.collider))
      nearest = h.distance;
  }
  return nearest;
}

void CameraCollision::ControllCameraNearClipPlanes(float d) {
  float wanted = d < DistanceToSwitchNearClipPlanes ? LowDistanceNearClipPlanes : standartNeapClipPlane;
  if (wanted == cameraNearClipPlanes) return;
  cameraNearClipPlanes = wanted;
  if (CameraManager* rig = CameraManager::Instance()) ViewLens::Of(rig->Camera()).nearClip = wanted;
}

Vec3 CameraCollision::ClearEye(const Vec3& lookAt, const Vec3& eye, const SceneObject* alsoSolid,
                               bool alsoSolidOnTheLine) const {
  return EyeClearance(*this, lookAt, alsoSolid, alsoSolidOnTheLine).Clear(eye);
}

bool CameraCollision::IsPartOfBody(const Collider& collider, const SceneObject& body) const {
  return !collider.IsTrigger() && PartOfBody(collider.Owner(), body, Tag(config.Get(), "IgnoreCollisionTag"));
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
  const float before = targetDistance;
  targetDistance = Lerp(targetDistance, collisionDistance, k);
  if (col) targetDistance = col->KeepOutOfTheSolid(before, targetDistance);
  float smooth = currentCollisionTarget > collisionTarget ? (col ? col->GetTargetClipSpeed() : 0)
                                                          : (col ? col->GetReturnTargetSpeed() : 0);
  currentCollisionTarget =
      SmoothDamp(currentCollisionTarget, collisionTarget, collisionTargetVelocity, smooth, Time::Delta());
}

float CameraCollision::KeepOutOfTheSolid(float before, float eased) const {
  // The eased pull-in runs within the gap kept before a solid, never through the solid itself...
  const float shortOfIt = std::max(solidDistance - ViewCollision::kWallClearance, 0.0f);
  if (eased <= shortOfIt) return eased;
  // ...and an eye behind a solid that drives across the line eases in only as far as the gap behind it, where it
  // waits for the way to clear. The line turns as the look-at point moves, so the face it was held at may now lie
  // a hair further out: an eye that was anywhere behind the face still counts as behind it.
  if (solidPassing && before >= passingFarFace) return std::max(eased, passingFarFace + ViewCollision::kWallClearance);
  return shortOfIt;
}

// ---- EyeClearance ----

EyeClearance::EyeClearance(const CameraCollision& collision, const Vec3& lookAt, const SceneObject* alsoSolid,
                           bool alsoSolidOnTheLine)
    : collision(collision),
      lookAt(lookAt),
      alsoSolid(alsoSolid),
      alsoSolidOnTheLine(alsoSolidOnTheLine),
      ignoreTag(Tag(collision.config.Get(), "IgnoreCollisionTag")),
      transparentTag(Tag(collision.config.Get(), "TransparentCollisionTag")) {}

EyeClearance::Kind EyeClearance::Classify(const Collider& c) {
  if (c.IsTrigger()) return Kind::Open;
  for (const auto& [known, kind] : classed)
    if (known == &c) return kind;
  Kind kind = Kind::Open;
  // The body looked past is solid however fast it goes: it is the one the view rides with.
  if (alsoSolid && PartOfBody(c.Owner(), *alsoSolid, ignoreTag))
    kind = alsoSolidOnTheLine ? Kind::LookedAcross : Kind::Solid;
  else if (ViewCollision::GetCollisionClass(c, ignoreTag, transparentTag) == CollisionClass::Collision)
    kind = ViewCollision::Passing(c) ? Kind::Passing : Kind::Solid;
  classed.emplace_back(&c, kind);
  return kind;
}

bool EyeClearance::Solid(const Collider& c) { return Classify(c) != Kind::Open; }

bool EyeClearance::TouchesTheStart(const Collider* c) {
  return std::find(atTheStart.begin(), atTheStart.end(), c) != atTheStart.end();
}

bool EyeClearance::LookedAcrossFrom(const Collider& c, const Vec3& eye) {
  return Classify(c) == Kind::LookedAcross && Length(c.ClosestPoint(eye) - eye) > CameraCollision::kEyeRadius;
}

bool EyeClearance::TouchesASolid(const Vec3& eye) {
  for (Collider* c :
       Physics::OverlapSphere(eye, CameraCollision::kEyeRadius, ViewCollision::kQueryMask, TriggerQuery::Ignore))
    if (c && Solid(*c) && !TouchesTheStart(c)) return true;
  return false;
}

Vec3 EyeClearance::Clear(const Vec3& eye) {
  const Vec3 line = eye - lookAt;
  const float length = Length(line);
  if (!collision.Enabled || !(length > kTinyLength) || !std::isfinite(length) || !IsFinite(lookAt)) return eye;
  const Vec3 dir = line / length;
  auto solid = [&](const RaycastHit& h) { return h.collider && Solid(*h.collider); };
  auto standing = [&](const RaycastHit& h) { return h.collider && Classify(*h.collider) == Kind::Solid; };
  // What already touches the eye's sphere at the look-at point is left to the ray: a sweep that starts against
  // it meets it at once, though the line may run clear of it.
  if (!probedTheStart) {
    atTheStart =
        Physics::OverlapSphere(lookAt, CameraCollision::kEyeRadius, ViewCollision::kQueryMask, TriggerQuery::Ignore);
    probedTheStart = true;
  }
  float reach = length;
  // The line itself, with the gap the near plane needs ahead of the eye; a car driving across it is left to the
  // mode's eased pull-in, which keeps the eye behind it...
  for (const RaycastHit& h : Physics::RaycastAll(lookAt, dir, length + ViewCollision::kWallClearance,
                                                 ViewCollision::kQueryMask, TriggerQuery::Ignore))
    if (standing(h)) {
      reach = std::min(reach, h.distance - ViewCollision::kWallClearance);
      break;
    }
  // ...and a wall the eye only grazes, which the near plane's corners would cut into. A corner that the line
  // passes close by further out cuts nothing: the eye stays where it is, in the open behind it. Nor does the body
  // looked across that the line skims on its way there, unless the eye would touch it.
  const Vec3 end = lookAt + dir * reach;
  if (TouchesASolid(end))
    for (const RaycastHit& h : Physics::SphereCastAll(lookAt, CameraCollision::kEyeRadius, dir, reach,
                                                      ViewCollision::kQueryMask, TriggerQuery::Ignore))
      if (solid(h) && !TouchesTheStart(h.collider) && !LookedAcrossFrom(*h.collider, end)) {
        reach = std::min(reach, h.distance);
        break;
      }
  return OutOfWhatHoldsTheStart(dir, std::max(reach, 0.0f));
}

Vec3 EyeClearance::OutOfWhatHoldsTheStart(const Vec3& dir, float reach) {
  // A look-at point inside a solid (the seat of a vehicle just left, in the frame the view changes over) hides
  // that solid from every cast from it: the eye leaves it by its far face, where the line comes out.
  constexpr float kEyeRadius = CameraCollision::kEyeRadius, kFarFaceSearch = CameraCollision::kFarFaceSearch;
  const Vec3 eye = lookAt + dir * reach;
  for (Collider* c : atTheStart) {
    if (!c || !Solid(*c) || Length(c->ClosestPoint(lookAt) - lookAt) > kTinyLength ||
        Length(c->ClosestPoint(eye) - eye) > kEyeRadius)
      continue;
    const Vec3 beyond = eye + dir * kFarFaceSearch;
    RaycastHit face;
    if (!Physics::Raycast(beyond, -dir, &face, kFarFaceSearch + reach, ViewCollision::kQueryMask,
                          TriggerQuery::Ignore) ||
        face.collider != c)
      continue;
    const Vec3 out = face.point + dir * (kEyeRadius + ViewCollision::kWallClearance);
    // Only onto open ground behind it: a wall there leaves the eye where it was.
    if (!Physics::CheckSphere(out, kEyeRadius, ViewCollision::kQueryMask, TriggerQuery::Ignore)) return out;
  }
  return eye;
}

}  // namespace bay
