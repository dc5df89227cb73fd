/*
 * Holds a camera at a distance from a point and looks at it from above, in two views: one panned
 * by the player over a bounded map, one that trails a target. Both share the same late step: the
 * zoom changes the distance or the orthographic size, the tilt is derived from that, then the
 * heading is settled, and UpdateDir places the camera from cameraTarget, rotX, rotY and
 * targetDistance. The map view shifts cameraTarget itself by drag, keys or screen edge. The
 * following view moves targetPos in the physics steps and rebuilds cameraTarget from it each
 * frame. OnActivate seeds this state and starts activateTimeout, which pins the heading for a
 * while.
 */
#include "camera_input/modes/top_down_camera_modes.h"

#include <cmath>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/config/config.h"
#include "camera_input/modes/free_view_kit.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/utils/camera_math.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

namespace bay {

using namespace free_view;

// ---- Shared by the strategy and follow-from-above views ----

float TopDownCameraMode::Param(const char* name) const { return ParamOf(config, name); }
bool TopDownCameraMode::Flag(const char* name) const { return FlagOf(config, name); }

// Positive amounts zoom in. The distance is measured back from the camera's position, so a
// perspective zoom moves the camera first and UpdateDir must follow to put it at the clamped
// distance.
void TopDownCameraMode::Zoom(float amount) {
  if (!Flag("EnableZoom")) return;
  float z = Param("ZoomSpeed") * amount;
  if (std::fabs(z) <= kSmallest) return;
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  Camera& lens = ViewLens::Of(*cam);
  if (lens.orthographic) {
    lens.orthographicSize = std::max(lens.orthographicSize - z * GetZoomFactor(), 0.01f);
    lens.orthographicSize = Clamp(lens.orthographicSize, Param("OrthoMin"), Param("OrthoMax"));
  } else {
    float d = Distance(cam->transform.Position(), cameraTarget);
    // Capped at the distance left, so that zooming in stops at the target instead of passing
    // through it. The floor on the factor keeps the zoom from stalling when the factor reaches
    // zero.
    float step = std::min(z * std::max(GetZoomFactor(), 0.01f), d);
    cam->transform.SetPosition(cam->transform.Position() + cam->transform.Forward() * step);
  }
  targetDistance = Clamp(Distance(cam->transform.Position(), cameraTarget), Param("DistanceMin"), Param("DistanceMax"));
}

// Spreads one zoom input over several frames by taking a share of what is left: at 60 frames a
// second 20/60, so an input of 0.3 zooms by 0.1 and leaves 0.2 for later frames. New input
// replaces the remainder rather than adding to it.
void TopDownCameraMode::UpdateZoom() {
  float z = 0;
  if (SlotValue(inputManager.Get(), InputType::Zoom, z) && std::fabs(z) > kSmallest) targetZoom = z;
  if (targetZoom == 0) return;
  float step = targetZoom * 20 * Time::Delta();
  // From 0.05 s per frame on, the share would exceed the remainder and overshoot; the whole of it
  // is taken instead.
  if (std::fabs(step) > std::fabs(targetZoom)) step = targetZoom;
  Zoom(step);
  targetZoom -= step;
}

// The tilt blends from AngleZoomMin at the closest zoom to AngleY at the farthest. With distances
// 5 to 25, a distance of 10 gives t = 0.25, and angles of 20 and 60 degrees then give 30 degrees
// down, stored as a negative rotY in radians. An empty range counts as closest, which avoids a
// division by zero.
void TopDownCameraMode::UpdateYAngle() {
  SceneObject* cam = ViewCamera();
  float t = 0;
  if (cam && ViewLens::Of(*cam).orthographic) {
    float lo = Param("OrthoMin"), hi = Param("OrthoMax");
    t = hi > lo ? (ViewLens::Of(*cam).orthographicSize - lo) / (hi - lo) : 0;
  } else {
    float lo = Param("DistanceMin"), hi = Param("DistanceMax");
    t = hi > lo ? (targetDistance - lo) / (hi - lo) : 0;
  }
  float goal = -(t * Param("AngleY") + (1 - t) * Param("AngleZoomMin")) * kDeg2Rad;
  rotY += (goal - rotY) * Clamp01(Time::Delta() * 50);
}

// With rotation enabled the default heading is imposed only when forced or while activateTimeout
// runs, so turns made in that time are undone the next frame. With rotation disabled it is imposed
// at every call.
void TopDownCameraMode::UpdateXAngle(bool force) {
  if (Flag("EnableRotation") && !force && activateTimeout <= 0) return;
  rotX = -Param("DefaultAngleX") * kDeg2Rad;
}

// Only the heading turns; y merely counts as input, because the tilt belongs to the zoom.
void TopDownCameraMode::RotateCamera(float x, float y) {
  if (!Flag("EnableRotation") || (x == 0 && y == 0)) return;
  rotX += Param("RotationSpeed") * x * 0.01f;
}

void TopDownCameraMode::UpdateDir() {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  Vec3 dir;
  Math::ToCartesian(rotX, rotY, dir);
  Place(*cam, cameraTarget, dir, targetDistance);
}

void TopDownCameraMode::FixedStepUpdate() {
  // Only the near-plane adjustment of the collision service matters here; its distances are not used.
  SceneObject* cam = ViewCamera();
  if (CameraCollision* col = collision.Get(); col && cam) {
    float clear = 1, allowed = targetDistance;
    col->ProcessCollision(cameraTarget, cameraTarget, cam->transform.Forward(), targetDistance, clear, allowed);
  }
}

// ---- Strategy view ----

void RTSCameraMode::Init() {
  CameraMode::Init();
  if (SceneObject* cam = ViewCamera()) {
    Vec3 look = cameraTarget - cam->transform.Position();
    if (SqrLength(look) > kTinyLook) cam->transform.SetRotation(LookRotation(look));
  }
}

// The distance must be set before UpdateYAngle, which derives the tilt from it, and UpdateDir
// comes last because it uses all the values set here.
void RTSCameraMode::OnActivate() {
  SetCameraConfigMode(DefaultConfiguration);
  targetDistance = Param("Distance");
  groundOffset = Param("GroundOffset");
  if (SceneObject* t = Target.Get()) cameraTarget = t->transform.Position();
  panning = false;
  dragVelocity = kVec3Zero;
  UpdateYAngle();
  UpdateXAngle(true);
  UpdateDir();
  activateTimeout = 2;
}

void RTSCameraMode::SetCameraTarget(SceneObject* target) {
  CameraMode::SetCameraTarget(target);
  if (target) cameraTarget = target->transform.Position();
}

void RTSCameraMode::Reset() {
  targetZoom = 0;
  // Long enough for the next late step to put the heading back to its default, even where the
  // player may rotate.
  activateTimeout = 0.1f;
  targetDistance = Param("Distance");
  if (SceneObject* t = Target.Get()) cameraTarget = t->transform.Position();
}

bool RTSCameraMode::IsInMapBounds(const Vec3& p) const {
  Config* c = config.Get();
  Vec2 centre = c ? c->GetVector2("MapCenter") : Vec2(0), size = c ? c->GetVector2("MapSize") : Vec2(0);
  return std::fabs(p.x - centre.x) <= size.x * 0.5f && std::fabs(p.z - centre.y) <= size.y * 0.5f;
}

// The map is a rectangle in x and z, with the y of MapCenter and MapSize standing for z. With a
// size of 100 round zero, a hard clamp stops at 50 and a soft one with a border of 10 at 60. A
// disabled axis keeps the old coordinate but is still clamped.
Vec3 RTSCameraMode::ClampWithinMapBounds(const Vec3& oldPoint, Vec3 p, bool soft) const {
  Config* c = config.Get();
  Vec2 centre = c ? c->GetVector2("MapCenter") : Vec2(0), size = c ? c->GetVector2("MapSize") : Vec2(0);
  if (Flag("DisableHorizontal")) p.x = oldPoint.x;
  if (Flag("DisableVertical")) p.z = oldPoint.z;
  float border = soft ? std::max(Param("SoftBorder"), 0.0f) : 0;
  p.x = Clamp(p.x, centre.x - size.x * 0.5f - border, centre.x + size.x * 0.5f + border);
  p.z = Clamp(p.z, centre.y - size.y * 0.5f - border, centre.y + size.y * 0.5f + border);
  return p;
}

Vec3 RTSCameraMode::GroundHit(Vec2 screen) const {
  SceneObject* cam = ViewCamera();
  if (!cam) return cameraTarget;
  Ray r = ViewLens::Of(*cam).ScreenPointToRay(screen);
  RaycastHit hit;
  if (Physics::Raycast(r.origin, r.direction, &hit)) return r.GetPoint(hit.distance);
  float denom = r.direction.y;
  float t = targetDistance;
  if (std::fabs(denom) >= std::max(8 * kSmallest, 0.000001f * std::fabs(denom))) {
    // From a height of 12 over a plane at 2, a ray falling 0.5 per unit meets it at (2 - 12) /
    // -0.5 = 20. A negative result lies behind the camera and is dropped.
    float along = (groundOffset - r.origin.y) / denom;
    if (along >= 0) t = along;
  }
  return r.GetPoint(t);
}

// The first call only records the grab; later ones move the target so that the grabbed ground
// point stays under the pointer. If it was grabbed at x = 10 and the pointer now meets the ground
// at x = 7, the target goes 3 beyond where it was at the grab.
void RTSCameraMode::DragCamera(Vec2 screen) {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  if (!panning) {
    panMousePosition = screen;
    panCameraTarget = cameraTarget;
    panCameraPos = cam->transform.Position();
    panHit = GroundHit(screen);
    panning = true;
    return;
  }
  // The ray must start from where the camera stood at the grab: cast from the moved camera, the
  // hit would shift with the drag itself. UpdateDir places the camera anew later in the frame.
  cam->transform.SetPosition(panCameraPos);
  Vec3 hit = GroundHit(screen);
  Vec3 old = cameraTarget;
  Vec3 goal = panCameraTarget + (panHit - hit);
  goal.y = old.y;
  cameraTarget = ClampWithinMapBounds(old, goal, true);
  dragSlowdown = 1;
  // The shift of this one frame, so a pointer held still before release leaves no momentum.
  dragVelocity = cameraTarget - old;
}

// Runs while nothing is dragged: the view glides on, then is drawn back from the soft border into
// the map.
void RTSCameraMode::UpdateDragMomentum() {
  const float dt = Time::Delta();
  if (dragVelocity != kVec3Zero) {
    dragSlowdown = std::max(dragSlowdown - dt, 0.0f);
    // The shrinking factor is applied on top of the earlier ones, so the glide fades faster than
    // linearly: in steps of 0.1 s the velocity falls to 0.9, 0.72, then 0.504 of its start. After
    // a second at most the factor is zero and the glide ends.
    dragVelocity *= dragSlowdown;
    cameraTarget =
        ClampWithinMapBounds(cameraTarget, cameraTarget + dragVelocity * dt * Param("DragMomentum") * 100.0f, true);
  }
  Config* c = config.Get();
  Vec2 centre = c ? c->GetVector2("MapCenter") : Vec2(0), size = c ? c->GetVector2("MapSize") : Vec2(0);
  float soft = Param("SoftBorder");
  auto pull = [&](float& v, float lo, float hi) {
    float excess = v < lo ? v - lo : v > hi ? v - hi : 0;
    if (excess == 0) return;
    if (soft <= 0) {
      v -= excess;
      return;
    }
    // The pull weakens as the edge nears: 5 outside with a border of 10 moves back 0.5 * 40 / 60,
    // about 0.33, in a frame of 1/60 s.
    v -= (excess / soft) * dt * 40;
  };
  pull(cameraTarget.x, centre.x - size.x * 0.5f, centre.x + size.x * 0.5f);
  pull(cameraTarget.z, centre.y - size.y * 0.5f, centre.y + size.y * 0.5f);
}

void RTSCameraMode::MoveCamera(Vec2 m) {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  float speed = Param("MoveSpeed") * 0.1f * GetZoomFactor();
  Vec3 f = Math::VectorXZ(cam->transform.Forward()), r = Math::VectorXZ(cam->transform.Right());
  cameraTarget = ClampWithinMapBounds(cameraTarget, cameraTarget + f * (m.y * speed) + r * (m.x * speed), false);
}

void RTSCameraMode::MoveCameraByScreenBorder(Vec2 p) {
  Input* in = Input::Current();
  SceneObject* cam = ViewCamera();
  if (!in || !cam || !in->MousePresent()) return;
  float offset = Param("ScreenBorderOffset");
  if (offset <= 0) return;
  Vec2 screen(in->ScreenSize());
  // Gives the direction and a strength that grows towards the window's edge: with an offset of 20,
  // a pointer at 5 gives -1 with strength 0.75, and at 790 of 800 gives +1 with 0.5.
  auto edge = [&](float v, float size, float& strength) {
    if (v < 0 || v > size) return 0.0f;  // the pointer left the window
    if (v < offset) {
      strength = 1 - v / offset;
      return -1.0f;
    }
    if (v > size - offset) {
      strength = 1 - (size - v) / offset;
      return 1.0f;
    }
    return 0.0f;
  };
  float sx = 0, sy = 0;
  float x = edge(p.x, screen.x, sx), y = edge(p.y, screen.y, sy);
  if (x == 0 && y == 0) return;
  const float dt = Time::Delta();
  Vec3 f = Math::VectorXZ(cam->transform.Forward()), r = Math::VectorXZ(cam->transform.Right());
  float k = dt * Param("ScreenBorderSpeed") * GetZoomFactor();
  Vec3 goal = cameraTarget + (f * (y * sy) + r * (x * sx)) * k;
  cameraTarget = ClampWithinMapBounds(cameraTarget, cameraTarget + (goal - cameraTarget) * Clamp01(dt * 50), false);
}

// Rotation takes precedence over all panning in a frame, and a drag in progress shuts out the keys
// and the screen edge, which would otherwise shift the target under the grabbed point.
void RTSCameraMode::PostUpdate() {
  if (!InputLive()) return;
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  InputManager* in = inputManager.Get();
  updatePanTarget = false;
  if (SceneObject* t = Target.Get(); t && Flag("FollowTargetY")) cameraTarget.y = t->transform.Position().y;
  SetFieldOfView(*cam, Param("FOV"));
  UpdateZoom();
  UpdateYAngle();
  UpdateXAngle(false);
  Vec2 v(0);
  if (SlotValue(in, InputType::Rotate, v)) {
    RotateCamera(v.x, v.y);
    updatePanTarget = Flag("EnableRotation") && (v.x != 0 || v.y != 0);
  } else {
    if (Flag("DraggingMove")) {
      if (SlotValue(in, InputType::Pan, v)) {
        DragCamera(v);
      } else {
        UpdateDragMomentum();
        panning = false;
      }
    }
    if (!panning) {
      if (Flag("KeyMove") && SlotValue(in, InputType::Move, v)) MoveCamera(v);
      if (Flag("ScreenBorderMove")) MoveCameraByScreenBorder(PointerPosition());
    }
  }
  UpdateDir();
  activateTimeout -= Time::Delta();
}

// ---- Follow view from above ----

Vec3 RPGCameraMode::TargetPosition() const {
  SceneObject* t = Target.Get();
  return t ? t->transform.Position() : cameraTarget;
}

void RPGCameraMode::Init() {
  CameraMode::Init();
  targetFilter.Reset(TargetPosition());
  MakeDebugRing(dbgRing);
  if (Config* c = config.Get()) {
    // Both callbacks capture this mode, so the config must not call them once the mode is gone.
    // The blend starts from the distance saved at the transition's start: from 10 towards 20, t =
    // 0.25 gives 12.5. Zooming meanwhile is overwritten by the next call.
    c->transitionStartCallback = [this](const std::string&, const std::string&) { transitDistance = targetDistance; };
    c->transitCallback = [this](const std::string& set, float t) {
      Config* cfg = config.Get();
      if (cfg) targetDistance = transitDistance + Clamp01(t) * (cfg->GetFloat(set, "Distance") - transitDistance);
    };
  }
}

void RPGCameraMode::OnActivate() {
  SetCameraConfigMode(DefaultConfiguration);
  targetDistance = Param("Distance");
  cameraTarget = targetPos = TargetPosition();
  // Filter and spring start at rest on the target, or the view would drift in from where it last
  // followed.
  targetFilter.Reset(targetPos);
  springVelocity = kVec3Zero;
  UpdateYAngle();
  UpdateXAngle(true);
  UpdateDir();
  activateTimeout = 2;
}

// The follow point is left where it is, so the view glides over to a new target through the filter
// and the spring.
void RPGCameraMode::SetCameraTarget(SceneObject* target) {
  CameraMode::SetCameraTarget(target);
  if (target) cameraTarget = target->transform.Position();
}

void RPGCameraMode::Reset() {
  OnActivate();
  // Has to follow OnActivate, which sets the longer hold of 2 s.
  activateTimeout = 0.1f;
  targetZoom = 0;
}

void RPGCameraMode::FixedStepUpdate() {
  const float dt = Time::FixedDelta();
  targetFilter.AddSample(TargetPosition());
  Vec3 filtered = targetFilter.GetValue();
  Config* c = config.Get();
  Vec2 dz = c ? c->GetVector2("DeadZone") : Vec2(0);
  float spring = Param("Spring");
  UpdateDebugRing(dbgRing, dz, targetPos);
  if (dz == Vec2(0)) {
    targetPos = SmoothDamp(targetPos, filtered, springVelocity, spring, dt);
    // Height skips the spring and takes the filtered value directly.
    targetPos.y = filtered.y;
  } else if (SceneObject* cam = ViewCamera()) {
    // An elliptical dead zone in the view's heading: the follow point moves only by what lies outside it.
    Vec3 f = Math::VectorXZ(cam->transform.Forward()), r = Math::VectorXZ(cam->transform.Right());
    Vec3 d = filtered - targetPos;
    // The offset is measured in dead zone radii, so k = 1 is the ellipse's rim. With radii of 2
    // and 1, a target 3 to the side gives k = 1.5, and the goal moves by a third of the offset,
    // the 1 that lies outside. The floor avoids dividing by a zero radius.
    float a = Dot(d, r) / std::max(dz.x, 1e-4f), b = Dot(d, f) / std::max(dz.y, 1e-4f);
    float k = std::sqrt(a * a + b * b);
    if (k > 1) targetPos = SmoothDamp(targetPos, targetPos + d * (1 - 1 / k), springVelocity, spring, dt);
    targetPos.y = filtered.y;
  }
  TopDownCameraMode::FixedStepUpdate();
}

void RPGCameraMode::PostUpdate() {
  if (!InputLive()) return;
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  SetFieldOfView(*cam, Param("FOV"));
  UpdateZoom();
  UpdateYAngle();
  UpdateXAngle(false);
  Vec2 v(0);
  if (SlotValue(inputManager.Get(), InputType::Rotate, v)) RotateCamera(v.x, v.y);
  Config* c = config.Get();
  Vec3 o = c ? c->GetVector3("TargetOffset") : kVec3Zero;
  Vec3 dir;
  // Taken at zero pitch, so that the z offset shifts the view level along its heading however
  // steeply it looks down.
  Math::ToCartesian(rotX, 0, dir);
  Vec3 right(dir.z, 0, -dir.x);
  // Built afresh from targetPos, which stays untouched, so the offset does not add up from frame
  // to frame.
  cameraTarget = targetPos + right * o.x + kVec3Up * o.y + dir * o.z;
  UpdateDir();
  activateTimeout -= Time::Delta();
}

}  // namespace bay
