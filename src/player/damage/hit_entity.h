#pragma once
/// The one component through which anything takes damage: health, defence per damage type, faction, the record of
/// the last hit and the hit, died, resurrected and damage notifications. Deaths go to the entity registry, the
/// entity's died listeners and the game-event bus, in that order.

#include "combat/weapons/weapon_name_list.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/math/math.h"
#include "player/damage/damage_types.h"
#include "player/damage/defence.h"
#include "player/stats/character_stat.h"

namespace bay {

class Collider;

class HitEntity : public Component {
 public:
  static constexpr int kDefenceCapacity = 10;

  HitEntity();

  Faction faction = Faction::NoneFaction;
  Ref<Collider> MainCollider;
  HitEffectType HitEffect = HitEffectType::Blood;
  bool Immortal = false;  ///< Hits change no health and raise no notifications.
  bool animal = false;
  Vec3 LastHitVector{0};
  float LastDamage = 0;
  Ref<HitEntity> LastHitOwner;
  DamageType LastDamageType = DamageType::Instant;
  bool IsInWater = false;
  CharacterStat Health{"Health", 100, 0};
  bool Dead = false;
  WeaponNameList KilledByAbillity = WeaponNameList::None;
  Defence defence;
  float ExperienceForAKill = 100;
  Vec3 NpcShootVectorOffset{0};  ///< Local offset of the point that NPC shooters aim at.
  bool IsDebug = false;

  using HealthChagedEvent = Event<HitEntity*>;  ///< Argument: the attacker, or nullptr.
  using AliveStateChagedEvent = Event<>;
  using ApplyDamage = Event<float, HitEntity*>;  ///< Damage after defence, attacker.

  HealthChagedEvent OnHitEvent;
  AliveStateChagedEvent DiedEvent;
  AliveStateChagedEvent ResurrectedEvent;
  ApplyDamage DamageEvent;

  bool IsDead() const { return Dead; }
  /// The aim offset in world space.
  Vec3 NPCShootVectorOffset() const;
  void SetNPCShootVectorOffset(const Vec3& offset) { NpcShootVectorOffset = offset; }
  /// Whether `damage` would kill; defence is not counted.
  bool DeadByDamage(float damage) const { return damage >= Health.Current; }

  virtual void OnCreate();
  virtual void OnStart() {}
  virtual void Initialization(bool setUpHealth);
  virtual void Drowning(float waterHeight, float drowningDamageCounter) {
    (void)waterHeight;
    (void)drowningDamageCounter;
  }
  virtual void Resurrect();
  virtual void Die();
  virtual void Die(HitEntity* lastHitOwner);
  virtual void OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos,
                     const Vec3& hitVector, float defenceReduction);
  /// Takes health without defence, record, notifications or effect.
  virtual void OnHitCustom(float damage);
  virtual void SpecifficEffect(const Vec3& hitPos);
  virtual bool OnHealthPickUp(float hp);
  /// Lets clip events and other classes trigger the death.
  virtual void OnDieEventCaller() { OnDie(); }
  virtual void OnDie();
};

}  // namespace bay
