/*
 * Turns the camera on the spot over a given time. LookAt stores the start and end of the turn, and
 * PostUpdate counts targetTimeout down, eases the view between them and raises the callback when
 * the count drops below 0. A negative count also means that no turn is running, and then only the
 * field of view is refreshed.
 */
#include "camera_input/modes/look_at_camera_mode.h"

#include "camera_input/config/config.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/utils/camera_math.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace bay {

void LookAtCameraMode::Init() {
  CameraMode::Init();
  if (SceneObject* cam = ViewCamera()) {
    Vec3 look = cameraTarget - cam->transform.Position();
    if (SqrLength(look) > kTinyLook) cam->transform.SetRotation(LookRotation(look));
  }
  targetTimeoutMax = 1;
  targetTimeout = -1;
}

void LookAtCameraMode::ApplyCurrentCamera() {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  Vec3 from = cam->transform.Position();
  Vec3 f = Normalize(cam->transform.Forward());
  RaycastHit hit;
  // LookFrom aims at this point and an interpolated turn starts from it, so activation sets it on
  // the current line of sight.
  cameraTarget = Physics::Raycast(from, f, &hit) ? hit.point : from + f * kOpenSkyDistance;
  targetDistance = Distance(from, cameraTarget);
}

void LookAtCameraMode::LookAt(const Vec3& from, const Vec3& point, float timeout) {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  oldTarget = cameraTarget;
  oldRot = cam->transform.Rotation();
  newTarget = point;
  Vec3 look = point - from;
  // The camera does not move to from; that point only gives the direction. If both points nearly
  // coincide there is no direction, and the present rotation is kept.
  newRot = SqrLength(look) > kTinyLook ? LookRotation(look) : oldRot;
  // Negative times become 0 because below 0 means idle. A time of 0 finishes in the next update
  // that has a positive frame time.
  targetTimeoutMax = targetTimeout = timeout < 0 ? 0 : timeout;
}

void LookAtCameraMode::LookAt(const Vec3& point, float timeout) {
  if (SceneObject* cam = ViewCamera()) LookAt(cam->transform.Position(), point, timeout);
}

void LookAtCameraMode::LookFrom(const Vec3& from, float timeout) { LookAt(from, cameraTarget, timeout); }

void LookAtCameraMode::FixedStepUpdate() {
  // Each call restarts the turn from the current rotation, so the callback stays silent while
  // physics steps come faster than the turn time.
  if (SceneObject* t = Target.Get()) LookAt(t->transform.Position() + kVec3Up, kFollowTurnTime);
}

void LookAtCameraMode::PostUpdate() {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  Config* c = config.Get();
  if (c) SetFieldOfView(*cam, c->GetFloat("FOV"));
  if (targetTimeout < 0) return;
  float dt = Time::Delta();
  targetTimeout -= dt;
  // With 0.5 of 2 seconds left, t is 0.75 and the eased s about 0.84. A near-zero total skips the
  // division and counts as complete.
  float t = targetTimeoutMax >= kSmallest ? Clamp01(1 - targetTimeout / targetTimeoutMax) : 1;
  float s = SmoothStep(t);
  if (!c || !c->GetBool("InterpolateTarget")) {
    Quat q = Slerp(oldRot, newRot, s);
    cam->transform.SetRotation(Slerp(cam->transform.Rotation(), q, dt));
  } else {
    // The look-at point advances with the turn's own time, so the turn lands when its time is up.
    cameraTarget = oldTarget + (newTarget - oldTarget) * s;
    Vec3 look = cameraTarget - cam->transform.Position();
    if (SqrLength(look) > kTinyLook) cam->transform.SetRotation(LookRotation(look));
  }
  // Comes last so that handlers see this frame's pose and may start another turn without it being
  // overwritten.
  if (targetTimeout < 0) finishedCallback.Raise();
}

}  // namespace bay
