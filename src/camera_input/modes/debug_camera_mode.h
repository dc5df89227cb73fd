#pragma once
/// A free debug flight on the mouse and W, A, S, D, and a mode that leaves the camera where it is.
#include "camera_input/input/input_manager.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/math/math.h"

namespace bay {

class DebugCameraMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::Debug; }
  void Init() override;
  void OnActivate() override;
  void PostUpdate() override;

 private:
  float Param(const char* name) const;
  float rotX = 0, rotY = 0;
};

class EmptyCameraMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::None; }
  void Init() override { CameraMode::Init(); }
};

}  // namespace bay
