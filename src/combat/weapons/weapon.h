#pragma once

#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/weapon_name_list.h"
#include "platform/core/component.h"
#include "player/damage/damage_types.h"

namespace bay {

enum class WeaponArchetype : int { Ranged = 0, Grenade = 1, Melee = 2 };
enum class WeaponTypes : int { None = -1, Melee = 0, Pistol = 1, Rifle = 2, Heavy = 3, Shotgun = 4, SMG = 5 };

/// A weapon template's figures. Only what the items and the shop read exists so far.
class Weapon : public Component {
 public:
  WeaponNameList WeaponNameInList = WeaponNameList::None;
  WeaponArchetype Archetype = WeaponArchetype::Ranged;
  WeaponTypes Type = WeaponTypes::None;
  float Damage = 10;
  float AttackDelay = 0.5f;    ///< Seconds between attacks.
  float DefenceIgnorence = 0;  ///< Fraction of the target's defence ignored.
  DamageType WeaponDamageType = DamageType::Bullet;
  AmmoTypes AmmoType = AmmoTypes::None;
};

}  // namespace bay
