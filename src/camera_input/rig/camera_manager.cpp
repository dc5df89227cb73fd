#include "camera_input/rig/camera_manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/collision/view_keep_out.h"
#include "camera_input/collision/view_probes.h"
#include "camera_input/config/config.h"
#include "camera_input/effects/camera_effects.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/utils/camera_math.h"
#include "camera_input/utils/ring_primitive.h"
#include "player/managers/player_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/aabb.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace bay {

namespace {
constexpr float kLandedSqrDistance = 0.001f;
constexpr float kLandedAngle = 0.001f;  ///< Degrees.
constexpr float kLandedFov = 0.001f;    ///< Degrees.
constexpr float kCrouchHeadHeight = 1.2f;
constexpr float kPerspectiveBackOff = 2;  ///< Orthographic half-heights behind the target when leaving ortho.
constexpr float kTinyMove = 0.00001f;     ///< Length of a move input that counts as none.
}  // namespace

const char* Modes::Name(Type t) {
  static constexpr const char* kNames[] = {
      "ThirdPerson", "ThirdPersonVehicle", "RTS", "RPG", "LookAt", "Orbit", "Dead", "FPS", "Debug", "None", "Shop",
      "Fly",         "ThirdPersonBig"};
  int i = static_cast<int>(t);
  return i >= 0 && i < 13 ? kNames[i] : "?";
}

// ---- Pose blend ----

void CameraTransform::Reset(SceneObject& camera) {
  pos = camera.transform.Position();
  rot = camera.transform.Rotation();
  fov = ViewLens::Of(camera).fieldOfView;
  posVel = rotVel = kVec3Zero;
  fovVel = 0;
  timeout = 0;
  speedRatio = 1;
  startReach = -1;
}

Vec3 CameraTransform::OutsideReach(const Vec3& eye, const Vec3& centre, float reach) {
  // From the old view on one side of the hero to the new one on the other, the straight way runs through him: the
  // eye is held out at the reach and so goes round him, over his head where the way passes straight through.
  const Vec3 off = eye - centre;
  const float d = Length(off);
  if (!(d < reach)) return eye;
  const Vec3 out = d > kTinyReach ? off / d : kVec3Up;
  return centre + out * reach;
}

bool CameraTransform::Interpolate(SceneObject& camera, float speed, float timeMax, const Vec3* around) {
  float dt = Time::Delta();
  float s = speedRatio * speed;
  Vec3 targetPos = camera.transform.Position();
  // A switch that also put the hero elsewhere (a respawn, a teleport) cuts: a blend would fly through the city.
  if (SqrLength(targetPos - pos) > kCutDistance * kCutDistance) {
    Reset(camera);
    return false;
  }
  Quat targetRot = camera.transform.Rotation();
  Camera& lens = ViewLens::Of(camera);
  const bool swings = around && IsFinite(*around);
  if (swings && startReach < 0) startReach = Distance(pos, *around);
  pos = SmoothDamp(pos, targetPos, posVel, s, dt);
  if (swings) pos = OutsideReach(pos, *around, std::min(startReach, Distance(targetPos, *around)));
  Vec3 a = EulerFromQuat(rot), b = EulerFromQuat(targetRot);
  Vec3 next;
  for (int i = 0; i < 3; ++i) next[i] = SmoothDamp(a[i], a[i] + DeltaAngle(a[i], b[i]), rotVel[i], s, dt);
  if (IsFinite(next)) rot = QuatFromEuler(next);
  Math::CorrectRotationUp(rot);
  fov = SmoothDamp(fov, lens.fieldOfView, fovVel, CameraManager::kFovSmoothing, dt);

  float d = std::fabs(glm::dot(targetRot, rot));
  float angle = d > 0.999999f ? 0 : 2 * std::acos(std::min(d, 1.0f)) * kRad2Deg;
  bool running = !(SqrLength(targetPos - pos) < kLandedSqrDistance && angle < kLandedAngle &&
                   std::fabs(lens.fieldOfView - fov) < kLandedFov);
  // Swinging round him, the eye keeps the hero in the picture: the shown view turns to him within the first moments
  // of the blend and hands back to the blended turn as the blend lands. The turn alone lagged so far behind the eye
  // that for half a second the view looked away from him, or back past him.
  Quat shown = rot;
  if (swings && Length(*around - pos) > kTinyReach) {
    // Held until the last third of the blend, when the blended turn has all but caught up.
    const float hold = Clamp01(timeout / kTurnToHero) * Clamp01(3 * speedRatio);
    shown = Slerp(rot, LookRotation(*around - pos), hold);
    Math::CorrectRotationUp(shown);
  }
  timeout += dt;
  speedRatio = 1 - Clamp01(timeMax > 0 ? timeout / timeMax : 1);
  // A pose that is not finite is never written: the camera keeps the mode's own.
  if (IsFinite(pos) && IsFinite(shown) && std::isfinite(fov)) {
    camera.transform.SetPositionAndRotation(pos, shown);
    lens.fieldOfView = fov;
  } else {
    Reset(camera);
  }
  return running;
}

// ---- CameraManager ----

bay::Camera* CameraManager::SightCamera() {
  // The rig's view, shown or not: while the shop's preview hides it, what is near the street is still near it.
  CameraManager* rig = instance.Get();
  return rig ? &ViewLens::Of(rig->Camera()) : bay::Camera::Main();
}

bool CameraManager::IsInCameraFrustrum(const Vec3& point, const Vec3& bounds) {
  bay::Camera* camera = SightCamera();
  if (!camera) return false;
  Aabb box;
  box.min = point - bounds * 0.5f;
  box.max = point + bounds * 0.5f;
  return Frustum(camera->ViewProjection()).Intersects(box);
}

bool CameraManager::IsHiddenBehindSolids(const Vec3& point, const Vec3& bounds) {
  bay::Camera* camera = SightCamera();
  if (!camera) return false;
  const Vec3 eye = camera->Owner().transform.Position();
  const int32_t mask = PlayerManager::CurrentSignlineMask();
  // Two heights over the footing, 1 and 2 m for a person or a car: a low wall hides legs or wheels, not the body.
  for (float rise : {0.25f, 0.5f}) {
    const Vec3 to = point + kVec3Up * (bounds.y * rise);
    const float distance = Length(to - eye);
    if (!(distance > 0)) return false;
    RaycastHit hit;
    if (!Physics::Raycast(eye, (to - eye) / distance, &hit, distance, mask, TriggerQuery::Ignore)) return false;
    // A body that moves (the car itself, one passing) is no wall, and neither is what the camera looks through.
    if (hit.rigidbody || !hit.collider ||
        ViewCollision::GetCollisionClass(*hit.collider, {}, {}) != CollisionClass::Collision)
      return false;
  }
  return true;
}

CameraManager* CameraManager::Instance() {
  if (CameraManager* m = instance.Get()) return m;
  if (CameraManager* m = SceneObject::FindOfType<CameraManager>(true)) {
    instance = Ref<CameraManager>(m);
    return m;
  }
  return nullptr;
}

SceneObject& CameraManager::Camera() const {
  SceneObject* c = ViewCamera.Get();
  return c ? *c : Owner();
}

void CameraManager::OnCreate() {
  if (!CameraTarget) {
    Log::Warning("Empty CameraTarget! Creating dummy one...");
    CameraTarget = Ref<SceneObject>(SceneObject::Create("DummyTarget"));
  }
  instance = Ref<CameraManager>(this);
  cameraModes.clear();
  currMode = nullptr;
  if (!ViewCamera) {
    if (Get<bay::Camera>()) {
      ViewCamera = Ref<SceneObject>(Owner());
    } else if (bay::Camera* main = bay::Camera::Main()) {
      ViewCamera = Ref<SceneObject>(main->Owner());
    } else {
      ViewCamera = Ref<SceneObject>(Owner());
    }
  }
  ViewLens::Of(Camera());
  EffectManager::SetViewCamera(&Camera());
  if (SceneObject* parent = Owner().Parent()) {
    std::vector<Transform*> children = parent->transform.Children();
    for (Transform* child : children)
      if (CameraMode* m = child->Owner().Get<CameraMode>()) RegisterMode(*m);
  }
  SetMode(ActivateModeOnStart.Get(), false);
}

bool CameraManager::RegisterMode(CameraMode& mode) {
  if (cameraModes.count(mode.Type())) {
    Log::Error("camera: a second mode of kind {} is refused", Modes::Name(mode.Type()));
    return false;
  }
  cameraModes[mode.Type()] = Ref<CameraMode>(mode);
  mode.Owner().SetActive(false);
  return true;
}

CameraMode& CameraManager::GetCameraModeByType(Modes::Type kind) const {
  auto it = cameraModes.find(kind);
  if (it == cameraModes.end() || !it->second)
    throw std::out_of_range(std::string("Camera Manager not contains moode for '") + Modes::Name(kind) +
                            "' mode type.");
  return *it->second;
}

CameraMode* CameraManager::SetMode(Modes::Type kind, bool fastTranslation) {
  return SetMode(&GetCameraModeByType(kind), fastTranslation);
}

CameraMode* CameraManager::SetMode(CameraMode* mode, bool fastTranslation) {
  if (mode == currMode.Get()) return currMode.Get();
  FastTranslation = fastTranslation;
  if (CameraMode* old = currMode.Get()) {
    CameraMode::DrawInViews(old->UndrawnBody(), true);
    old->OnDeactivate();
    old->Owner().SetActive(false);
    oldModeTransform.Reset(Camera());
    transition = true;
    blendedFromBody = Ref<const SceneObject>(old->BodyToLookPast());
  }
  currMode = Ref<CameraMode>(mode);
  if (mode) {
    mode->SetCameraTarget(CameraTarget.Get());
    mode->Init();
    mode->Owner().SetActive(true);
    mode->OnActivate();
    mode->Reset();
    CameraMode::DrawInViews(mode->UndrawnBody(), false);
  }
  return currMode.Get();
}

void CameraManager::SetCameraTarget(SceneObject* target) {
  CameraTarget = Ref<SceneObject>(target);
  if (CameraMode* m = currMode.Get()) m->SetCameraTarget(target);
}

void CameraManager::SetCameraStatus(bool on) { Camera().SetActive(on); }

void CameraManager::SetDefaultConfiguration(Modes::Type kind, const std::string& name) {
  GetCameraModeByType(kind).DefaultConfiguration = name;
}

void CameraManager::OnFrame() {
  CameraMode* m = currMode.Get();
  if (!m) return;
  InputManager::Instance().GameUpdate();
  m->GameUpdate();
}

void CameraManager::OnPhysicsStep() {
  if (CameraMode* m = currMode.Get()) m->FixedStepUpdate();
}

void CameraManager::OnLateFrame() {
  CameraMode* m = currMode.Get();
  if (!m) return;
  if (Time::Delta() > 0) m->PostUpdate();
  const bool blending = transition;
  const ModePose own{Camera().transform.Position(), Camera().transform.Rotation(),
                     ViewLens::Of(Camera()).fieldOfView};
  if (transition) {
    // A following view swings round the hero it looks at; the others go where their scene puts them.
    const Vec3 hero = m->CameraTargetPoint();
    transition = oldModeTransform.Interpolate(Camera(), TransitionSpeed(), TransitionTimeMax(),
                                              m->KeepsEyeClear() ? &hero : nullptr);
    if (!transition) finishedCallbak.Raise();
  }
  if (EffectManager* e = EffectManager::Instance()) e->PostUpdate();
  // The followed body is drawn between its physics steps; the view draws as far off its own pose as the body
  // does, or the two would slide against each other at the beat of the two rates.
  const Vec3 offset = DrawOffsetOf(m->Target.Get());
  ViewLens::Of(Camera()).drawOffset = offset;
  KeepEyeClear(*m, offset, blending && transition ? &own : nullptr);
  ViewKeepOut::HideWhatHoldsTheEye(Camera().transform.Position() + offset);
  if (const SceneObject* followed = m->Target.Get())
    ViewCollision::FadeFollowedBodyNear(*followed, Camera().transform.Position() + offset,
                                        CameraCollision::kOwnBodyFadeReach);
}

Vec3 CameraManager::DrawOffsetOf(const SceneObject* target) {
  const Rigidbody* body = target ? target->GetInParent<Rigidbody>() : nullptr;
  if (!body || !body->Interpolate() || !body->IsActiveAndEnabled()) return kVec3Zero;
  const Vec3 offset = body->InterpolatedPose(Physics::InterpolationAlpha()).position - body->Owner().transform.Position();
  return IsFinite(offset) ? offset : kVec3Zero;
}

const SceneObject* CameraManager::BodyLookedAcross() const {
  const CameraMode* mode = currMode.Get();
  if (!transition || !mode) return nullptr;
  return mode->BodyToLookPast() ? mode->BodyToLookPast() : blendedFromBody.Get();
}

void CameraManager::KeepEyeClear(CameraMode& mode, const Vec3& drawOffset, const ModePose* own) {
  CameraCollision* collision = CameraCollision::Instance();
  if (!collision || !mode.KeepsEyeClear()) return;
  // The pose as it is drawn, with the followed body's drawing offset, against the walls where they stand.
  Transform& t = Camera().transform;
  const Vec3 lookAt = mode.CameraTargetPoint() + drawOffset;
  // A blended eye keeps out of the body either view looks past (the car the hero gets into, or the one he has just
  // left) but may see it on the line to the point looked at, as the picture shows that car: held in short of it, an
  // eye coming from beside the car was cut in over its roof and the blend gave way, the view leaping in one frame.
  auto cleared = [&](const Vec3& eye, bool blended) {
    const SceneObject* past = blended ? BodyLookedAcross() : mode.BodyToLookPast();
    Vec3 clear = collision->ClearEye(lookAt, eye, past, blended);
    // Drawn pieces that the eye keeps out of bring it further in, where the line may graze a wall it had passed.
    if (const Vec3 kept = collision->Enabled ? ViewKeepOut::Clear(lookAt, clear) : clear; kept != clear)
      clear = collision->ClearEye(lookAt, kept, past, blended);
    return clear;
  };
  Vec3 eye = t.Position() + drawOffset;
  Vec3 clear = cleared(eye, own != nullptr);
  // A blend carries the eye along a path of its own from the view before, which a solid beside the hero (the car
  // he has just stepped out of) may cross, while the mode keeps its own pose clear. A blended eye held in nearer
  // him than half the way the mode's own eye stands would sit in his head: the blend gives way to the mode's pose.
  if (own && clear != eye) {
    const Vec3 ownEye = own->position + drawOffset;
    const Vec3 ownClear = cleared(ownEye, false);
    if (Distance(clear, lookAt) < kBlendYieldShare * Distance(ownClear, lookAt)) {
      t.SetPositionAndRotation(own->position, own->rotation);
      ViewLens::Of(Camera()).fieldOfView = own->fieldOfView;
      oldModeTransform.Reset(Camera());
      transition = false;
      finishedCallbak.Raise();
      eye = ownEye;
      clear = ownClear;
    }
  }
  if (clear == eye || !IsFinite(clear - drawOffset)) return;
  t.SetPosition(clear - drawOffset);
  mode.EyeHeldShort(Distance(clear, lookAt));
}

// ---- CameraMode ----

void CameraMode::Init() {
  CameraManager* rig = CameraManager::Instance();
  if (rig) viewCamera = Ref<SceneObject>(rig->Camera());
  inputManager = Ref<InputManager>(InputManager::Instance());
  if (!Target && rig) Target = rig->CameraTarget;
  if (SceneObject* t = Target.Get()) {
    cameraTarget = t->transform.Position();
    if (SceneObject* cam = viewCamera.Get()) targetDistance = Distance(cam->transform.Position(), cameraTarget);
  }
  collision = Ref<CameraCollision>(CameraCollision::Instance());
  // The mode's object is still inactive here, so its parameter sets are looked up directly.
  config = Ref<Config>(Owner().Get<Config>());
  if (Config* c = config.Get()) c->EnsureLoaded();
}

void CameraMode::SetCameraConfigMode(const std::string& name) {
  if (Config* c = config.Get()) c->SetCameraMode(name);
}

void CameraMode::GameUpdate() {
  if (Input* in = Input::Current(); in && in->GetKeyDown(Key::O)) EnableOrthoCamera(!IsOrthoCamera());
  UpdateTargetDummy();
  if (Config* c = config.Get()) {
    c->enableLiveGUI = EnableLiveGUI;
    c->StepTransition();
    if (c->IsBool("Orthographic")) EnableOrthoCamera(c->GetBool("Orthographic"));
  }
}

void CameraMode::LeaveUndrawn(SceneObject* body) {
  const CameraManager* rig = CameraManager::Instance();
  const bool current = rig && rig->GetCurrentCameraMode() == this;
  if (current) DrawInViews(undrawnBody.Get(), true);
  undrawnBody = Ref<SceneObject>(body);
  if (current) DrawInViews(body, false);
}

void CameraMode::DrawInViews(SceneObject* body, bool on) {
  if (!body) return;
  std::vector<MeshRenderer*> parts;
  body->GetAllInChildren<MeshRenderer>(parts, true);
  for (MeshRenderer* r : parts) r->drawnInViews = on;
  std::vector<SkinnedMeshRenderer*> skins;
  body->GetAllInChildren<SkinnedMeshRenderer>(skins, true);
  for (SkinnedMeshRenderer* r : skins) r->drawnInViews = on;
}

void CameraMode::CreateTargetDummy() {
  SceneObject& marker = SceneObject::Create("TargetDummy", &Owner());
  MeshRenderer& r = marker.Add<MeshRenderer>();
  r.mesh = Mesh::Create(MakeSphere());
  r.SetMaterial(Material::Create(Vec4(1, 0, 1, 1), "TargetDummy"));
  marker.transform.SetPosition(cameraTarget);
  marker.SetActive(ShowTargetDummy);
  targetDummy = Ref<SceneObject>(marker);
}

void CameraMode::UpdateTargetDummy() {
  if (ShowTargetDummy && !targetDummy) CreateTargetDummy();
  SceneObject* marker = targetDummy.Get();
  if (!marker) return;
  marker->SetActive(ShowTargetDummy);
  SceneObject* cam = viewCamera.Get();
  float d = cam ? Distance(cam->transform.Position(), marker->transform.Position()) : 0;
  if (std::isfinite(d)) marker->transform.SetLocalScale(Vec3(std::min(d, kDummyFarDistance) / kDummyFarDistance));
  if (IsFinite(cameraTarget)) marker->transform.SetPosition(cameraTarget);
}

void CameraMode::SetFieldOfView(SceneObject& camera, float degrees) {
  if (degrees > 0 && degrees < 180) ViewLens::Of(camera).fieldOfView = degrees;
}

Vec3 CameraMode::DeadZoneFollow(const Vec3& followPoint, const Vec3& goal, Vec2 deadZone, const Quat& view,
                                Vec3& velocity, float spring, float dt) {
  float a = deadZone.x, b = deadZone.y;
  Vec3 D = goal - followPoint;
  float d = Length(D);
  if (!(d > a || d > b)) return followPoint;
  Vec3 u = D / d;
  Vec3 l = Inverse(view) * u;
  float theta = std::atan2(l.x, l.z);
  float r = std::sqrt((a * std::sin(theta)) * (a * std::sin(theta)) + (b * std::cos(theta)) * (b * std::cos(theta)));
  if (!(d > r)) return followPoint;
  return SmoothDamp(followPoint, followPoint + u * (d - r), velocity, spring, dt);
}

bool CameraMode::FollowDrawnBetweenSteps() const {
  const SceneObject* target = Target.Get();
  const Rigidbody* body = target ? target->GetInParent<Rigidbody>() : nullptr;
  if (!body || !body->Interpolate() || !body->IsActiveAndEnabled()) return false;
  // A body put elsewhere, by its last step or since it, is drawn short of where it now is for a frame, while the
  // follow point is cut to its new place: the view is posed where the body is, as the steps leave it.
  const float most = kPutElsewhere * kPutElsewhere;
  return SqrLength(body->CurrentPose().position - body->PreviousPose().position) <= most &&
         SqrLength(CameraManager::DrawOffsetOf(target)) <= most;
}

Vec3 CameraMode::FollowPointDrawn(const Vec3& beforeStep, const Vec3& afterStep) const {
  if (!FollowDrawnBetweenSteps()) return afterStep;
  const Vec3 drawn = Lerp(beforeStep, afterStep, Physics::InterpolationAlpha());
  return IsFinite(drawn) ? drawn : afterStep;
}

Vec3 CameraMode::FollowPointAsDrawn(const Vec3& beforeStep, const Vec3& afterStep) const {
  if (!FollowDrawnBetweenSteps()) return afterStep;
  const Vec3 shown = FollowPointDrawn(beforeStep, afterStep) - CameraManager::DrawOffsetOf(Target.Get());
  return IsFinite(shown) ? shown : afterStep;
}

float CameraMode::DistanceAsDrawn() const {
  const float shown = Lerp(distanceBeforeStep, targetDistance, Physics::InterpolationAlpha());
  return std::isfinite(shown) ? shown : targetDistance;
}

bool CameraMode::MoveSteersOffTheLine() const {
  InputManager* in = inputManager.Get();
  if (!in || !in->GetInput(InputType::Move).Valid) return false;
  const Vec2 m = in->GetInput<Vec2>(InputType::Move, Vec2(0));
  return m.x * m.x + m.y * m.y > kTinyMove * kTinyMove && std::fabs(std::atan2(m.x, m.y)) > kOffTheLine;
}

void CameraMode::MakeDebugRing(bool on) {
  if (!on || debugRing) return;
  SceneObject& ring = RingPrimitive::Create(3, 3, 0.1f, 50, Vec4(1, 0, 0, 1));
  ring.SetParent(&Owner(), false);
  debugRing = Ref<SceneObject>(ring);
}

void CameraMode::UpdateDebugRing(bool on, Vec2 deadZone, const Vec3& followPoint) {
  bool shown = on && deadZone.x * deadZone.x + deadZone.y * deadZone.y > 0;
  if (shown) MakeDebugRing(true);
  SceneObject* ring = debugRing.Get();
  if (!ring) return;
  ring->SetActive(shown);
  if (!shown) return;
  RingPrimitive::Generate(*ring, deadZone.x, deadZone.y, 0.1f, 50);
  Vec3 heading = kVec3Forward;
  if (SceneObject* cam = viewCamera.Get())
    if (Vec3 f = Math::VectorXZ(cam->transform.Forward()); SqrLength(f) > 0) heading = f;
  Vec3 at = followPoint + Vec3(0, 2, 0);
  // Turned over (the mesh faces down as built), then along the heading.
  if (IsFinite(at)) ring->transform.SetPositionAndRotation(at, LookRotation(heading) * QuatFromEuler(Vec3(180, 0, 0)));
}

void CameraMode::EnableCollision(bool on) {
  if (CameraCollision* c = collision.Get()) c->Enabled = on;
}

bool CameraMode::IsOrthoCamera() const {
  SceneObject* cam = viewCamera.Get();
  return cam && ViewLens::Of(*cam).orthographic;
}

void CameraMode::EnableOrthoCamera(bool on) {
  SceneObject* cam = viewCamera.Get();
  if (!cam) return;
  Camera& lens = ViewLens::Of(*cam);
  if (lens.orthographic == on) return;
  if (on) {
    lens.orthographicSize = Distance(cam->transform.Position(), cameraTarget) / 2;
  } else {
    cam->transform.SetPosition(cameraTarget - cam->transform.Forward() * (kPerspectiveBackOff * lens.orthographicSize));
  }
  lens.orthographic = on;
}

float CameraMode::GetZoomFactor() const {
  SceneObject* cam = viewCamera.Get();
  if (!cam) return 0;
  Camera& lens = ViewLens::Of(*cam);
  float d = lens.orthographic ? lens.orthographicSize : Distance(cam->transform.Position(), cameraTarget);
  return d > 1 ? d / (std::log(d) + 1) : d;
}

Vec3 CameraMode::GetTargetHeadPos() const {
  float h = CameraCollision::kDefaultHeadOffset;
  if (CameraCollision* c = collision.Get()) h = c->GetHeadOffset();
  if (InputManager* in = inputManager.Get(); in && in->GetInput<bool>(InputType::Crouch, false)) h = kCrouchHeadHeight;
  SceneObject* t = Target.Get();
  return (t ? t->transform.Position() : cameraTarget) + kVec3Up * h;
}

}  // namespace bay

namespace bay {
Config* CameraMode::Configuration() const { return config.Get(); }
}  // namespace bay
