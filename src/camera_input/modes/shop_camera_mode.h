#pragma once
/// Eases the camera toward a viewpoint beside the shown item and turns it to the item. The viewpoint sits 2 units
/// along the negative local x of the item's parent, at the item's height and depth.

#include "camera_input/rig/camera_manager.h"

namespace bay {

class ShopCameraMode : public CameraMode {
 public:
  static constexpr float kSideDistance = -2;  ///< Local x of the viewpoint.

  float CameraSpeed = 0.01f;  ///< Share of the way covered each frame.
  Ref<SceneObject> positionFinder;

  Modes::Type Type() const override { return Modes::Type::Shop; }
  void Init() override;
  void SetCameraTarget(SceneObject* target) override;
  void GameUpdate() override;
  void SetCameraConfigMode(const std::string&) override {}

 private:
  void PositionFinderInit();
};

}  // namespace bay
