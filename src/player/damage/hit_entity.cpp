/*
 * Takes hits, applies defence, changes health and announces the results. A normal hit passes
 * through OnHit, which records it and calls OnDie once health runs out; OnDie in turn reports the
 * death outward. The Dead flag guards these paths, so a dead entity ignores further hits until
 * Initialization or Resurrect clears it.
 */
#include "player/damage/hit_entity.h"

#include "combat/effects/base_hit_effect.h"
#include "combat/entities/entity_manager.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/scene_object.h"

namespace bay {

HitEntity::HitEntity() = default;

void HitEntity::OnCreate() { defence.Init(kDefenceCapacity); }

Vec3 HitEntity::NPCShootVectorOffset() const {
  const Transform& t = GetTransform();
  return t.Right() * NpcShootVectorOffset.x + t.Up() * NpcShootVectorOffset.y + t.Forward() * NpcShootVectorOffset.z;
}

void HitEntity::Initialization(bool setUpHealth) {
  // Died listeners do not survive this call, so they must subscribe after it; Resurrect keeps
  // them.
  DiedEvent.Clear();
  Dead = false;
  if (setUpHealth) Health.Setup();
  EntityManager::Instance().Register(this);
  LastDamageType = DamageType::Instant;
  // A reused entity's later deaths are not credited to the ability that killed it last time.
  KilledByAbillity = WeaponNameList::None;
}

void HitEntity::Resurrect() {
  if (!Dead) return;
  Health.Setup();
  Dead = false;
  EntityManager::Instance().Register(this);
  ResurrectedEvent.Raise();
}

void HitEntity::Die() { Die(nullptr); }

void HitEntity::Die(HitEntity* lastHitOwner) {
  // The doubled damage still passes through defence: at 100 health, 200 damage against a 0.5
  // defence leaves exactly the 100 needed.
  OnHit(DamageType::Instant, lastHitOwner, Health.Current * 2, kVec3Zero, kVec3Zero, 0);
}

void HitEntity::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos,
                      const Vec3& hitVector, float defenceReduction) {
  if (Dead) return;
  float v = defence.GetValue(damageType);
  LastHitOwner = owner;
  LastHitVector = hitVector;
  // The reduction pierces defence but never turns it negative: 0.6 less 0.2 leaves 0.4, so 50
  // damage becomes 30.
  float f = v > defenceReduction ? v - defenceReduction : 0.0f;
  damage = damage - f * damage;  // a defence above 1 heals: not clamped
  LastDamage = damage;
  LastDamageType = damageType;
  if (!Immortal) {
    // Listeners may destroy this entity, so the reference is tested again before members are
    // touched after a notification.
    Ref<HitEntity> self(this);
    Health.Change(-damage);
    OnHitEvent.Raise(owner);
    if (self && Health.Current <= 0) OnDie();
    // Death is handled first, so damage listeners already see the entity as dead.
    if (self) DamageEvent.Raise(damage, owner);
    if (!self) return;
  }
  SpecifficEffect(hitPos);
}

void HitEntity::OnHitCustom(float damage) {
  if (Dead || Immortal) return;
  Health.Change(-damage);
  if (Health.Current <= 0) OnDie();
}

void HitEntity::SpecifficEffect(const Vec3& hitPos) {
  if (HitEffect == HitEffectType::Blood) {
    if (BaseHitEffect* effect = BaseHitEffect::Blood()) effect->Emit(hitPos);
  } else if (HitEffect == HitEffectType::Sparks) {
    if (BaseHitEffect* effect = BaseHitEffect::Sparks()) effect->Emit(hitPos);
  }
}

bool HitEntity::OnHealthPickUp(float hp) {
  if (Dead) return false;
  if (Health.Current < Health.Max) Health.Change(hp);
  return false;
}

void HitEntity::OnDie() {
  if (Dead) return;
  // Set before anyone is told, so a hit or death call made from a listener returns at once.
  Dead = true;
  Ref<HitEntity> self(this);
  EntityManager::Instance().OnDeath(this);
  if (!self) return;
  DiedEvent.Raise();
  if (!self) return;
  GameEventManager::Instance().Event().NpcKilledEvent(GetTransform().Position(), faction, this, LastHitOwner.Get());
}

}  // namespace bay
