#pragma once
/// The rope the hero shoots: a line from the hand that spirals out towards its target, straightens, then stays
/// attached to it or, for a miss or a finished pull, pulls back and vanishes. Points are in the rope object's
/// frame: the object sits at the hook and looks at the target, so its z axis runs along the rope.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class LineRenderer;
class Material;
class SceneObject;

namespace RopeNamespace {

enum class State { disabled = 0, increasing = 1, straightening = 2, decreasing = 3, dragDecreasing = 4, fail = 5 };

/// A point on a cylinder around the rope's axis.
class CPoint {
 public:
  CPoint() = default;
  CPoint(float r, float phi, float z) : r(r), phi(phi), z_(z) {}
  float r = 0;
  float phi = 0;
  float z() const { return z_; }
  float x() const { return r * std::cos(phi); }
  float y() const { return r * std::sin(phi); }
  Vec3 ToVector3() const { return {x(), y(), z_}; }
  CPoint decreaseR(float progress) const { return {r * (1 - progress), phi, z_}; }
  void SetR(float value) { r = value < 0 ? 0 : value; }

 private:
  float z_ = 0;
};

/// Makes the shrinking helix a shot spirals out along.
class RopePointsMaker {
 public:
  float distance = 0;
  float phiSpeed = 0;  ///< Angle step per point (rad).
  float maxR = 0;      ///< Helix radius at the start (m).
  float maxL = 0;      ///< Longest helix (m).
  float dz = 0;        ///< Length step per point (m).
  float curR = 0, curPhi = 0, curZ = 0;
  std::vector<Vec3> points;

  const std::vector<Vec3>& CreateCurve(float distance);
  std::vector<Vec3> straighteningPoints(float progress) const;
  const std::vector<CPoint>& List() const { return list; }

 private:
  std::vector<CPoint> list;
};

class Rope : public Component {
 public:
  Ref<SceneObject> HookPlaceholder;  ///< Where the rope leaves the hero (the hand).
  State state = State::disabled;
  float StartDelay = 0;
  float increasingTime = 0.5f;
  float straighteningTime = 0.5f;
  float dragDecreasingTime = 0.1f;
  float startTime = 0;
  bool failShoot = false;
  Vec3 staticTarget{0};
  Ref<SceneObject> movingTarget;
  Vec3 offset{0};
  float t = 0;

  void OnCreate();
  void OnFrame();

  void ShootTarget(const Vec3& target, float incTime, float strTime, bool useDelay);
  void ShootMovingTarget(SceneObject& target, const Vec3& offset, float incTime, float strTime, bool useDelay);
  void ShootFail(const Vec3& direction, float maxDistance, float incTime, float strTime, bool useDelay);
  void Decrease();
  void Disable();
  void SetRopeExpandProgress(float n);
  bool RopeEnabled() const;
  Vec3 target() const;
  LineRenderer* Line() const;

 private:
  void CommonStart(float incTime, float strTime);
  void FollowHook();
  std::shared_ptr<Material> mat;
  Ref<LineRenderer> lr;
  RopePointsMaker maker;
};

}  // namespace RopeNamespace
}  // namespace bay
