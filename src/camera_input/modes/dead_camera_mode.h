#pragma once
/// After the hero's final fall, the camera circles slowly around the body at a fixed downward angle.

#include "camera_input/rig/camera_manager.h"

namespace bay {

class DeadCameraMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::Dead; }
  void Init() override;
  void OnActivate() override;
  void PostUpdate() override;
  float Yaw() const { return rotX; }

 private:
  float Param(const char* name) const;
  Vec3 GetOffsetPos() const;
  float rotX = 0, rotY = 0, angle = 0;
};

}  // namespace bay
