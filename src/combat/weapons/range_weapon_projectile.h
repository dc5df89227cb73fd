#pragma once
/// A launcher: a ranged weapon whose shots are pooled projectiles pushed out of the muzzle.

#include "combat/weapons/ranged_weapon.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

class Rigidbody;
class HomingProjectile;
struct RaycastHit;

class RangeWeaponProjectile : public RangedWeapon, public IPooledParts {
 public:
  static constexpr float MinDistanceForShoot = 1;  ///< Closer aim points explode at once (m).
  static constexpr float kSkyAimDistance = 100;    ///< Aim point of a shot at nothing, from the camera (m).
  /// A round spent at once bursts this far back from the surface it meets, as a flying one would, on the near side
  /// of it: a burst on the surface itself is not shielded by it (m).
  static constexpr float kBurstStandOff = 0.1f;

  RangeWeaponProjectile() = default;
  RangeWeaponProjectile(const RangeWeaponProjectile& other) = default;

  Ref<SceneObject> Projectile;     ///< Template carrying a `Projectile`.
  float ProjectileSpeedRate = 50;  ///< Launch speed (m/s).
  float CurveRate = 0;             ///< Share of world up added to the launch direction.
  Ref<Rigidbody> BaseRigidbody;    ///< The carrying vehicle's body, whose velocity is added.

  void Attack(HitEntity* owner) override;
  void Attack(HitEntity* owner, const Vec3& direction) override;
  using RangedWeapon::Attack;
  /// A missile from the muzzle that chases the point; its template must carry a `HomingProjectile`.
  void HomingAttack(HitEntity* owner, const Vec3& targetPosition);
  /// The same chasing `target`; at its own owner the round is spent and nothing flies.
  void HomingAttack(HitEntity* owner, HitEntity* target);
  /// Whether the projectile template is a homing missile.
  bool FiresHomingProjectiles() const;
  /// Its projectile.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;

 private:
  Vec3 BaseVelocity() const;
  void Launch(const Vec3& direction, const Vec3& baseVelocity);
  /// True when something other than the holder and the vehicle carrying the gun lies between the grip and the muzzle
  /// (`hit`).
  bool MuzzleBehindCover(RaycastHit* hit);
  /// The round spent where it stands: the projectile's direct hit on `struck` (may be none), then its blast.
  void BurstAt(const Vec3& point, HitEntity* struck, const Vec3& direction);
  HomingProjectile* TakeHoming();
};

}  // namespace bay
