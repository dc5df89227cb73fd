#pragma once
/// A weapon swung by hand (fists, bats, knives): its hits come from swing triggers, never from the attack calls.

#include "combat/weapons/weapon.h"

namespace bay {

class MeleeWeapon : public Weapon {
 public:
  using MeleeWeaponType = bay::MeleeWeaponType;

  MeleeWeapon() { WeaponDamageType = DamageType::MeleeHit; }

  MeleeWeaponType meleeWeaponType = MeleeWeaponType::Hand;

  void FirstActivation() override {
    Archetype = WeaponArchetype::Melee;
    Weapon::FirstActivation();
  }
  // Swings are started by the animation; the attack calls of the base do nothing for a melee weapon.
  void Attack(HitEntity*) override {}
  void Attack(HitEntity*, const Vec3&) override {}
  void Attack(HitEntity*, HitEntity*) override {}
};

}  // namespace bay
