#pragma once
/// Keeps walls and props from coming between the camera and the hero: a head-to-look-at probe measures how much of
/// that line is clear, and the view probe the collision set names how far behind the look-at point the camera may
/// stand. See-through obstacles are passed through and handed to the occluder fading.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "camera_input/collision/view_probes.h"
#include "camera_input/config/config.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace bay {

class EyeClearance;

class CameraCollision : public Component {
 public:
  static constexpr float DistanceToSwitchNearClipPlanes = 2;  ///< Metres.
  static constexpr float LowDistanceNearClipPlanes = 0.07f;   ///< Metres.
  static constexpr float kDefaultHeadOffset = 1.6f;           ///< Metres, when no collision set is bound.
  static constexpr int kExecutionOrder = -40;                 ///< Before the rig, whose first mode binds it.
  /// Metres from the view line within which see-through obstacles (tree crowns, trunks) fade as well as those on it.
  static constexpr float kFadeMargin = 1.2f;
  /// Metres from the eye within which the followed body's own see-through parts fade (his lying limbs): nearer
  /// than about half the on-foot view's working distance, they fill the bottom of the picture.
  static constexpr float kOwnBodyFadeReach = 2;
  /// Radius kept clear round the eye (m): the corners of the close-up near clip plane, at the widest view.
  static constexpr float kEyeRadius = 0.12f;
  /// How far past the eye the far face of a solid that holds the look-at point is looked for (m).
  static constexpr float kFarFaceSearch = 8;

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
  /// Where the eye may stand on the line from the point it looks at: the eye itself, or short of the first solid
  /// that the line, or the near clip plane round the eye, would meet, so that no frame is drawn from inside a wall.
  /// The colliders of `alsoSolid` count too, though the probes look through them: a driven vehicle's body is looked
  /// past, never into. With `alsoSolidOnTheLine` that body may stand on the line, as long as the eye keeps out of
  /// it. The eye as it is while collision is off. Several eyes tried from one point share an `EyeClearance` instead.
  Vec3 ClearEye(const Vec3& lookAt, const Vec3& eye, const SceneObject* alsoSolid = nullptr,
                bool alsoSolidOnTheLine = false) const;
  /// Whether the collider is solid stuff of `body`'s own tree (not a trigger, not a rider the camera ignores).
  bool IsPartOfBody(const Collider& collider, const SceneObject& body) const;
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
  /// How far behind the probe's start the last `ProcessCollision` met a solid (m); infinity when it met none.
  float SolidDistance() const { return solidDistance; }
  /// Where the last `ProcessCollision` started its view probe: the farthest clear point of the head-to-look-at line.
  const Vec3& ProbeStart() const { return probeStart; }
  /// How far from `from` the segment to `to` (and the gap kept before a wall beyond it) meets a standing solid (m);
  /// infinity when it meets none. A body passing across the view does not count: where it will be is its own.
  float StandingSolidOn(const Vec3& from, const Vec3& to);

 private:
  friend class EyeClearance;
  static inline Ref<CameraCollision> instance;
  Ref<Config> config;
  std::unique_ptr<TargetCollision> targetCollision;
  std::unique_ptr<SimpleCollision> simpleCollision;
  std::unique_ptr<SphericalCollision> sphericalCollision;
  std::unique_ptr<VolumetricCollision> volumetricCollision;
  float standartNeapClipPlane = 0.01f;
  float cameraNearClipPlanes = 0.01f;
  /// Keeps an eased camera distance out of the solid the probe met: short of it, or behind a passing one that the
  /// eye was behind before the step.
  float KeepOutOfTheSolid(float before, float eased) const;

  float solidDistance = Physics::kInfinity;
  Vec3 probeStart{0};
  std::array<RaycastHit, 10> lineHits;  ///< Scratch for `StandingSolidOn`.
  bool solidPassing = false;  ///< Whether that solid is passing across the view.
  /// How far behind the probe's start the line leaves a passing solid (m); infinity when it reaches past the wanted
  /// distance.
  float passingFarFace = Physics::kInfinity;
};

/// The eyes that `CameraCollision::ClearEye` would give, for several eyes tried from one look-at point in one
/// frame: what touches that point, and how each collider met is classed, are worked out once for them all.
class EyeClearance {
 public:
  EyeClearance(const CameraCollision& collision, const Vec3& lookAt, const SceneObject* alsoSolid = nullptr,
               bool alsoSolidOnTheLine = false);
  /// The eye as `ClearEye(lookAt, eye, alsoSolid, alsoSolidOnTheLine)` gives it.
  Vec3 Clear(const Vec3& eye);

 private:
  /// How the eye takes a collider: passes through it, keeps out of it, or lets it cross its line while keeping out
  /// (a passing body, and the body looked across, which the line may also graze on its way to a wall).
  enum class Kind { Open, Solid, Passing, LookedAcross };
  Kind Classify(const Collider& collider);
  bool Solid(const Collider& collider);
  bool TouchesTheStart(const Collider* collider);
  /// Whether the body looked across is all that `collider` is, and the eye's sphere at `eye` keeps out of it.
  bool LookedAcrossFrom(const Collider& collider, const Vec3& eye);
  /// Whether the eye's sphere at `eye` meets a solid that does not also touch the look-at point.
  bool TouchesASolid(const Vec3& eye);
  /// The eye at `reach` along the line, taken out through the far face of a solid that holds the look-at point too.
  Vec3 OutOfWhatHoldsTheStart(const Vec3& dir, float reach);

  const CameraCollision& collision;
  Vec3 lookAt;
  const SceneObject* alsoSolid;
  bool alsoSolidOnTheLine;
  std::string ignoreTag, transparentTag;
  bool probedTheStart = false;
  std::vector<Collider*> atTheStart;  ///< What touches the eye's sphere at the look-at point, once probed.
  std::vector<std::pair<const Collider*, Kind>> classed;  ///< Colliders met so far, and how each is taken.
};

}  // namespace bay
