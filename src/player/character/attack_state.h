#pragma once
/// The attack request of one step, shared by the character, its motor and its weapons.

#include "combat/weapons/weapon_kinds.h"

namespace bay {

/// A default record is the neutral request: no melee, no ranged attack, bare hands, no aim. A caller that passes
/// none, or a fresh one, therefore asks for nothing.
struct AttackState {
  MeleeAttackState meleeAttackState = MeleeAttackState::None;
  RangedAttackState rangedAttackState = RangedAttackState::None;
  RangedWeaponType rangedWeaponType = RangedWeaponType::None;
  MeleeWeaponType meleeWeaponType = MeleeWeaponType::Hand;
  bool Aim = false;
  bool CanAttack = false;

  void Reset() { *this = AttackState{}; }
};

}  // namespace bay
