/*
 * Numbers the weapon kinds and attack states; the arms layer compares some of these values with
 * animator parameters as floats, so they are more than labels.
 */
#pragma once
/// Kinds of weapons and the attack states a weapon reports to its holder.

namespace bay {

// Keep the values contiguous and FireEyes last: BuildArmsLayer loops from None to FireEyes to find
// the guns outside a pose group.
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

enum class MeleeWeaponType { Hand = 0, Knife = 1, DoubleHand = 2, BattleAxe = 3 };

enum class MeleeAttackState {
  None = -2,
  Idle = -1,
  PunchLeft1 = 0,
  PunchLeft2 = 1,
  PunchLeft3 = 2,
  PunchRight1 = 3,
  PunchRight2 = 4,
  PunchRight3 = 5,
  PunchRight4 = 6,
  StabRight1 = 20,
  StabRight2 = 21,
  StabRight3 = 22,
  DoubleArmHit1 = 30,
  DoubleArmHit2 = 31,
  DoubleArmHit3 = 32,
  BattleAxeHit1 = 40,
  BattleAxeHit2 = 41,
  LowKickLeft1 = 100,
  LowKickRight1 = 101,
  HighKickLeft1 = 102,
  HighKickRight1 = 103,
  HighKickRight2 = 104,
  HighKick360Right1 = 105,
  GroundSmash = 125,
};

enum class RangedAttackState { None = -1, Idle = 0, Shoot = 1, Recharge = 2, ShootInFriendly = 3 };

}  // namespace bay
