/*
 * Arms an NPC from a pooled weapon set and turns the brain's wish to attack into shots and blows.
 * A set registers its weapons in the controller's list, and at most one of them is current. Each
 * frame the brain asks for an attack state and, when that allows it, names a victim, which is only
 * stored. The animator's state callbacks then trigger the attack itself, and the weapon answers
 * through events that play sounds and effects and pass damage to the victim. Init must come before
 * all this, and DeInit undoes it before the set goes back to its pool.
 */
#include "population/smart/smart_humanoid_weapon_controller.h"

#include "combat/controller/weapon_manager.h"
#include "combat/weapons/melee_weapon.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon.h"
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "population/npc/base_npc.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

namespace {
constexpr const char* kInvokedAttack = "InvokedAttack";
}  // namespace

// The owner is stored first because InitWeapon hands it to the weapon chosen at the end. The list
// is emptied before the set fills it: leftovers would make a lone weapon count as two.
void SmartHumanoidWeaponController::Init(BaseNPC& npc) {
  controllerOwner = npc.StatusNpc.Get();
  SpecificNPCLinks* links = npc.SpecificNpcLinks.Get();
  usingWeapons = links ? links->UsingWeapons.Get() : nullptr;
  Weapons.clear();
  if (const SceneObject* set = usingWeapons.Get()) {
    SceneObject* taken = PoolManager::Instance().GetFromPool(*set);
    if (auto* weapons = taken ? taken->Get<WeaponForSmartHumanoidNPC>() : nullptr) {
      taken->SetParent(&Owner(), false);
      taken->transform.SetLocalPosition(kVec3Zero);
      taken->transform.SetLocalRotation(kQuatIdentity);
      currentInitedWeapons = weapons;
      weapons->Init(npc, *this);
    } else if (taken) {
      PoolManager::Instance().ReturnToPool(taken);
    }
  }
  // A lone weapon is put in hand directly, since ActivateWeaponByType refuses to switch among
  // fewer than two. With more, a gun that has ammo comes first, then a melee weapon.
  if (Weapons.size() == 1) {
    ChangeWeapon(Weapons.front().Get());
  } else if (!ActivateWeaponByType(WeaponArchetype::Ranged)) {
    ActivateWeaponByType(WeaponArchetype::Melee);
  }
}

// The weapon in hand is shut down and a pending attack cancelled before the set is returned, so a
// shot already asked for cannot go off after the brain has left this body.
void SmartHumanoidWeaponController::DeInit() {
  controllerOwner = nullptr;
  DeInitWeapon();
  CancelInvoke(kInvokedAttack);
  if (WeaponForSmartHumanoidNPC* set = currentInitedWeapons.Get()) {
    set->DeInit();
    if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(set->Owner()))
      pools->ReturnToPool(&set->Owner());
  }
  currentInitedWeapons = nullptr;
  Weapons.clear();
}

// Empty hands count as melee here, whereas HoldsMelee and HoldsRanged both answer false for them.
WeaponArchetype SmartHumanoidWeaponController::CurrentArchetype() const {
  const Weapon* w = currentWeapon.Get();
  return w ? w->Archetype : WeaponArchetype::Melee;
}

bool SmartHumanoidWeaponController::HoldsRanged() const {
  const Weapon* w = currentWeapon.Get();
  return w && w->Archetype == WeaponArchetype::Ranged;
}

bool SmartHumanoidWeaponController::HoldsMelee() const {
  const Weapon* w = currentWeapon.Get();
  return w && w->Archetype == WeaponArchetype::Melee;
}

// Refills one shared state on each call, so the returned reference shows the newest answer only.
// The gun type is set even when no attack is wanted. A gun allows the attack only in the Shoot
// state; a melee weapon on cooldown reports Idle and leaves CanAttack as Reset set it.
AttackState& SmartHumanoidWeaponController::UpdateAttackState(bool attack) {
  attackState.Reset();
  Weapon* w = currentWeapon.Get();
  auto* ranged = dynamic_cast<RangedWeapon*>(w);
  if (ranged) attackState.rangedWeaponType = ranged->RangedWeaponType;
  if (!attack || !w) return attackState;
  if (ranged) {
    attackState.Aim = true;
    attackState.rangedAttackState = ranged->GetRangedAttackState();
    attackState.CanAttack = attackState.rangedAttackState == RangedAttackState::Shoot;
  } else if (auto* melee = dynamic_cast<MeleeWeapon*>(w)) {
    attackState.meleeWeaponType = melee->MeleeType;
    attackState.Aim = false;
    if (melee->IsOnCooldown()) {
      attackState.meleeAttackState = MeleeAttackState::Idle;
    } else {
      attackState.meleeAttackState = melee->GetMeleeAttackState();
      attackState.CanAttack = attackState.meleeAttackState != MeleeAttackState::None &&
                              attackState.meleeAttackState != MeleeAttackState::Idle;
    }
  }
  if (DebugLog) Log::Info("{}: weapon in hand {}", Owner().name, w->Name);
  return attackState;
}

// True for melee weapons and empty hands too, so only a gun that has run dry gives false.
bool SmartHumanoidWeaponController::CheckCurrentWeaponAmmoExist() const {
  const auto* ranged = dynamic_cast<const RangedWeapon*>(currentWeapon.Get());
  return !ranged || ranged->AmmoCount() > 0;
}

// True means a weapon of this kind is in hand, even if it already was and is a gun without ammo.
// Otherwise the first match in list order is taken, passing over empty guns. An NPC whose only
// weapon is a gun gets false when asking for melee and keeps the gun.
bool SmartHumanoidWeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
  if (currentWeapon && currentWeapon->Archetype == archetype) return true;
  if (Weapons.size() < 2) return false;
  for (const Ref<Weapon>& ref : Weapons) {
    Weapon* w = ref.Get();
    if (!w || w->Archetype != archetype) continue;
    if (const auto* ranged = dynamic_cast<const RangedWeapon*>(w); ranged && ranged->AmmoCount() <= 0) continue;
    ChangeWeapon(w);
    return true;
  }
  return false;
}

void SmartHumanoidWeaponController::ChangeWeapon(Weapon* w) {
  if (!w || w == currentWeapon.Get()) return;
  DeInitWeapon();
  InitWeapon(*w);
}

void SmartHumanoidWeaponController::InitWeapon(Weapon& w) {
  currentWeapon = &w;
  w.Owner().SetActive(true);
  w.SetWeaponOwner(controllerOwner.Get());
  w.Init();
  // Weapons are taken up again and again, so old handlers are cleared before these are added; a
  // second subscription would deal the damage of one hit twice.
  w.PerformAttackEvent.Clear();
  w.PerformAttackEvent.Add(this, &SmartHumanoidWeaponController::PerformAttackEvent);
  w.InflictDamageEvent.Clear();
  w.InflictDamageEvent.Add(this, &SmartHumanoidWeaponController::InflictDamageEvent);
  if (auto* ranged = dynamic_cast<RangedWeapon*>(&w)) {
    ranged->RechargeStartedEvent.Clear();
    ranged->RechargeStartedEvent.Add(this, &SmartHumanoidWeaponController::RechargeStartedEvent);
  }
}

void SmartHumanoidWeaponController::DeInitWeapon() {
  Weapon* w = currentWeapon.Get();
  // The hand is emptied first, and the attack and damage handlers go before the weapon's own
  // DeInit, so nothing it does there can reach this controller as an attack or a hit.
  currentWeapon = nullptr;
  if (!w) return;
  w->PerformAttackEvent.Clear();
  w->InflictDamageEvent.Clear();
  w->DeInit();
  if (auto* ranged = dynamic_cast<RangedWeapon*>(w)) ranged->RechargeStartedEvent.Clear();
  w->Owner().SetActive(false);
}

// Only notes whom to attack. The weapon acts later, when the animation calls AttackWithWeapon, and
// uses the victim noted last.
void SmartHumanoidWeaponController::Attack(HitEntity* victim) {
  attackTargetParameters.attackMethod = AttackMethod::AttackEntity;
  attackTargetParameters.Victim = victim;
}

void SmartHumanoidWeaponController::AttackWithWeapon() {
  // Scheduled under a name so that DeInit can cancel it. Weapon and victim are read when the call
  // runs, not when it is asked for.
  Invoke(kInvokedAttack, 0, [this] { InvokedAttack(); });
}

void SmartHumanoidWeaponController::InvokedAttack() {
  if (Weapon* w = currentWeapon.Get()) w->Attack(controllerOwner.Get(), attackTargetParameters.Victim.Get());
}

void SmartHumanoidWeaponController::MeleeWeaponAttack(int state) {
  if (auto* melee = dynamic_cast<MeleeWeapon*>(currentWeapon.Get()))
    melee->MeleeAttack(static_cast<MeleeAttackState>(state));
}

// Switches only the object off: the weapon stays current with its handlers attached, so attack
// states are still worked out from it.
void SmartHumanoidWeaponController::HideWeapon() {
  if (Weapon* w = currentWeapon.Get()) w->Owner().SetActive(false);
}

void SmartHumanoidWeaponController::ShowWeapon() {
  if (Weapon* w = currentWeapon.Get()) w->Owner().SetActive(true);
}

void SmartHumanoidWeaponController::PerformAttackEvent(Weapon* weapon) {
  if (!weapon) return;
  weapon->PlayAttackSound(WeaponAudio.Get());
  if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon))
    if (Transform* muzzle = ranged->MuzzleTransform())
      if (WeaponManager* manager = WeaponManager::Instance()) manager->StartShootSFX(*muzzle, ranged->ShotSfx);
}

void SmartHumanoidWeaponController::InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, Vec3 hitPos,
                                                       Vec3 hitVector, float defenceReduction) {
  if (!weapon || !victim) return;
  victim->OnHit(weapon->WeaponDamageType, owner, weapon->Damage, hitPos, hitVector, defenceReduction);
}

void SmartHumanoidWeaponController::RechargeStartedEvent(Weapon* weapon) {
  if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) ranged->PlayRechargeSound(WeaponAudio.Get());
}

void SmartHumanoidWeaponController::OnEnable() {
  // A body that gets up again has its gun loaded at once.
  if (auto* ranged = dynamic_cast<RangedWeapon*>(currentWeapon.Get()); ranged && ranged->AmmoInCartridgeCount() == 0)
    ranged->RechargeFinish();
}

void SmartHumanoidWeaponController::OnFrame() {}

void WeaponForSmartHumanoidNPC::Init(BaseNPC& npc, SmartHumanoidWeaponController& parent) {
  if (!weaponsSetUp) {
    weaponsSetUp = true;
    std::vector<Weapon*> found;
    // The search has to run before the placeholders move to the NPC's hands, because weapons
    // beneath them would then no longer be children of this set.
    Owner().GetAllInChildren(found, true);
    weaponsInCase.assign(found.begin(), found.end());
    weaponsStartAmmo.clear();
    for (Weapon* w : found) {
      const auto* ranged = dynamic_cast<const RangedWeapon*>(w);
      weaponsStartAmmo.push_back(ranged ? ranged->AmmoOutOfCartridgeCount : 0);
      w->Owner().SetActive(false);
    }
  } else {
    // A set reused from the pool gets back the reserve ammo it began with: a gun that started with
    // 60 rounds and was left with 12 has 60 again. Both lists share their indices, with 0 standing
    // in for melee weapons.
    for (size_t i = 0; i < weaponsInCase.size() && i < weaponsStartAmmo.size(); ++i)
      if (auto* ranged = dynamic_cast<RangedWeapon*>(weaponsInCase[i].Get()))
        ranged->AmmoOutOfCartridgeCount = weaponsStartAmmo[i];
  }
  SpecificNPCLinks* links = npc.SpecificNpcLinks.Get();
  if (SceneObject* right = RightHandWeaponPlaceholder.Get(); right && links && links->RightHand)
    right->SetParent(links->RightHand.Get(), false);
  if (SceneObject* left = LeftHandWeaponPlaceholder.Get(); left && links && links->LeftHand)
    left->SetParent(links->LeftHand.Get(), false);
  currentWeaponController = &parent;
  // The order here decides which weapon of a kind ActivateWeaponByType meets first.
  for (const Ref<Weapon>& w : weaponsInCase) parent.Weapons.push_back(w);
}

void WeaponForSmartHumanoidNPC::DeInit() {
  if (SmartHumanoidWeaponController* parent = currentWeaponController.Get()) parent->Weapons.clear();
  currentWeaponController = nullptr;
  // The placeholders come back under the set so that they return to the pool with it instead of
  // staying on the NPC's hands.
  if (SceneObject* right = RightHandWeaponPlaceholder.Get()) right->SetParent(&Owner(), false);
  if (SceneObject* left = LeftHandWeaponPlaceholder.Get()) left->SetParent(&Owner(), false);
}

SmartHumanoidWeaponController* FindNpcWeaponController(Animator& animator) {
  BaseNPC* npc = animator.Owner().Get<BaseNPC>();
  if (!npc) npc = animator.Owner().GetInParent<BaseNPC>();
  if (!npc) return nullptr;
  auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
  return smart ? smart->WeaponController.Get() : nullptr;
}

namespace {
/// The controller found earlier while its brain still runs this body, else the running brain's (a brain that went
/// back to its pool is forgotten).
void Refresh(Animator& animator, Ref<SmartHumanoidWeaponController>& slot) {
  if (SmartHumanoidWeaponController* known = slot.Get(); known && known->ControllerOwner()) return;
  slot = FindNpcWeaponController(animator);
}
}  // namespace

void NPCShootingAssistant::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  Refresh(animator, weaponController);
  // The animation speed follows the rate of fire: a delay of 0.25 gives 4. A delay of zero is left
  // out to avoid dividing by it, and the parameter keeps its former value.
  if (SmartHumanoidWeaponController* wc = weaponController.Get())
    if (Weapon* w = wc->CurrentWeapon(); w && w->AttackDelay > 0) animator.SetFloat("ShootSpeed", 1 / w->AttackDelay);
  shooted = false;
}

void NPCShootingAssistant::OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) {
  if (Time::Scale() == 0) return;
  if (!shooted) {
    if (SmartHumanoidWeaponController* wc = weaponController.Get()) wc->AttackWithWeapon();
    shooted = true;
  }
  // Whole loops are taken off, so 3.4 becomes 0.4 of the current one. Past kRearmAt the flag drops
  // and the next update asks for a shot again.
  if (info.normalizedTime - std::floor(info.normalizedTime) > kRearmAt) shooted = false;
}

void NPCMeleeHitAssistant::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  Refresh(animator, weaponController);
  // Read once on entry, so the blow keeps its kind even if the parameter changes during the swing.
  // The flag is reset only here, which gives one blow for each entry into the state.
  meleeAttackState = animator.GetInt("Melee");
  hitted = false;
}

void NPCMeleeHitAssistant::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {
  if (hitted) return;
  if (SmartHumanoidWeaponController* wc = weaponController.Get()) wc->MeleeWeaponAttack(meleeAttackState);
  hitted = true;
}

}  // namespace bay
