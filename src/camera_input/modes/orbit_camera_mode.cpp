/*
 * Orbits, zooms and pans the view around the pivot cameraTarget. Rotation and perspective zoom
 * rebuild the camera's position from the pivot and targetDistance, while panning and recentring
 * shift camera and pivot together and so keep the distance. The angles are not stored but read
 * from the camera at each rotation. PostUpdate handles panning before rotation because an active
 * drag, marked by panValid, blocks turning.
 */
#include "camera_input/modes/orbit_camera_mode.h"

#include <cmath>

#include "camera_input/config/config.h"
#include "camera_input/modes/free_view_kit.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/utils/camera_math.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace bay {

using namespace free_view;

float OrbitCameraMode::Param(const char* name) const { return ParamOf(config, name); }
bool OrbitCameraMode::Flag(const char* name) const { return FlagOf(config, name); }

void OrbitCameraMode::Init() { CameraMode::Init(); }

void OrbitCameraMode::OnActivate() {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  Vec3 origin = cam->transform.Position(), f = cam->transform.Forward();
  RaycastHit hit;
  // Picking the pivot on the line of sight lets orbiting begin without a jump; with nothing ahead
  // it lies 100 units away.
  cameraTarget = Physics::Raycast(origin, f, &hit) ? hit.point : origin + f * 100.0f;
  targetDistance = Distance(origin, cameraTarget);
  panValid = false;
  interpolateTime = -1;
  // A turn by zero applies the pitch limits at once. It needs panValid cleared first, or
  // RotateCamera would return early.
  RotateCamera(0, 0);
}

void OrbitCameraMode::SetCameraTarget(SceneObject* target) {
  CameraMode::SetCameraTarget(target);
  if (target && ViewCamera()) {
    cameraTarget = target->transform.Position();
    // The camera itself stays put here; the next rotation places it so that the new pivot is in
    // the centre.
    targetDistance = Distance(ViewCamera()->transform.Position(), cameraTarget);
  }
}

void OrbitCameraMode::RotateCamera(float x, float y) {
  SceneObject* cam = ViewCamera();
  if (!cam || Flag("DisableRotation") || panValid) return;
  float yaw = 0, elev = 0;
  Math::ToSpherical(cam->transform.Forward(), yaw, elev);
  elev += y * Param("RotationSpeedY") * kDeg2Rad;
  // A limit counts only where it is tighter than the parameter's own range.
  Config* c = config.Get();
  float pitchDown = -elev * kRad2Deg;
  if (c) {
    float lo = Param("RotationYMin"), hi = Param("RotationYMax");
    // With a range of -90 to 90, a RotationYMin of -90 sets no limit, while a RotationYMax of 60
    // stops a pitch of 70 at 60. The elevation clamp below applies in either case.
    if (lo > c->GetFloatMin("RotationYMin") && pitchDown < lo) pitchDown = lo;
    if (hi < c->GetFloatMax("RotationYMax") && pitchDown > hi) pitchDown = hi;
  }
  elev = Clamp(-pitchDown * kDeg2Rad, -kMaxElevation, kMaxElevation);
  yaw += x * Param("RotationSpeedX") * kDeg2Rad;
  Vec3 dir;
  Math::ToCartesian(yaw, elev, dir);
  Place(*cam, cameraTarget, dir, targetDistance);
}

void OrbitCameraMode::ZoomCamera(float amount) {
  if (Flag("DisableZoom")) return;
  float z = Param("ZoomSpeed") * amount;
  SceneObject* cam = ViewCamera();
  if (std::fabs(z) <= kSmallest || !cam) return;
  Camera& lens = ViewLens::Of(*cam);
  if (lens.orthographic) {
    // Distance does not change the scale of an orthographic view, so zoom shrinks or grows its
    // size instead, never below 0.01.
    lens.orthographicSize = std::max(lens.orthographicSize - z * GetZoomFactor(), 0.01f);
    return;
  }
  // Distance 10 with z 2 and a zoom factor of 0.5 gives 9. The floor on the factor keeps zoom from
  // stalling at 0, and the outer floor keeps the camera from reaching or passing the pivot.
  targetDistance = std::max(targetDistance - z * std::max(GetZoomFactor(), 0.01f), 0.01f);
  cam->transform.SetPosition(cameraTarget - cam->transform.Forward() * targetDistance);
}

void OrbitCameraMode::PanCamera(Vec2 p) {
  SceneObject* cam = ViewCamera();
  if (Flag("DisablePan") || !cam) return;
  // The Pan slot carries a position, not a movement, so the first frame of a drag only records it;
  // otherwise the view would leap by the gap since the previous drag.
  if (!panValid) {
    lastPanPosition = p;
    panValid = true;
    return;
  }
  Vec2 d = p - lastPanPosition;
  lastPanPosition = p;
  // Pixels to metres: a hundredth of a metre per pixel at zoom factor 1, against the finger.
  float k = Param("PanSpeed") * GetZoomFactor() * 0.01f;
  // Dragging 50 pixels right at PanSpeed 1 and zoom factor 1 moves the view 0.5 to its left.
  PanCameraDelta(-(cam->transform.Right() * d.x + cam->transform.Up() * d.y) * k);
}

void OrbitCameraMode::PanCameraWithMove(Vec2 m) {
  SceneObject* cam = ViewCamera();
  if (Flag("DisablePan") || !cam) return;
  float k = Param("PanSpeed") * GetZoomFactor() * 0.1f;
  PanCameraDelta((cam->transform.Right() * m.x + cam->transform.Up() * m.y) * k);
}

void OrbitCameraMode::PanCameraDelta(Vec3 d) {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  Vec3 look = cameraTarget + d;
  if (Flag("DragLimits")) {
    // Flag is true only when a config exists, so c cannot be null here.
    Config* c = config.Get();
    Vec2 lx = c->GetVector2("DragLimitX"), ly = c->GetVector2("DragLimitY"), lz = c->GetVector2("DragLimitZ");
    Vec3 clamped(Clamp(look.x, lx.x, lx.y), Clamp(look.y, ly.x, ly.y), Clamp(look.z, lz.x, lz.y));
    // Cuts the step by what the limit removed: from x 9 a step of 3 reaches 12, a limit of 10
    // pulls it back, and d becomes 1. The camera then moves exactly as far as the pivot.
    d += clamped - look;
    look = clamped;
  }
  cameraTarget = look;
  cam->transform.SetPosition(cam->transform.Position() + d);
}

void OrbitCameraMode::ResetCamera(Vec2 p) {
  SceneObject* cam = ViewCamera();
  Vec3 hit;
  // When the ray meets nothing, the pivot and any running recentring stay as they are.
  if (!cam || !PointUnder(*cam, p, hit)) return;
  newTarget = hit;
  interpolateTime = Param("TargetInterpolation");
}

void OrbitCameraMode::InterpolateTarget() {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  const float dt = Time::Delta();
  interpolateTime -= dt;
  Vec3 offset = cam->transform.Position() - cameraTarget;
  // Covers a share of the remaining gap, 16% in a frame of 0.016 seconds; the clamp prevents
  // overshoot in frames longer than 0.1 seconds. The movement ends when interpolateTime runs out,
  // not on arrival.
  cameraTarget += (newTarget - cameraTarget) * Clamp01(dt * 10);
  cam->transform.SetPosition(cameraTarget + offset);
}

void OrbitCameraMode::PostUpdate() {
  if (disableInput || !inputManager.Get()) return;
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  InputManager* in = inputManager.Get();
  if (interpolateTime >= 0) InterpolateTarget();
  SetFieldOfView(*cam, Param("FOV"));
  Vec2 v(0);
  if (SlotValue(in, InputType::Pan, v)) {
    PanCamera(v);
  } else {
    // Ends the drag before the Rotate slot is read, so turning works again in the same frame.
    panValid = false;
    if (SlotValue(in, InputType::Move, v)) PanCameraWithMove(v);
  }
  float z = 0;
  if (SlotValue(in, InputType::Zoom, z)) ZoomCamera(z);
  if (SlotValue(in, InputType::Rotate, v)) RotateCamera(v.x, v.y);
  bool reset = false;
  // Only sets the new goal; the movement starts next frame, since the interpolation step has
  // already passed.
  if (SlotValue(in, InputType::Reset, reset) && reset) ResetCamera(PointerPosition());
}

}  // namespace bay
