/*
 * Flies the view with angles kept in rotX and rotY, which the mouse changes only while the cursor
 * is captured. The keys move along the full look direction, so W climbs when looking up, while
 * sideways movement stays level.
 */
#include "camera_input/modes/debug_camera_mode.h"

#include "camera_input/modes/free_view_kit.h"
#include "camera_input/utils/camera_math.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace bay {

using namespace free_view;

float DebugCameraMode::Param(const char* name) const { return ParamOf(config, name); }

void DebugCameraMode::Init() { CameraMode::Init(); }

void DebugCameraMode::OnActivate() {
  if (SceneObject* cam = ViewCamera(); cam && Target.Get()) Math::ToSpherical(cam->transform.Forward(), rotX, rotY);
}

void DebugCameraMode::PostUpdate() {
  SceneObject* cam = ViewCamera();
  Input* in = Input::Current();
  if (!cam || !in) return;
  SetFieldOfView(*cam, Param("FOV"));
  if (in->CursorCaptured()) {
    Vec2 m = in->MouseDelta();
    rotX += m.x * Param("RotationSpeedX") * 0.01f;
    rotY = Clamp(rotY + m.y * Param("RotationSpeedY") * 0.01f, -kMaxElevation, kMaxElevation);
  }
  Vec3 dir;
  Math::ToCartesian(rotX, rotY, dir);
  Vec3 right(dir.z, 0, -dir.x);
  Vec3 move(0);
  if (in->GetKey(Key::W)) move += dir;
  if (in->GetKey(Key::S)) move -= dir;
  if (in->GetKey(Key::D)) move += right;
  if (in->GetKey(Key::A)) move -= right;
  Vec3 pos = cam->transform.Position();
  // Normalising keeps diagonal flight as fast as straight flight, and the length test skips
  // opposite keys that cancel to zero. A MoveSpeed of 1 means 10 units a second.
  if (SqrLength(move) > kTinyLook) pos += Normalize(move) * (Param("MoveSpeed") * Time::Delta() * 10);
  // Place steps back by dir times 1, so adding dir first lands the camera exactly on pos.
  Place(*cam, pos + dir, dir, 1);
}

}  // namespace bay
