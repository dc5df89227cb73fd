#pragma once
/// The jagged beam of a laser gun: after every shot a pooled line runs from the muzzle to where the shot ended, with
/// a sideways jitter every few metres, and vanishes a moment after the last shot. The fire eyes draw two.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

class LineRenderer;
class RangedWeapon;
class SceneObject;
class Transform;
class Weapon;

class LaserTracer : public Component, public IPooledParts {
 public:
  static constexpr float kNoHitLength = 100;  ///< Beam length when the shot stored no end point (m).

  Ref<SceneObject> LaserPrefab;  ///< Line template taken from the pool.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  float SegmentLength = 5;       ///< Metres between two jagged points.
  float LaserScatter = 0.2f;     ///< Largest sideways jitter of a point on each of two axes (m).
  float LifeTime = 0.5f;         ///< Seconds a line stays after the last shot.

  virtual ~LaserTracer() = default;
  void OnCreate();
  virtual void OnFrame();
  virtual void OnDisable();
  void AttackEvent(Weapon* weapon);
  virtual void ShootLaser();
  /// Lays the beam from `muzzle` along the weapon's last shot into `line`, taking a pooled copy when it is empty.
  void LineFromMuzzle(const Transform& muzzle, Ref<LineRenderer>& line);
  LineRenderer* CurrentLaser() const { return currentLaser.Get(); }

 protected:
  bool Usable() const;
  void Hide(Ref<LineRenderer>& line, bool release);
  Ref<RangedWeapon> currentRangedWeapon;
  Ref<LineRenderer> currentLaser;
  float lastLaserTime = 0;
};

/// Both eyes: the weapon's muzzle into the first line, the second eye into its own.
class FireEyesTracer : public LaserTracer {
 public:
  Ref<SceneObject> SecondMuzzle;

  void OnFrame() override;
  void OnDisable() override;
  void ShootLaser() override;
  LineRenderer* SecondLaser() const { return secondLaser.Get(); }

 private:
  Ref<LineRenderer> secondLaser;
};

}  // namespace bay
