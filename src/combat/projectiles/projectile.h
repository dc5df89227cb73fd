#pragma once
/// Pooled projectiles that launchers fire instead of rays: a direct-hit damage and an explosion on impact.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "player/damage/hit_entity.h"

namespace bay {

class EffectArea;
class Rigidbody;

class Projectile : public Component {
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
};

/// Flies under physics after one push and explodes on its first contact.
class BallisticProjectile : public Projectile {
 public:
  static constexpr float kOutOfWorldDepth = -60;     ///< Below this height a miss is over (m).
  static constexpr float kMaxFlightDistance = 3000;  ///< Beyond this from the launch a miss is over (m).

  Ref<Rigidbody> rigidBody;

  void Init(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
            float damageReduction) override;
  void OnCollisionEnter(const Collision& collision);
  void OnPhysicsStep();
  void onHit() override;
  void DeInit() override;

  float FinalExplosionDamage() const { return finalExplosionDamage; }

 protected:
  /// Sets off the projectile's explosion where it is.
  void Detonate();

  Ref<HitEntity> currentOwner;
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
};

}  // namespace bay
