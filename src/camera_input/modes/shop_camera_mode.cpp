/*
 * Init and each target change place a helper object beside the target, and GameUpdate eases a
 * stored pose toward that helper before copying it to the camera. Init seeds the stored pose from
 * the camera, so the ease starts where the view stands.
 */
#include "camera_input/modes/shop_camera_mode.h"

#include <cmath>

#include "camera_input/rig/view_lens.h"

namespace bay {

float ShopCameraMode::FieldOfViewFor(float aspect) {
  // The negated test also turns away NaN, along with zero and negative aspects.
  if (!(aspect > 0) || aspect >= kFramedAspect) return kFieldOfView;
  const float halfWidth = std::tan(kFieldOfView * 0.5f * kDeg2Rad) * kFramedAspect;
  // At aspect 1 the half width of about 1.026 gives about 91.5 degrees.
  return 2 * std::atan(halfWidth / aspect) * kRad2Deg;
}

void ShopCameraMode::Init() {
  CameraMode::Init();
  if (SceneObject* cam = ViewCamera()) {
    easedPosition = cam->transform.Position();
    easedRotation = cam->transform.Rotation();
  }
  PositionFinderInit();
}

void ShopCameraMode::SetCameraTarget(SceneObject* target) {
  CameraMode::SetCameraTarget(target);
  PositionFinderInit();
}

// Runs only on Init and a target change, so an item moved later within its parent leaves the
// viewpoint behind.
void ShopCameraMode::PositionFinderInit() {
  if (!positionFinder) positionFinder = &SceneObject::Create("Position Finder");
  SceneObject* target = Target.Get();
  if (!target) return;
  SceneObject& finder = *positionFinder;
  Transform* parent = target->transform.Parent();
  finder.SetParent(parent ? &parent->Owner() : nullptr, false);
  Vec3 local = target->transform.LocalPosition();
  finder.transform.SetLocalRotation(target->transform.LocalRotation());
  finder.transform.SetLocalPosition(Vec3(kSideDistance, local.y, local.z));
  finder.transform.LookAt(target->transform.Position());
}

void ShopCameraMode::GameUpdate() {
  SceneObject* finder = positionFinder.Get();
  SceneObject* cam = ViewCamera();
  if (!finder || !cam) return;
  // The ease counts per frame, not per second.
  const Vec3 position = Lerp(easedPosition, finder->transform.Position(), Clamp01(CameraSpeed));
  const Quat rotation = Slerp(easedRotation, finder->transform.Rotation(), CameraSpeed);
  // A stored non-finite pose would spoil every later ease, so such a frame is dropped whole.
  if (!IsFinite(position) || !IsFinite(rotation)) return;
  easedPosition = position;
  easedRotation = rotation;
  cam->transform.SetPositionAndRotation(position, rotation);
  SetFieldOfView(*cam, FieldOfViewFor(ViewLens::Of(*cam).Aspect()));
}

}  // namespace bay
