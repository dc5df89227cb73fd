#pragma once
/// A first-person view from the target's eyes, which hides the target's own body. The camera demo scene registers it.
#include "camera_input/input/input_manager.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/math/math.h"

namespace bay {

class FPSCameraMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::FPS; }
  void Init() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void SetCameraTarget(SceneObject* target) override;
  void Reset() override { activateTimeout = 0.1f; }
  void PostUpdate() override;

 private:
  float Param(const char* name) const;
  Vec3 EyePoint() const;
  void LookAlongTarget();
  void RotateCamera(float x, float y);
  void UpdateDir();
  void UpdateTargetVisibility();
  void ShowTarget(bool on);
  float rotX = 0, rotY = 0;
  bool targetHide = false;
  float activateTimeout = 0;
};

}  // namespace bay
