#pragma once
/// The weapons of a boarded mech: two laser guns that may only fire against the mech's forward axis, and a missile
/// launcher aimed through the camera that homes in on what it was aimed at when its missile can.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

class DrivableMech;
class HitEntity;
class Image;
class RangedWeapon;
class RangeWeaponProjectile;
class VehicleStatus;
class Weapon;

class MechGunController : public Component, public IPooledParts {
 public:
  static constexpr const char* kFirstWeaponShootStateName = "Fire";
  static constexpr const char* kSecondWeaponShootStateName = "Fire2";
  static constexpr float kForwardLimit = -0.2f;  ///< Largest cosine between a laser shot and the mech's forward axis.

  bool LimitedShotDirections = false;
  int PermittedAngleForShooting = 25;  ///< Degrees either side.
  int32_t WeaponLayerMask = -1;
  int32_t GroundLayerMask = -1;
  Ref<SceneObject> RangedWeaponPrefab;  ///< Template with a `RangedWeapon`: each laser.
  Ref<SceneObject> LauncherPrefab;      ///< Template with a `RangeWeaponProjectile`.
  /// Two lasers and the launcher.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  Ref<AudioSource> audioSource;
  Ref<RangedWeapon> rangedWeapon1, rangedWeapon2;
  Ref<RangeWeaponProjectile> rangeWeaponProjectile;
  Ref<Image> RechargeIndicator;
  Ref<VehicleStatus> vehStatus;
  Ref<DrivableMech> currentMech;

  void OnCreate();
  void OnFrame();
  void Init(DrivableMech& drivableMech, HitEntity* driver);
  void DeInit();
  bool DirectionPermittedForShooting(const Vec3& shootingDirection) const;
  void HomingMissileLaunch(HitEntity* hitEntity, const Vec3& targetPosition);

  void WeaponAttackEvent(Weapon* weapon);
  void InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, Vec3 hitPos, Vec3 hitVector,
                          float defenceReduction);
  void OverallWeaponAttackEvent(Weapon* weapon);

 private:
  void Shooting();
  void ShootLauncher();
  void ShootLaser(RangedWeapon& laser);
  HitEntity* ShotOwner() const;
};

}  // namespace bay
