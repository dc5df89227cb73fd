#pragma once
/// Keeps walls and props from coming between the camera and the hero: a head-to-look-at probe measures how much of
/// that line is clear, and the view probe the collision set names how far behind the look-at point the camera may
/// stand. See-through obstacles are passed through and handed to the occluder fading.

#include <memory>
#include <string>

#include "camera_input/collision/view_probes.h"
#include "camera_input/config/config.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace bay {

class CameraCollision : public Component {
 public:
  static constexpr float DistanceToSwitchNearClipPlanes = 2;  ///< Metres.
  static constexpr float LowDistanceNearClipPlanes = 0.07f;   ///< Metres.
  static constexpr float kDefaultHeadOffset = 1.6f;           ///< Metres, when no collision set is bound.
  static constexpr int kExecutionOrder = -40;                 ///< Before the rig, whose first mode binds it.
  /// Metres from the view line within which see-through obstacles (tree crowns, trunks) fade as well as those on it.
  static constexpr float kFadeMargin = 1.2f;
  static constexpr float kEyeRadius = 0.1f;  ///< Metres: a camera this near a solid counts as in it.
  static constexpr float kEyeGap = 0.1f;     ///< Metres kept between the eye and a solid it was pulled out of.

  bool Enabled = true;

  CameraCollision() = default;
  /// A copy builds its own probes when it is created.
  CameraCollision(const CameraCollision& other) : Component(other), Enabled(other.Enabled) {}
  void OnCreate();
  void OnStart();
  static CameraCollision* Instance() { return instance.Get(); }

  void ProcessCollision(const Vec3& cameraTarget, const Vec3& targetHead, const Vec3& dir, float distance,
                        float& collisionTarget, float& collisionDistance);
  /// A following mode's per-frame pull-in: probes with `collision` (none means nothing is in the way), then eases the
  /// camera's distance and its target fraction towards what the probes allow, at the collision set's speeds.
  static void PullIn(CameraCollision* collision, const Vec3& cameraTarget, const Vec3& targetHead, const Vec3& dir,
                     float distance, float& collisionTarget, float& collisionDistance, float& targetDistance,
                     float& currentCollisionTarget, float& collisionTargetVelocity);
  /// How far behind `cameraTarget`, along −`dir`, the camera may stand at `distance` without its eye inside a solid:
  /// `distance` itself unless that point lies within one, else just short of the first solid on the way. The probes
  /// ease the camera in and keep it at least "MinDistance" out, which beside a wall can leave it in the building.
  float OutsideSolids(const Vec3& cameraTarget, const Vec3& dir, float distance) const;
  void SetCollisionConfig(const std::string& name);
  void Enable(bool on) { Enabled = on; }
  /// "Simple", "Spherical" or "Volumetric"; nullptr for another name.
  ViewCollision* GetCollisionAlgorithm(const std::string& name);
  CollisionClass GetCollisionClass(const Collider& collider) const;
  float GetRaycastTolerance() const;
  float GetClipSpeed() const;
  float GetTargetClipSpeed() const;
  float GetReturnSpeed() const;
  float GetReturnTargetSpeed() const;
  float GetHeadOffset() const;
  void ControllCameraNearClipPlanes(float collisionDistance);
  Config* GetConfig() const { return config.Get(); }

 private:
  static inline Ref<CameraCollision> instance;
  Ref<Config> config;
  std::unique_ptr<TargetCollision> targetCollision;
  std::unique_ptr<SimpleCollision> simpleCollision;
  std::unique_ptr<SphericalCollision> sphericalCollision;
  std::unique_ptr<VolumetricCollision> volumetricCollision;
  float standartNeapClipPlane = 0.01f;
  float cameraNearClipPlanes = 0.01f;
};

}  // namespace bay
