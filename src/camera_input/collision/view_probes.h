#pragma once
/// The camera's probes: how obstacles are classed for the camera, the head-to-look-at probe, and the three view
/// probes (a ray, a swept sphere, a cone of rays) of which the collision set picks one.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "camera_input/config/config.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/core/component.h"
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

}  // namespace bay
