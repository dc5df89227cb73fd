#pragma once
/// A weapon swung by hand (fists, bats, knives): each swing opens a timed window in which the swing's trigger
/// strikes every non-friendly entity it touches once; the attack calls of the base do nothing.

#include <string>
#include <vector>

#include "combat/weapons/weapon.h"
#include "platform/core/routine.h"

namespace bay {

class Collider;
class MeleeWeapon;

/// The trigger on a child of a melee weapon that turns contacts during a swing into the weapon's hits.
class MeleeDamageTrigger : public Component {
 public:
  bool DebugLog = false;
  Ref<Collider> DamageTrigger;  ///< Its own collider when unset.
  float Damage = 0;             ///< Kept equal to the weapon's.
  Ref<HitEntity> owner;
  Ref<MeleeWeapon> parentWeapon;
  std::vector<Ref<HitEntity>> hitedObjectsList;
  Ref<SceneObject> HitParticle;  ///< Contact effect template; it returns itself to its pool.
  /// Layers of the walls and ground that a blow cannot land through; 0 lets every contact land.
  int32_t BlockerLayerMask = 0;

  void Init(MeleeWeapon& weapon);
  void SetAttackStatus(bool status);
  void OnTriggerEnter(Collider& other);

 private:
  /// True when a wall stands between the holder's body and the struck collider at the height of the blow.
  bool BlockedFrom(const Collider& struck) const;
};

class MeleeWeapon : public Weapon {
 public:
  using MeleeWeaponType = bay::MeleeWeaponType;
  static constexpr float AlarmRange = 5;             ///< (m)
  static constexpr float kWindowOpensAt = 1 / 5.0f;  ///< Of the swing's length.

  struct MeleeAnim {
    MeleeAttackState AnimationState = MeleeAttackState::PunchLeft1;
    Ref<MeleeDamageTrigger> DamageTrigger;
    float AnimationLength = 0.5f;  ///< (s)
  };

  // A melee weapon is one from the start: a holder that looks for one before it was first drawn must find it.
  MeleeWeapon() {
    WeaponDamageType = DamageType::MeleeHit;
    Archetype = WeaponArchetype::Melee;
  }
  MeleeWeapon(const MeleeWeapon& other);

  MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
  std::vector<MeleeAnim> MeleeAnimations;
  int animationRandom = 0;
  float meleeWeaponPlayerAttackSpeed = 1;

  void FirstActivation() override;
  void Init() override;
  void DeInit() override;
  void OnDisable();

  void InitUpgrades();
  void UpdateDelay(float attackSpeed);
  /// A higher attack-speed stat shortens the swings; the factor never decreases.
  void UpdateStats(float attackSpeed);
  MeleeAttackState GetMeleeAttackState();
  void DamageTriggerActivator(bool activate);
  void MeleeAttack(MeleeAttackState attackState);
  /// A swing of the player's alarms the cowards and police within `AlarmRange` of the weapon.
  void HitAlarm();
  void SetDamage(float newDamage);

  void Attack(HitEntity*) override {}
  void Attack(HitEntity*, const Vec3&) override {}
  void Attack(HitEntity*, HitEntity*) override {}

 private:
  Routine Window(Ref<MeleeDamageTrigger> trigger, float delay, bool status);
  float baseDelay = 0;
  std::vector<float> animationsLength;
  std::vector<std::string> triggerNames;  ///< Of the template's swing triggers, to find a copy's own.
};

}  // namespace bay
