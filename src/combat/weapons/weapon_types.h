#pragma once
/// The small enumerations and the queued-attack record that every weapon, holder and weapon screen shares.

#include "platform/core/ref.h"
#include "player/damage/hit_entity.h"
#include "platform/math/math.h"

namespace bay {

enum class WeaponArchetype { Ranged = 0, Grenade = 1, Melee = 2 };
enum class WeaponTypes { None = -1, Melee = 0, Pistol = 1, Rifle = 2, Heavy = 3, Shotgun = 4, SMG = 5 };
enum class AmmoTypes {
  None = -1,
  mm9 = 0,
  Magnum357 = 1,
  NATO556mm = 2,
  mm762 = 3,
  cal12 = 4,
  Rocket = 5,
  HomingRocket = 6,
  Grenade = 7,
  Battery = 8,
  HVBattery = 9,
};
enum class RangedWeaponType {
  None = -1,
  Pistol = 0,
  Revolver = 1,
  Shotgun = 2,
  SemiRiffle = 3,
  AssaultRifle = 4,
  Launcher = 5,
  Lasergun = 6,
  RocketLauncher = 7,
  Minigun = 8,
  FireEyes = 9,
};
enum class ShotSFXType { None = -1, Gun = 0, Laser = 1, AlternativeLaser = 2 };
enum class WeaponSlotTypes { None = -1, Melee = 0, Additional = 1, Main = 2, Heavy = 3, Universal = 4 };
enum class AttackMethod { None = -1, Attack = 0, AttackByDirection = 1, AttackEntity = 2 };

/// Whether a ranged weapon may fire now.
enum class RangedAttackState { None = -1, Idle = 0, Shoot = 1, Recharge = 2, ShootInFriendly = 3 };

/// The attack a holder has queued and not yet run.
struct AttackTargetParameters {
  AttackMethod attackMethod = AttackMethod::Attack;
  Ref<HitEntity> Victim;
  Vec3 Direction{0};
};

}  // namespace bay
