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
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace bay {

class Collider;
class SceneObject;

enum class CollisionClass { Collision = 0, Trigger = 1, Ignore = 2, IgnoreTransparent = 3 };

/// The camera passes through this collider's object, under the listed mode kinds (all when the list is empty).
class IgnoreCollision final : public Component {
 public:
  std::vector<Modes::Type> NeededCameraMods;
  bool IsWorkingForCurrentCamera() const;
};

/// The camera sees through this collider's object; the occluder fading takes it, or the object it names.
class TransparentCollision final : public Component {
 public:
  Ref<SceneObject> FadeTarget;  ///< The object whose look fades; none means the collider's own object.
  /// It fades in copies of its materials, not in the shared ones: a person, whose outfit half the crowd wears.
  bool FadesAlone = false;
};

/// Keeps a see-through shape that stands beside the object it fades (not under it) where that object stands: a
/// street lamp knocked loose carries its shape along as it falls and rolls, and the spot where it stood is open to
/// the view again.
class KeepsWithFadeTarget : public Component {
 public:
  KeepsWithFadeTarget() = default;
  KeepsWithFadeTarget(const KeepsWithFadeTarget& other) : Component(other) {}
  void OnPhysicsStep();
};

class ViewCollision {
 public:
  /// Every layer, the one that default queries skip too: the shapes there exist for the camera alone.
  static constexpr int32_t kQueryMask = LayerMask::kAll;
  /// Metres kept between the eye and the solid a probe met, whatever the least distance says: the corners of the
  /// close-up near clip plane reach about 0.12 m from the eye at the widest view the sets use.
  static constexpr float kWallClearance = 0.15f;
  /// Metres per second from which a body counts as passing across the view (a car driving by) rather than standing
  /// in it: well below a car's pace in traffic, above a parked one that is nudged or rocks.
  static constexpr float kPassingSpeed = 3;

  explicit ViewCollision(Config* c) : config(c) {}
  virtual ~ViewCollision() = default;
  /// The distance the camera may keep behind `cameraTarget` along −dir, at most `distance`.
  virtual float Process(const Vec3& cameraTarget, const Vec3& cameraDir, float distance) = 0;
  static CollisionClass GetCollisionClass(const Collider& collider, const std::string& ignoreTag,
                                          const std::string& transparentTag);
  /// Whether the collider rides a free body that moves at `kPassingSpeed` or more. Such a solid still limits the
  /// camera's distance, but it comes between the eye and the hero for a moment only: the eye eases in behind it and
  /// keeps out of it instead of leaping in front of it and back out once it has gone by.
  static bool Passing(const Collider& collider);
  static void UpdateTransparency(const Collider& collider);
  /// Fades every see-through obstacle within `margin` of the view line, from `cameraTarget` back along −dir to the
  /// camera `distance` away: a tree crown hanging beside the line fills the screen as surely as one on it.
  static void FadeBesideTheLine(const Vec3& cameraTarget, const Vec3& cameraDir, float distance, float margin,
                                Config* config);
  /// Fades the see-through parts of `body`, the body the view follows, that lie within `reach` of the eye at `eye`.
  /// The probes pass through that body without fading it, since the line starts over it; seen from close by, his
  /// own lying limbs fill the picture as anyone's do.
  static void FadeFollowedBodyNear(const SceneObject& body, const Vec3& eye, float reach);
  /// How far along the last probe the nearest solid stood (m); infinity when none was in reach.
  float SolidDistance() const { return solidDistance; }
  /// The collider of that solid, valid until the frame ends; none when none was in reach.
  const Collider* SolidCollider() const { return solidCollider; }

 protected:
  /// The nearest solid hit limits the distance; every see-through hit is handed on.
  float Resolve(std::span<RaycastHit> hits, float distance, float tolerance);
  Config* config;
  float solidDistance = Physics::kInfinity;
  const Collider* solidCollider = nullptr;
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
