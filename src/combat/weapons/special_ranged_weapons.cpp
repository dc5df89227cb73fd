/*
 * Decides when the special guns may fire and what counts as their ammunition. The minigun answers
 * attack queries by gaining spin until the base class may decide, while its physics step turns the
 * barrel and lets the spin decay. The energy gun derives its rounds from the player's stamina, and
 * the fire eyes pin two muzzles to the holder's head bone.
 */
#include "combat/weapons/special_ranged_weapons.h"

#include "platform/animation/skeleton.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/character/player.h"
#include "player/damage/hit_entity.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/stats/character_stat.h"

namespace bay {

namespace {

float Now() { return static_cast<float>(Time::Now()); }

}  // namespace

// ---- The stamina reserve ----

void EnergyAmmoContainer::OnCreate() {
  // IsPlayer has to be set before this runs. Without a current player the pointer stays null and
  // GetAmmoCount falls back to Amount.
  if (!IsPlayer) return;
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
    if (Player* p = interactions->CurrentPlayer()) stamina = &p->Stamina;
}

int EnergyAmmoContainer::GetAmmoCount() const {
  if (IsPlayer && stamina) return FloatToInt(stamina->Current);
  return Amount;
}

// ---- The minigun ----

RangedAttackState MinigunRangedWeapon::GetRangedAttackState() {
  LastGetStateTime = Now();
  // Each query adds spin: with the defaults, firing needs a little over ten seconds of steady
  // queries. Moving the attack clock along holds off the decay in OnPhysicsStep.
  if (currentRotateSpeed <= RotateToShooting) {
    currentRotateSpeed += Time::Delta() * CrankingCounter;
    lastAttackTime = Now();
    return RangedAttackState::Idle;
  }
  return RangedWeapon::GetRangedAttackState();
}

void MinigunRangedWeapon::OnPhysicsStep() {
  if (currentRotateSpeed <= 0) return;
  if (SceneObject* barrel = RotatedObject.Get()) {
    Transform& t = barrel->transform;
    if (SceneObject* axis = RotationAxisY.Get())
      t.RotateAround(t.Position(), axis->transform.Up(), currentRotateSpeed);
    else
      t.Rotate({currentRotateSpeed, 0, 0});
  }
  // With an AttackDelay of 0.5 the decay starts 1.5 seconds after the last attack time. The final
  // step may end just below zero, which the check at the top treats as standing still.
  if (Now() > lastAttackTime + AttackDelay + 1) currentRotateSpeed -= Time::Delta() * CrankingCounter;
}

void MinigunRangedWeapon::DeInit() {
  RangedWeapon::DeInit();
  currentRotateSpeed = 0;
}

// ---- The energy gun ----

int EnergyAmmoRangedWeapon::AmmoInCartridgeCount() const {
  // Stamina 50 at 10 a shot reads as 5 rounds. The cost check also keeps the division from a zero
  // divisor.
  if (auto* p = dynamic_cast<Player*>(weaponOwner.Get()); p && EnergyPerShot > 0)
    return FloatToInt(p->Stamina.Current / EnergyPerShot);
  return ammoInCartridgeCount;
}

RangedAttackState EnergyAmmoRangedWeapon::GetRangedAttackState() {
  LastGetStateTime = Now();
  if (FriendInTheLine()) return RangedAttackState::ShootInFriendly;
  if (IsOnCooldown()) return RangedAttackState::Idle;
  if (IsRecharging) return RangedAttackState::Recharge;
  return AmmoInCartridgeCount() > 0 ? RangedAttackState::Shoot : RangedAttackState::Idle;
}

void EnergyAmmoRangedWeapon::ChangeAmmo(int amount) {
  if (amount < 0 && weaponOwner) {
    // Only the player pays: an officer's energy gun never runs dry.
    if (auto* p = dynamic_cast<Player*>(weaponOwner.Get())) p->Stamina.Change(-EnergyPerShot);
  } else {
    SetAmmoInCartridgeCount(AmmoInCartridgeCount() + amount);
  }
  AmmoChangedEvent.Raise(this);
}

// ---- The fire eyes ----

void FireEyes::OnLateFrame() {
  HitEntity* holder = WeaponOwner();
  if (!holder) return;
  // The bone is searched once per change of holder. A failed search is remembered too, and the
  // muzzles then stay where they are.
  if (eyesOf.Get() != holder) {
    eyesOf = holder;
    Transform* bone = FindBone(holder->GetTransform(), EyesBone);
    eyesBone = bone ? &bone->Owner() : nullptr;
  }
  const SceneObject* bone = eyesBone.Get();
  if (!bone) return;
  const Transform& head = bone->transform;
  // Both look the way the holder faces; the shot itself is aimed by the weapon, the muzzles only place the beams.
  const Quat facing = holder->GetTransform().Rotation();
  if (SceneObject* right = Muzzle.Get())
    right->transform.SetPositionAndRotation(head.TransformPoint(EyeOffset), facing);
  if (SceneObject* left = SecondMuzzle.Get())
    left->transform.SetPositionAndRotation(head.TransformPoint(Vec3(-EyeOffset.x, EyeOffset.y, EyeOffset.z)), facing);
}

}  // namespace bay
