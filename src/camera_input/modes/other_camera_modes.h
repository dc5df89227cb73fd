#pragma once
/// The camera modes that the game's own scenes do not select: a strategy view over a map, a follow view from
/// above whose tilt depends on the zoom, an orbit-and-pan view, a first-person view, a free debug flight and a
/// mode that leaves the camera where it is. The camera demo scene registers them.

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
  float PendingZoom() const { return targetZoom; }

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

  Vec3 LookAtPoint() const { return cameraTarget; }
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
  Vec3 LookAtPoint() const { return cameraTarget; }

 private:
  float Param(const char* name) const;
  bool Flag(const char* name) const;
  Vec2 lastPanPosition{0};
  bool panValid = false;
  Vec3 newTarget{0};
  float interpolateTime = -1;
};

class FPSCameraMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::FPS; }
  void Init() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void SetCameraTarget(SceneObject* target) override;
  void Reset() override { activateTimeout = 0.1f; }
  void PostUpdate() override;
  bool TargetHidden() const { return targetHide; }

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
