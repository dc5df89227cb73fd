#pragma once
/// A firearm: a cartridge and a reserve, the answer whether it may fire now, a timed reload, and hit-scan shots
/// (one ray, or a spread of pellets) through the aiming service, each hit raised to the holder.

#include <string>

#include "combat/weapons/weapon.h"
#include "platform/core/routine.h"

namespace bay {

class Transform;

class RangedWeapon : public Weapon {
 public:
  static constexpr float TimeToDisableBigGunModel = 1;  ///< Idle seconds before a big gun's model hides.
  static constexpr const char* MuzzleName = "Muzzle";

  RangedWeapon();
  RangedWeapon(const RangedWeapon& other);

  bay::RangedWeaponType RangedWeaponType = bay::RangedWeaponType::None;
  bool BigGun = false;
  ShotSFXType ShotSfx = ShotSFXType::Gun;
  Ref<SceneObject> Tracer;  ///< A shot draws a trace only when set.
  std::shared_ptr<AudioClip> RechargeSound;
  int ShotgunBulletsCount = 8;
  float RechargeDelay = 1;  ///< (s)
  float ScatterAngle = 0;   ///< Half angle of the scatter cone (degrees).
  float FireKickPower = 0;  ///< Camera kick (degrees).
  bool IsFiniteAmmo = true;
  float ShootAlarmRange = 10;  ///< (m)
  Ref<SceneObject> Muzzle;     ///< Shot origin and flash point; the child "Muzzle" when unset.
  Transform* MuzzleTransform() const;
  bool IgnoreMuzzleDirection = false;
  bool IsRecharging = false;
  Ref<JointAmmoContainer> AmmoContainer;  ///< The player's reserve; none for other owners.
  float RangedFireDistanceNPC = 15;       ///< (m)
  int AmmoCartridgeCapacity = 1;
  int actualAmmoCount = 1;
  int AmmoOutOfCartridgeCount = 0;  ///< Private reserve without a container.
  float EnergyCost = 0;             ///< Stamina per shot; 0: uses ammunition.
  Vec3 LastHitDirectionVector{0};
  Vec3 LastHitPosition{0};
  float LastGetStateTime = 0;

  AttackEvent AmmoChangedEvent;
  AttackEvent RechargeStartedEvent;
  AttackEvent RechargeSuccessfullEvent;
  AttackEvent AfterAttackEvent;

  void FirstActivation() override;
  void Init() override;
  void DeInit() override;
  void OnEnable();
  void OnFrame();

  /// Rounds ready to fire; for the player's gun that costs stamina, the shots his stamina pays for.
  virtual int AmmoInCartridgeCount() const;
  virtual void SetAmmoInCartridgeCount(int count) { ammoInCartridgeCount = count; }
  virtual int AmmoCount() const { return Reserve() + ammoInCartridgeCount; }
  virtual std::string AmmoCountText() const;
  virtual RangedAttackState GetRangedAttackState();
  virtual void ChangeAmmo(int amount);
  bool IsCartridgeEmpty() const { return AmmoInCartridgeCount() <= 0; }
  /// The hero's gun has fired its last round and has rounds to load (or needs none): a reload starts once the
  /// shot's cooldown is over. Guns that spend stamina never reload.
  virtual bool ReloadDue() const;

  Vec3 GetScatterVector() const;
  void Attack(HitEntity* owner) override;
  void Attack(HitEntity* owner, const Vec3& direction) override;
  void Attack(HitEntity* owner, HitEntity* victim) override;

  void RechargeCall();
  float GetRechargeStatus() const;
  void RechargeFinish();
  void PlayRechargeSound(AudioSource* source) { PlaySound(source, RechargeSound); }
  void SetScatterCalculateFromMuzzle() {}

  int Reserve() const;

 protected:
  bool PrepareAttack();
  void CheckRecharge();
  /// A reload that is due starts once the shot's cooldown is over, as it would with the trigger held, rather than
  /// at the next pull.
  void ReloadWhenDry();
  void Discharge();
  void SetReserve(int count);
  /// The player's reserve reaches the store after each reload and discharge.
  void SaveReserve();
  void ShootRay(HitEntity* owner, const Vec3* direction);
  /// A friend of the holder stands in the line of fire (people only, walls do not shield him).
  bool FriendInTheLine() const;
  /// A shot of the player's gun alarms the people around the muzzle.
  void OnShootAlarm(HitEntity* victim);
  void MakeShootTrace(const Vec3& direction, float rayLength);
  /// The reload's opening: the flag, its start time, the news, and a big gun's model shown.
  void RechargeStart();
  Routine RechargeRoutine();

  int ammoInCartridgeCount = 0;
  float rechargeStartTime = 0;
  float maxScatterRadius = 0;
};

}  // namespace bay
