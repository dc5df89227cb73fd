#pragma once
/// The firearms that refine the plain gun: the minigun, whose barrel must spin up before it fires; the energy guns,
/// which spend the player's stamina instead of rounds; and the fire eyes, which shoot from two points.

#include <string>

#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/ranged_weapon.h"

namespace bay {

class CharacterStat;

/// A reserve that, for the player, is his stamina.
class EnergyAmmoContainer : public JointAmmoContainer {
 public:
  bool IsPlayer = false;

  void OnCreate();
  int GetAmmoCount() const override;

 private:
  CharacterStat* stamina = nullptr;
};

class MinigunRangedWeapon : public RangedWeapon {
 public:
  Ref<SceneObject> RotatedObject;  ///< The barrel.
  Ref<SceneObject> RotationAxisY;  ///< Its up axis is the spin axis; none: the barrel's own x axis.
  float RotateToShooting = 10;     ///< Spin (degrees per step) needed before it fires.
  float CrankingCounter = 1;       ///< Spin gained per second of holding fire, lost per second idle.

  RangedAttackState GetRangedAttackState() override;
  void OnPhysicsStep();
  void DeInit() override;
  float CurrentRotateSpeed() const { return currentRotateSpeed; }

 private:
  float currentRotateSpeed = 0;  ///< Degrees per physics step.
};

class EnergyAmmoRangedWeapon : public RangedWeapon {
 public:
  float EnergyPerShot = 1;  ///< Stamina a shot of the player spends.

  int AmmoInCartridgeCount() const override;
  int AmmoCount() const override { return AmmoInCartridgeCount(); }
  std::string AmmoCountText() const override { return std::to_string(AmmoInCartridgeCount()); }
  RangedAttackState GetRangedAttackState() override;
  void ChangeAmmo(int amount) override;
  void DeInit() override {}
};

/// Shoots from `Muzzle`; its tracer draws the second beam from `SecondMuzzle`.
class FireEyes : public RangedWeapon {
 public:
  Ref<SceneObject> SecondMuzzle;
};

}  // namespace bay
