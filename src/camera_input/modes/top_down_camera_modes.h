#pragma once
/// The camera modes that look down on the scene: a strategy view over a map and a follow view from above whose
/// tilt depends on the zoom, with what they share. The camera demo scene registers them.
#include "camera_input/input/input_manager.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/math/math.h"

namespace bay {

/// What the strategy and the follow-from-above views share: zoom, tilt by zoom, heading and placement.
class TopDownCameraMode : public CameraMode {
 public:
  void FixedStepUpdate() override;
  float Yaw() const { return rotX; }
  float Pitch() const { return rotY; }
  float TargetDistance() const { return targetDistance; }

 protected:
  float Param(const char* name) const;
  bool Flag(const char* name) const;
  void Zoom(float amount);
  void UpdateZoom();
  void UpdateYAngle();
  void UpdateXAngle(bool force);
  void RotateCamera(float x, float y);
  void UpdateDir();
  /// Whether the mode's late step runs this frame.
  bool InputLive() const { return !disableInput && inputManager.Get(); }

  float rotX = 0, rotY = 0;
  float targetZoom = 0;
  float activateTimeout = 0;
};

class RTSCameraMode : public TopDownCameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::RTS; }
  void Init() override;
  void OnActivate() override;
  void SetCameraTarget(SceneObject* target) override;
  void Reset() override;
  void PostUpdate() override;

  bool IsInMapBounds(const Vec3& point) const;
  Vec3 ClampWithinMapBounds(const Vec3& oldPoint, Vec3 newPoint, bool soft) const;
  void DragCamera(Vec2 screen);
  void UpdateDragMomentum();
  void MoveCamera(Vec2 move);
  void MoveCameraByScreenBorder(Vec2 pointer);

 private:
  /// The distance along the ray through `screen` to the ground plane (or the waypoint hit), `targetDistance` when
  /// the ray runs parallel to the plane or meets it behind the camera.
  Vec3 GroundHit(Vec2 screen) const;
  float groundOffset = 0;  ///< Height of the ground plane (its normal is up).
  bool panning = false;
  Vec2 panMousePosition{0};
  Vec3 panCameraTarget{0}, panCameraPos{0}, panHit{0};
  Vec3 dragVelocity{0};
  float dragSlowdown = 0;
  bool updatePanTarget = false;
};

class RPGCameraMode : public TopDownCameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::RPG; }
  bool dbgRing = false;

  void Init() override;
  void OnActivate() override;
  void SetCameraTarget(SceneObject* target) override;
  void Reset() override;
  void FixedStepUpdate() override;
  void PostUpdate() override;
  Vec3 FollowPoint() const { return targetPos; }

 private:
  Vec3 TargetPosition() const;
  Vec3 targetPos{0};
  PositionFilter targetFilter{10, 1.0f};
  Vec3 springVelocity{0};
  float transitDistance = 0;
};

}  // namespace bay
