#pragma once
/// The firearms that refine the plain gun: the minigun, whose barrel must spin up before it fires; the energy guns,
/// which spend the player's stamina instead of rounds; and the fire eyes, which shoot from two points.

#include <string>

#include "platform/math/math.h"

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
  /// Its shots spend stamina, so it has nothing to load and never reloads.
  bool ReloadDue() const override { return false; }
};

/// Shoots from `Muzzle`; its tracer draws the second beam from `SecondMuzzle`. Wherever the holder carries it, both
/// muzzles ride on his eyes: after each frame's animation they are put on the holder's bone `EyesBone`.
class FireEyes : public RangedWeapon {
 public:
  Ref<SceneObject> SecondMuzzle;
  std::string EyesBone = "head";
  Vec3 EyeOffset{0.036f, 0.136f, 0.115f};  ///< The right eye in that bone's space (m); the left is its mirror.

  void OnLateFrame();

 private:
  Ref<HitEntity> eyesOf;  ///< The holder whose bone was looked up.
  Ref<SceneObject> eyesBone;
};

}  // namespace bay
