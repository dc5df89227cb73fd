/*
 * Circles the camera around cameraTarget by reading the yaw back from the view each frame,
 * advancing it and placing the camera targetDistance behind that point. OnActivate takes the
 * distance from the current view, and it changes afterwards only while the Collision setting is
 * on. If the target goes away, the circle continues around the last point.
 */
#include "camera_input/modes/dead_camera_mode.h"

#include "camera_input/collision/camera_collision.h"
#include "camera_input/config/config.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/utils/camera_math.h"
#include "platform/core/time.h"

namespace bay {

float DeadCameraMode::Param(const char* name) const {
  Config* c = config.Get();
  return c ? c->GetFloat(name) : 0.0f;
}

void DeadCameraMode::Init() {
  CameraMode::Init();
  if (SceneObject* cam = ViewCamera()) {
    Vec3 look = cameraTarget - cam->transform.Position();
    if (SqrLength(look) > kTinyLook) cam->transform.SetRotation(LookRotation(look));
  }
}

void DeadCameraMode::OnActivate() {
  if (SceneObject* cam = ViewCamera()) targetDistance = Distance(cam->transform.Position(), cameraTarget);
}

Vec3 DeadCameraMode::GetOffsetPos() const {
  Config* c = config.Get();
  Vec3 o = c ? c->GetVector3("TargetOffset") : kVec3Zero;
  SceneObject* cam = ViewCamera();
  if (!cam) return kVec3Zero;
  // The offset's x and z follow the camera's right and forward while y stays on the world's up, so
  // the offset point moves round as the view circles.
  return Math::VectorXZ(cam->transform.Rotation() * kVec3Right) * o.x + kVec3Up * o.y +
         Math::VectorXZ(cam->transform.Forward()) * o.z;
}

void DeadCameraMode::PostUpdate() {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  SetFieldOfView(*cam, Param("FOV"));
  Math::ToSpherical(cam->transform.Forward(), rotX, rotY);
  angle = Param("RotationSpeed") * Time::Delta();
  // Replaces the elevation just read, so only the yaw carries over between frames. Angle is in
  // degrees, 30 giving about -0.52, whereas RotationSpeed goes into the yaw unconverted and so
  // counts radians per second.
  rotY = -Param("Angle") * kDeg2Rad;
  rotX += angle;
  Config* c = config.Get();
  if (c && c->GetBool("Collision")) {
    CameraCollision* col = collision.Get();
    float clear = 1, allowed = Param("Distance");
    if (col)
      col->ProcessCollision(cameraTarget, GetTargetHeadPos(), cam->transform.Forward(), Param("Distance"), clear,
                            allowed);
    // Growing room uses the return speed and shrinking room the clip speed. At distance 4 with 2
    // allowed, a clip speed of 0.5 gives 3; without a collision component the distance jumps
    // straight to Distance.
    float k = allowed >= targetDistance ? (col ? col->GetReturnSpeed() : 1) : (col ? col->GetClipSpeed() : 1);
    targetDistance = Lerp(targetDistance, allowed, k);
  }
  Vec3 dir;
  Math::ToCartesian(rotX, rotY, dir);
  if (SceneObject* t = Target.Get()) cameraTarget = t->transform.Position() + GetOffsetPos();
  Vec3 pos = cameraTarget - dir * targetDistance;
  if (IsFinite(pos) && IsFinite(dir)) cam->transform.SetPositionAndRotation(pos, LookRotation(dir));
}

}  // namespace bay
