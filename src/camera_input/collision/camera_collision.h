#pragma once
/// Keeps walls and props from coming between the camera and the hero: a head-to-look-at probe measures how much of
/// that line is clear, and a view probe how far behind the look-at point the camera may stand. See-through
/// obstacles are passed through and handed to the occluder fading.

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "camera_input/config/config.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace bay {

class Collider;

enum class CollisionClass { Collision = 0, Trigger = 1, Ignore = 2, IgnoreTransparent = 3 };

/// The camera passes through this collider's object, under the listed mode kinds (all when the list is empty).
class IgnoreCollision : public Component {
 public:
  std::vector<Modes::Type> NeededCameraMods;
  bool IsWorkingForCurrentCamera() const;
};

/// The camera sees through this collider's object; the occluder fading takes it.
class TransparentCollision : public Component {};

class ViewCollision {
 public:
  explicit ViewCollision(Config* c) : config(c) {}
  virtual ~ViewCollision() = default;
  /// The distance the camera may keep behind `cameraTarget` along −dir, at most `distance`.
  virtual float Process(const Vec3& cameraTarget, const Vec3& cameraDir, float distance) = 0;
  static CollisionClass GetCollisionClass(const Collider& collider, const std::string& ignoreTag,
                                          const std::string& transparentTag);
  static void UpdateTransparency(const Collider& collider);

 protected:
  /// The nearest solid hit limits the distance; every see-through hit is handed on.
  float Resolve(std::span<RaycastHit> hits, float distance, float tolerance) const;
  Config* config;
};

class SimpleCollision : public ViewCollision {
 public:
  using ViewCollision::ViewCollision;
  float Process(const Vec3& cameraTarget, const Vec3& cameraDir, float distance) override;

 private:
  std::vector<RaycastHit> hits;
};

class SphericalCollision : public ViewCollision {
 public:
  using ViewCollision::ViewCollision;
  float Process(const Vec3& cameraTarget, const Vec3& cameraDir, float distance) override;

 private:
  std::vector<RaycastHit> hits;
};

class VolumetricCollision : public ViewCollision {
 public:
  static constexpr int maxRays = 10;
  using ViewCollision::ViewCollision;
  float Process(const Vec3& cameraTarget, const Vec3& cameraDir, float distance) override;

 private:
  std::vector<RaycastHit> hits;
  std::array<RaycastHit, 10> currentHits{};
};

class TargetCollision {
 public:
  explicit TargetCollision(Config* c) : config(c) {}
  /// The clear fraction (0..1) of the line from the head toward the look-at point, probed one unit past the radius.
  float CalculateTarget(const Vec3& targetHead, const Vec3& cameraTarget);

 private:
  Config* config;
  std::array<RaycastHit, 10> currentHits{};
};

class CameraCollision : public Component {
 public:
  static constexpr float DistanceToSwitchNearClipPlanes = 2;  ///< Metres.
  static constexpr float LowDistanceNearClipPlanes = 0.07f;   ///< Metres.
  static constexpr float kDefaultHeadOffset = 1.6f;           ///< Metres, when no collision set is bound.
  static constexpr int kExecutionOrder = -40;                 ///< Before the rig, whose first mode binds it.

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
