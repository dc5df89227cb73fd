/*
 * Arms a mech for one ride and fires where the pilot's camera looks. `Init` takes a launcher and
 * two lasers from the pool, makes the pilot their owner and hooks their events to handlers here;
 * `DeInit` unhooks them and hands them back. In between, `OnFrame` polls the fire buttons, the
 * shoot methods let the target manager correct the muzzle's direction, and the weapon is told to
 * attack. The weapons answer through their events, which bring the sounds, the launcher's muzzle
 * effect and recharge, and the lasers' damage.
 */
#include "vehicles/mech/mech_gun_controller.h"

#include <algorithm>
#include <cmath>

#include "camera_input/controls/control_panel.h"
#include "camera_input/controls/controls.h"
#include "combat/controller/weapon_manager.h"
#include "combat/weapons/range_weapon_projectile.h"
#include "combat/weapons/ranged_weapon.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "player/aiming/target_manager.h"
#include "player/damage/hit_entity.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/mech/drivable_mech.h"

namespace bay {

namespace {

// Gives null when the template or the mount is unset, or when the object carries no `T`; `Init`
// then goes on without that weapon.
template <class T>
T* TakeWeapon(const Ref<SceneObject>& prefab, SceneObject* parent) {
  return prefab && parent ? TakeFromPoolOrInstantiate(*prefab, *parent).Get<T>() : nullptr;
}

void GiveWeaponBack(Weapon* weapon) {
  if (!weapon) return;
  // A pooled weapon may serve another owner next, and listeners left on it would still call into
  // this controller.
  weapon->PerformAttackEvent.Clear();
  weapon->InflictDamageEvent.Clear();
  weapon->DeInit();
  ReturnToPoolOrDestroy(weapon->Owner());
}

}  // namespace

void MechGunController::OnCreate() {
  if (!audioSource) audioSource = Get<AudioSource>();
}

void MechGunController::Init(DrivableMech& drivableMech, HitEntity* driver) {
  currentMech = drivableMech;
  vehStatus = drivableMech.GetVehicleStatus();
  if (MechControlPanel* panel = MechControlPanel::TryInstance()) RechargeIndicator = panel->ReloadIndicator;
  SceneObject* muzzle = drivableMech.LauncherPoint1.Get();
  // The launcher hangs beside its muzzle, under the muzzle's parent. A missing muzzle, or one
  // without a parent, means no launcher.
  SceneObject* launcherParent = muzzle ? muzzle->transform.Parent() ? &muzzle->transform.Parent()->Owner() : nullptr
                                       : nullptr;
  if (auto* launcher = TakeWeapon<RangeWeaponProjectile>(LauncherPrefab, launcherParent)) {
    rangeWeaponProjectile = launcher;
    launcher->Muzzle = muzzle;
    launcher->BaseRigidbody = drivableMech.MainRigidbody();
    launcher->Init();
    // The pilot fires it: the driver is not yet the vehicle's current driver while it is boarded.
    launcher->SetWeaponOwner(driver);
    launcher->PerformAttackEvent.Add(this, &MechGunController::WeaponAttackEvent);
  }
  SceneObject* points[] = {drivableMech.LasergunPoint1.Get(), drivableMech.LasergunPoint2.Get()};
  Ref<RangedWeapon>* slots[] = {&rangedWeapon1, &rangedWeapon2};
  for (int i = 0; i < 2; ++i) {
    RangedWeapon* laser = TakeWeapon<RangedWeapon>(RangedWeaponPrefab, points[i]);
    if (!laser) continue;
    *slots[i] = laser;
    laser->Muzzle = points[i];
    laser->Init();
    laser->SetWeaponOwner(driver);
    laser->InflictDamageEvent.Add(this, &MechGunController::InflictDamageEvent);
    // The lasers share one button, so only the first is hooked to the attack sound and a volley is
    // heard once.
    if (i == 0) laser->PerformAttackEvent.Add(this, &MechGunController::OverallWeaponAttackEvent);
    laser->SetScatterCalculateFromMuzzle();
  }
}

void MechGunController::DeInit() {
  // Null weapons are ignored and the references are cleared below, so a second call does nothing.
  GiveWeaponBack(rangeWeaponProjectile.Get());
  GiveWeaponBack(rangedWeapon1.Get());
  GiveWeaponBack(rangedWeapon2.Get());
  rangeWeaponProjectile = nullptr;
  rangedWeapon1 = rangedWeapon2 = nullptr;
  currentMech = nullptr;
  vehStatus = nullptr;
}

void MechGunController::OnFrame() {
  // `currentMech` is set between `Init` and `DeInit`, which keeps a controller waiting in the pool
  // from reading the buttons.
  if (currentMech) Shooting();
}

void MechGunController::Shooting() {
  if (Controls::GetButton(kSecondWeaponShootStateName) && rangeWeaponProjectile) ShootLauncher();
  if (Controls::GetButton(kFirstWeaponShootStateName)) {
    if (rangedWeapon1) ShootLaser(*rangedWeapon1);
    if (rangedWeapon2) ShootLaser(*rangedWeapon2);
  }
  if (Image* ring = RechargeIndicator.Get(); ring && rangeWeaponProjectile)
    ring->SetFillAmount(rangeWeaponProjectile->GetRechargeStatus());
}

HitEntity* MechGunController::ShotOwner() const {
  // `Init` gave the same driver to each weapon, so whichever is present can answer for all of
  // them.
  if (RangedWeapon* laser = rangedWeapon1.Get()) return laser->WeaponOwner();
  if (RangeWeaponProjectile* launcher = rangeWeaponProjectile.Get()) return launcher->WeaponOwner();
  return nullptr;
}

void MechGunController::ShootLauncher() {
  RangeWeaponProjectile& launcher = *rangeWeaponProjectile;
  // The muzzle's own forward axis is the starting value; `ShootFromCamera` receives its address to
  // correct it, and without a target manager it is used as it stands.
  Vec3 direction = launcher.MuzzleTransform() ? launcher.MuzzleTransform()->Forward() : GetTransform().Forward();
  TargetManager* aim = TargetManager::Instance();
  if (!aim) {
    launcher.Attack(ShotOwner(), direction);
    return;
  }
  const CastResult& shot = aim->ShootFromCamera(launcher.WeaponOwner(), launcher.GetScatterVector(), &direction,
                                                launcher.AttackDistance, &launcher, false);
  if (launcher.FiresHomingProjectiles()) {
    // The line from the pod to the point under the crosshair can cross the mech's own hull; a missile sent there
    // would home on the mech itself, so it flies on along that line past the hull instead.
    SceneObject* struck = shot.TargetObject.Get();
    const Transform& hull = currentMech->GetTransform();
    if (struck && (struck == &currentMech->Owner() || struck->transform.IsChildOf(hull))) {
      // The point is set at least 50 m past the hit: an `AttackDistance` of 30 gives 50, one of 80
      // stays 80. The null entity makes the missile fly to the point.
      HomingMissileLaunch(nullptr, shot.HitPosition + shot.HitVector * std::max(launcher.AttackDistance, 50.0f));
      return;
    }
    HomingMissileLaunch(shot.HitEntity.Get(), shot.HitPosition);
    return;
  }
  launcher.Attack(ShotOwner(), direction);
}

// An entity takes precedence and `targetPosition` is then ignored; the point serves when nothing
// that can be hit was under the crosshair. The launcher is checked here too because this method is
// public.
void MechGunController::HomingMissileLaunch(HitEntity* hitEntity, const Vec3& targetPosition) {
  RangeWeaponProjectile* launcher = rangeWeaponProjectile.Get();
  if (!launcher) return;
  if (hitEntity)
    launcher->HomingAttack(ShotOwner(), hitEntity);
  else
    launcher->HomingAttack(ShotOwner(), targetPosition);
}

void MechGunController::ShootLaser(RangedWeapon& laser) {
  Vec3 direction = laser.MuzzleTransform() ? laser.MuzzleTransform()->Forward() : GetTransform().Forward();
  if (TargetManager* aim = TargetManager::Instance())
    aim->ShootFromCamera(laser.WeaponOwner(), laser.GetScatterVector(), &direction, laser.AttackDistance, &laser,
                         false);
  // Tested after the aim correction, because the limit concerns the direction the shot really
  // takes. The two muzzles sit apart, so one laser may fire while the other is held back.
  if (DirectionPermittedForShooting(direction)) laser.Attack(ShotOwner(), direction);
}

bool MechGunController::DirectionPermittedForShooting(const Vec3& shootingDirection) const {
  if (!LimitedShotDirections) return true;
  const float length = Length(shootingDirection);
  // A zero vector cannot be normalised, and without a mech there is no axis to measure from; both
  // refuse the shot.
  if (length < 1e-6f || !currentMech) return false;
  const Vec3 n = shootingDirection / length;
  const Vec3 f = currentMech->GetTransform().Forward();
  // Mechs face along their negative forward axis, so a shot ahead has a negative cosine. This test
  // is needed because the sine below is 0 straight ahead and straight behind alike.
  if (Dot(f, n) > kForwardLimit) return false;
  // The horizontal cross product gives the sine of the sideways angle. With f = (0, 0, 1), n =
  // (0.34, 0, -0.94) gives about 20 degrees and passes the default 25, while n = (0.5, 0, -0.87)
  // gives 30 and is refused. The clamp keeps a rounding error past 1 from turning `asin` into NaN.
  const float angle = std::asin(Clamp(n.z * f.x - n.x * f.z, -1.0f, 1.0f)) * kRad2Deg;
  return std::abs(angle) <= float(PermittedAngleForShooting);
}

void MechGunController::WeaponAttackEvent(Weapon* weapon) {
  auto* gun = dynamic_cast<RangedWeapon*>(weapon);
  if (!gun) return;
  if (PointSoundManager* sounds = PointSoundManager::Instance())
    sounds->PlayCustomClipAtPoint(gun->GetTransform().Position(), gun->SoundAttack, nullptr);
  if (WeaponManager* effects = WeaponManager::Instance()) {
    Transform* muzzle = gun->MuzzleTransform();
    effects->StartShootSFX(muzzle ? *muzzle : gun->GetTransform(), gun->ShotSfx);
  }
  // Stands outside the checks above, so the recharge does not depend on the sound or effects
  // manager being there.
  gun->RechargeCall();
}

void MechGunController::InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, Vec3 hitPos,
                                           Vec3 hitVector, float defenceReduction) {
  // Hooked to the lasers alone, whose hits count as bullet damage; a shot without a victim is
  // dropped.
  if (victim && weapon) victim->OnHit(DamageType::Bullet, owner, weapon->Damage, hitPos, hitVector, defenceReduction);
}

void MechGunController::OverallWeaponAttackEvent(Weapon* weapon) {
  // Played through this controller's source, not one on the laser.
  if (weapon) weapon->PlayAttackSound(audioSource.Get());
}

void MechGunController::ListPooledParts(std::vector<PooledPart>& parts) const {
  // The 2 matches the two laser slots filled in `Init`; change them together.
  parts.insert(parts.end(), {{RangedWeaponPrefab.Get(), 2}, {LauncherPrefab.Get()}});
}

}  // namespace bay
