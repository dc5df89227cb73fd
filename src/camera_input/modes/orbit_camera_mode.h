#pragma once
/// A view that orbits a target, zooms and pans over the ground. The camera demo scene registers it.
#include "camera_input/input/input_manager.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/math/math.h"

namespace bay {

class OrbitCameraMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::Orbit; }
  void Init() override;
  void OnActivate() override;
  void SetCameraTarget(SceneObject* target) override;
  void PostUpdate() override;

  void RotateCamera(float x, float y);
  void ZoomCamera(float amount);
  void PanCamera(Vec2 screen);
  void PanCameraWithMove(Vec2 move);
  void PanCameraDelta(Vec3 delta);
  void ResetCamera(Vec2 screen);
  void InterpolateTarget();

 private:
  float Param(const char* name) const;
  bool Flag(const char* name) const;
  Vec2 lastPanPosition{0};
  bool panValid = false;
  Vec3 newTarget{0};
  float interpolateTime = -1;
};

}  // namespace bay
