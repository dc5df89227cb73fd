#include "combat/projectiles/projectile.h"

#include "combat/areas/effect_area.h"
#include "combat/explosions/explosion.h"
#include "platform/physics/rigidbody.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

void BallisticProjectile::Init(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage,
                               DamageType damageType, float damageReduction) {
  currentOwner = projectileOwner;
  DefenceIgnorance = damageReduction;
  HitDamageType = damageType;
  if (explosionMaxDamage != kKeep) ExplosionDamage = explosionMaxDamage;
  if (projectileDamage != kKeep) ProjectileDamage = projectileDamage;
  // The hero's explosion stats would scale these; heroes are not in this build, so others' values stand.
  finalExplosionDamage = ExplosionDamage;
  finalExplosionForce = ExplosionForce;
  if (!rigidBody) rigidBody = Owner().Get<Rigidbody>();
  if (SceneObject* t = Trail.Get()) t->SetActive(true);
  launchPosition = GetTransform().Position();
  flying = true;
}

void BallisticProjectile::OnCollisionEnter(const Collision& collision) {
  if (!flying) return;  // one impact per launch, even with several contacts in one step
  flying = false;
  HitEntity* victim = collision.object ? collision.object->Get<HitEntity>() : nullptr;
  if (victim && !collision.contacts.empty()) {
    const ContactPoint& c = collision.contacts.front();
    victim->OnHit(HitDamageType, currentOwner.Get(), ProjectileDamage, c.point, c.normal, DefenceIgnorance);
  }
  onHit();
}

void BallisticProjectile::OnPhysicsStep() {
  // A miss would otherwise fly on for good and keep its pool slot.
  Vec3 p = GetTransform().Position();
  if (flying && (p.y < kOutOfWorldDepth || Length(p - launchPosition) > kMaxFlightDistance)) {
    flying = false;
    DeInit();
  }
}

void BallisticProjectile::Detonate() {
  PoolManager* pool = PoolManager::TryInstance();
  if (pool && ExplosionPrefab) {
    SceneObject* e = pool->GetFromPool(*ExplosionPrefab, GetTransform().Position(), kQuatIdentity);
    if (Explosion* blast = e ? e->Get<Explosion>() : nullptr)
      blast->Init(currentOwner.Get(), finalExplosionDamage, ExplosionRange, finalExplosionForce);
  }
}

void BallisticProjectile::onHit() {
  Detonate();
  DeInit();
}

void EffectAreaProjectile::onHit() {
  PoolManager* pool = PoolManager::TryInstance();
  if (pool && ExplosionPrefab) {
    SceneObject* e = pool->GetFromPool(*ExplosionPrefab, GetTransform().Position(), kQuatIdentity);
    if (Explosion* blast = e ? e->Get<Explosion>() : nullptr)
      blast->Init(currentOwner.Get(), ExplosionDamage, ExplosionRange);
  }
  HitEntity* owner = currentOwner.Get();
  float areaLife = 0;
  if (pool && AreaEffectPrefab) {
    // A sphere needs no turn; the area stands upright where the shell burst.
    SceneObject* a = pool->GetFromPool(*AreaEffectPrefab, GetTransform().Position(), kQuatIdentity);
    effectArea = a;
    effectAreaScript = a ? a->Get<EffectArea>() : nullptr;
    if (EffectArea* area = effectAreaScript.Get()) {
      area->Activate(owner);
      areaLife = area->EffectDuration;
    }
  }
  SceneObject* area = effectArea.Get();
  DeInit();
  if (pool && area) pool->ReturnToPoolWithDelay(area, areaLife + ReturnToPoolDelay);
}

void BallisticProjectile::DeInit() {
  flying = false;
  if (SceneObject* t = Trail.Get()) t->SetActive(false);
  if (Rigidbody* b = rigidBody.Get()) {
    b->SetVelocity(kVec3Zero);
    b->SetAngularVelocity(kVec3Zero);
  }
  currentOwner = Ref<HitEntity>();
  if (PoolManager* pool = PoolManager::TryInstance()) pool->ReturnToPool(&Owner());
}

}  // namespace bay
