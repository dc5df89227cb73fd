#pragma once
/// Eases the camera toward a viewpoint beside the shown item and turns it to the item. The viewpoint sits 2 units
/// along the negative local x of the item's parent, at the item's height and depth. The view takes in as much width
/// as a 16:9 screen does at `kFieldOfView`, on a narrower screen too, so an item framed for that width fits any.

#include "camera_input/rig/camera_manager.h"

namespace bay {

class ShopCameraMode : public CameraMode {
 public:
  static constexpr float kSideDistance = -2;  ///< Local x of the viewpoint.
  static constexpr float kFieldOfView = 60;   ///< Degrees, top to bottom, on a screen as wide as `kFramedAspect`.
  static constexpr float kFramedAspect = 16.0f / 9;
  /// Degrees, top to bottom, that take in the width of `kFieldOfView` at `kFramedAspect` on a screen of `aspect`
  /// (width over height); a wider screen keeps `kFieldOfView`.
  static float FieldOfViewFor(float aspect);

  float CameraSpeed = 0.01f;  ///< Share of the way covered each frame.
  Ref<SceneObject> positionFinder;

  Modes::Type Type() const override { return Modes::Type::Shop; }
  void Init() override;
  void SetCameraTarget(SceneObject* target) override;
  void GameUpdate() override;
  void SetCameraConfigMode(const std::string&) override {}

 private:
  void PositionFinderInit();
  /// The view's own eased pose. The ease goes on from it, not from the camera: while the rig blends over from the
  /// view before, the camera shows a mix of the two poses, and an ease from there stood all but still until the
  /// blend ran out, then leapt.
  Vec3 easedPosition{0};
  Quat easedRotation = kQuatIdentity;
};

}  // namespace bay
