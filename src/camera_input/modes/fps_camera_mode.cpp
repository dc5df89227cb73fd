/*
 * Holds the camera at the target's eye point and turns it by the Rotate slot. After activation, a
 * new target or Reset, a countdown makes the view copy the target's rotation; once it runs out,
 * the player's input steers from that pose. PostUpdate turns first, then places the view, and last
 * matches the target's renderers to the HideTarget setting.
 */
#include "camera_input/modes/fps_camera_mode.h"

#include <cmath>

#include "camera_input/config/config.h"
#include "camera_input/modes/free_view_kit.h"
#include "camera_input/utils/camera_math.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace bay {

using namespace free_view;

float FPSCameraMode::Param(const char* name) const { return ParamOf(config, name); }

Vec3 FPSCameraMode::EyePoint() const {
  SceneObject* t = Target.Get();
  Vec3 base = t ? t->transform.Position() : cameraTarget;
  Config* c = config.Get();
  // The offset is added along world axes and does not turn with the target. Without a target, the
  // last cameraTarget serves as the base.
  return c && c->IsVector3("TargetOffset") ? base + c->GetVector3("TargetOffset") : base;
}

void FPSCameraMode::Init() { CameraMode::Init(); }

void FPSCameraMode::LookAlongTarget() {
  SceneObject* cam = ViewCamera();
  SceneObject* t = Target.Get();
  if (!cam || !t) return;
  cameraTarget = t->transform.Position();
  cam->transform.SetPositionAndRotation(EyePoint(), t->transform.Rotation());
  Math::ToSpherical(cam->transform.Forward(), rotX, rotY);
}

void FPSCameraMode::OnActivate() {
  LookAlongTarget();
  activateTimeout = 1;
  // Marks the body as shown, so that with HideTarget on the next visibility update sees a
  // difference and hides the renderers.
  targetHide = false;
}

void FPSCameraMode::SetCameraTarget(SceneObject* target) {
  CameraMode::SetCameraTarget(target);
  LookAlongTarget();
  activateTimeout = 1;
  targetHide = false;
}

void FPSCameraMode::OnDeactivate() {
  // Leaving the mode must give the body back, since no later update of this mode would do so.
  ShowTarget(true);
  targetHide = false;
}

void FPSCameraMode::ShowTarget(bool on) {
  SceneObject* t = Target.Get();
  if (!t) return;
  std::vector<MeshRenderer*> meshes;
  t->GetAllInChildren<MeshRenderer>(meshes, true);
  for (MeshRenderer* r : meshes) r->SetEnabled(on);
  std::vector<SkinnedMeshRenderer*> skins;
  t->GetAllInChildren<SkinnedMeshRenderer>(skins, true);
  for (SkinnedMeshRenderer* r : skins) r->SetEnabled(on);
}

void FPSCameraMode::RotateCamera(float x, float y) {
  rotX += Param("RotationSpeedX") * x * 0.01f;
  rotY += Param("RotationSpeedY") * y * 0.01f;
  // The limits are degrees of downward pitch, the opposite sign of rotY. Looking up by 1 radian is
  // a pitch of about -57; a RotationYMin of -40 stops it there, leaving rotY near 0.70.
  float pitchDown = Clamp(-rotY * kRad2Deg, Param("RotationYMin"), Param("RotationYMax"));
  rotY = Clamp(-pitchDown * kDeg2Rad, -kMaxElevation, kMaxElevation);
}

void FPSCameraMode::UpdateDir() {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  SceneObject* t = Target.Get();
  if (activateTimeout > 0 && t) {
    activateTimeout -= Time::Delta();
    cam->transform.SetPositionAndRotation(EyePoint(), t->transform.Rotation());
    // Reading the angles back discards any rotation input during the countdown and lets free
    // looking start without a jump.
    Math::ToSpherical(cam->transform.Forward(), rotX, rotY);
    return;
  }
  Vec3 dir;
  Math::ToCartesian(rotX, rotY, dir);
  Place(*cam, EyePoint() + dir, dir, 1);
}

void FPSCameraMode::UpdateTargetVisibility() {
  bool hide = config.Get() && config.Get()->GetBool("HideTarget");
  // Acts only on a change, so the target's hierarchy is not searched every frame.
  if (hide == targetHide) return;
  targetHide = hide;
  ShowTarget(!hide);
}

void FPSCameraMode::PostUpdate() {
  if (disableInput || !inputManager.Get()) return;
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  SetFieldOfView(*cam, Param("FOV"));
  Vec2 v(0);
  if (SlotValue(inputManager.Get(), InputType::Rotate, v)) RotateCamera(v.x, v.y);
  UpdateDir();
  UpdateTargetVisibility();
}

}  // namespace bay
