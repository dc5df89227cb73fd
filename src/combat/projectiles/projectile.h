#pragma once
/// Pooled projectiles that launchers fire instead of rays: a direct-hit damage and an explosion on impact.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "player/damage/hit_entity.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

class EffectArea;
class Explosion;
class Rigidbody;
class SphereCollider;

class Projectile : public Component, public IPooledParts {
 public:
  static constexpr float kKeep = -1;  ///< Passed as a damage: keep the value the copy holds.

  virtual ~Projectile() = default;

  Ref<SceneObject> ExplosionPrefab;  ///< Carries an `Explosion`.
  Ref<SceneObject> Trail;            ///< Child shown while flying.
  float ExplosionRange = 0;          ///< (m)
  float ExplosionDamage = 0;
  float ExplosionForce = 0;
  float ProjectileDamage = 0;  ///< To the entity struck directly.
  DamageType HitDamageType = DamageType::Explosion;
  float DefenceIgnorance = 0;

  virtual void onHit() = 0;
  void Init(HitEntity* projectileOwner) { Init(projectileOwner, 0, kKeep, DamageType::Explosion, 0); }
  virtual void Init(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
                    float damageReduction) = 0;
  virtual void DeInit() = 0;
  /// The explosion it sets off.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;

 protected:
  /// The explosion taken from the pool where the projectile stands, for its caller to set off; none without a
  /// pool or a template.
  Explosion* TakeExplosion() const;
  /// Takes the launcher and the damages of one launch; a damage of `kKeep` leaves the copy's own value.
  void TakeLaunch(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
                  float damageReduction);

  Ref<HitEntity> currentOwner;
};

/// Flies under physics after one push and explodes on its first contact.
class BallisticProjectile : public Projectile {
 public:
  static constexpr float kOutOfWorldDepth = -60;     ///< Below this height a miss is over (m).
  static constexpr float kMaxFlightDistance = 3000;  ///< Beyond this from the launch a miss is over (m).

  Ref<Rigidbody> rigidBody;
  Ref<SceneObject> DetachedTrail;   ///< Template of a smoke trail left lingering at the impact; none for none.
  float DetachedTrailLifeTime = 0;  ///< How long the left trail lingers (s).

  void Init(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
            float damageReduction) override;
  void OnCollisionEnter(const Collision& collision);
  void OnPhysicsStep();
  void onHit() override;
  void DeInit() override;
  /// The explosion and the smoke trail it leaves.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;

 protected:
  /// Sets off the projectile's explosion where it is.
  void Detonate();
  void AttachDetachedTrail();
  static void SetEmitting(SceneObject& trail, bool on);

  float finalExplosionDamage = 0;
  float finalExplosionForce = 0;
  Vec3 launchPosition{0};
  bool flying = false;
};

/// A grenade-like shell: explodes on impact and leaves a pooled effect area behind (a poison cloud).
class EffectAreaProjectile : public BallisticProjectile {
 public:
  Ref<SceneObject> AreaEffectPrefab;  ///< Carries an `EffectArea`.
  float ReturnToPoolDelay = 5;        ///< (s) after the area's duration before it goes back to its pool.
  Ref<SceneObject> effectArea;
  Ref<EffectArea> effectAreaScript;

  void onHit() override;
  /// The explosion, the trail and the area it leaves.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
};

/// A missile that first flies to a way point ahead of its launcher, then chases a target entity or a world
/// position with its position set each step; launched like a shell it flies under physics instead. Its collider
/// stays off until the first way point (or 1.2 m clear of the launch), so it never strikes its launcher.
class HomingProjectile : public Projectile {
 public:
  static constexpr float kArrivedAtFirstPoint = 0.1f;  ///< m.
  static constexpr float kArrivedAtPosition = 0.01f;   ///< m.
  static constexpr float kSimpleArmDistance = 1.2f;    ///< m.

  Vec3 FirstPoint{0, 1, 3};  ///< Offset of the first way point, in the launcher's axes at launch.
  float Speed = 10;          ///< m/s along the path.
  float homingStep = 0;
  Ref<Rigidbody> rigidbody;
  Vec3 currentTargetPos{0};
  Vec3 endPosition{0};
  Vec3 startPosition{0};
  Ref<HitEntity> currentTarget;
  bool homingToFirstPos = false, homingToTarget = false, haveTarget = false, havePosition = false;
  Ref<bay::SphereCollider> sphereCollider;
  bool isSimple = false;

  /// Fired like a ballistic shell: flies under physics after the launcher's push. Unlike the other launches it
  /// takes the projectile damage as given, with no `kKeep`, and leaves the explosion damage as the copy holds it.
  void Init(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
            float damageReduction) override;
  void Init(const Vec3& position, HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage,
            DamageType damageType, float damageReduction);
  void Init(HitEntity* target, HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage,
            DamageType damageType, float damageReduction);
  void OnPhysicsStep();
  void OnCollisionEnter(const Collision& collision);
  void onHit() override;
  void DeInit() override;

 private:
  void Prepare(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
               float damageReduction);
  /// Finds the body and the collider the copy carries and shows its trail.
  void TakeParts();
  void Face(const Vec3& point);
  void SetCollider(bool on);
  /// True when the armed missile, moved from where it is to `next`, would meet something first (`hit`).
  bool SweptInto(const Vec3& next, RaycastHit* hit) const;
  /// The direct blow on what it struck, then the burst.
  void Strike(SceneObject* other, const Vec3& point, const Vec3& normal);
};

}  // namespace bay
