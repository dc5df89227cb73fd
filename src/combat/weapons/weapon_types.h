#pragma once
/// The small enumerations and the queued-attack record that every weapon, holder and weapon screen shares.

#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/weapon_kinds.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "player/damage/hit_entity.h"

namespace bay {

enum class WeaponArchetype { Ranged = 0, Grenade = 1, Melee = 2 };
enum class WeaponTypes { None = -1, Melee = 0, Pistol = 1, Rifle = 2, Heavy = 3, Shotgun = 4, SMG = 5 };
enum class ShotSFXType { None = -1, Gun = 0, Laser = 1, AlternativeLaser = 2 };
enum class WeaponSlotTypes { None = -1, Melee = 0, Additional = 1, Main = 2, Heavy = 3, Universal = 4 };
enum class AttackMethod { None = -1, Attack = 0, AttackByDirection = 1, AttackEntity = 2 };

/// The attack a holder has queued and not yet run.
struct AttackTargetParameters {
  AttackMethod attackMethod = AttackMethod::Attack;
  Ref<HitEntity> Victim;
  Vec3 Direction{0};
};

}  // namespace bay
