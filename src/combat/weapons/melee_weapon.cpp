/*
 * Turns a swing into at most one hit per body. GetMeleeAttackState picks a random swing, and
 * MeleeAttack, given that state, starts two timed routines that switch the swing's trigger
 * collider on and later off. While it is on, OnTriggerEnter filters each contact by body, faction
 * and walls, then raises the weapon's InflictDamageEvent. Swing lengths and the attack delay are
 * scaled from baselines that InitUpgrades records, so FirstActivation has to come before any
 * change of speed.
 */
#include "combat/weapons/melee_weapon.h"

#include "combat/entities/entity_manager.h"
#include "player/character/player.h"
#include "player/stats/stats_manager.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "population/factions/factions_manager.h"
#include "population/npc/body_part_damage_reciever.h"
#include "population/ragdoll/ragdoll_status.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

// Swings name triggers among the weapon's own children; a copy finds its own by the same names.
MeleeWeapon::MeleeWeapon(const MeleeWeapon& o) : Weapon(o) {
  MeleeType = o.MeleeType;
  meleeWeaponPlayerAttackSpeed = o.meleeWeaponPlayerAttackSpeed;
  // The trigger is left empty on purpose: the source's reference points at a child of the source,
  // and a copy using it would open the wrong weapon's collider.
  for (const MeleeAnim& a : o.MeleeAnimations) MeleeAnimations.push_back({a.AnimationState, {}, a.AnimationLength});
  triggerNames.clear();
  // A swing without a trigger still stores an empty name, which keeps both lists in step by index.
  for (const MeleeAnim& a : o.MeleeAnimations)
    triggerNames.push_back(a.DamageTrigger ? a.DamageTrigger->Owner().name : std::string());
}

void MeleeWeapon::FirstActivation() {
  Archetype = WeaponArchetype::Melee;
  Weapon::FirstActivation();
  InitUpgrades();
}

// Meant to run once per weapon. A second run after a speed-up would take the shortened delay and
// lengths as the baseline and divide them again.
void MeleeWeapon::InitUpgrades() {
  // On a weapon that was not copied triggerNames is empty, so the loop does nothing and the
  // triggers already set stay. A name that is not found leaves the swing without a trigger, and
  // such a swing strikes nobody.
  for (size_t i = 0; i < MeleeAnimations.size() && i < triggerNames.size(); ++i)
    if (!MeleeAnimations[i].DamageTrigger && !triggerNames[i].empty())
      if (Transform* t = GetTransform().Find(triggerNames[i]))
        MeleeAnimations[i].DamageTrigger = t->Owner().Get<MeleeDamageTrigger>();
  // The unscaled lengths and delay are recorded before UpdateDelay below changes the live ones.
  animationsLength.clear();
  for (const MeleeAnim& a : MeleeAnimations) animationsLength.push_back(a.AnimationLength);
  baseDelay = AttackDelay;
  for (MeleeAnim& a : MeleeAnimations)
    if (MeleeDamageTrigger* t = a.DamageTrigger.Get()) {
      t->Init(*this);
      t->Damage = Damage;
      // The window starts closed, so a weapon merely carried against someone does not strike him.
      t->SetAttackStatus(false);
    }
  // The player's swings run at his attack speed from the first draw on; later refreshes only ever raise it.
  if (dynamic_cast<Player*>(WeaponOwner()))
    if (StatsManager* stats = StatsManager::Instance())
      if (float speed = stats->GetPlayerStat(StatsList::MeleeWeaponAttackSpeed); speed > 0) {
        // Set directly because UpdateStats refuses anything not above the current factor, which
        // starts at 1. A stat of 0.8 is accepted here and stretches a 1 s delay to 1.25 s.
        meleeWeaponPlayerAttackSpeed = speed;
        UpdateDelay(speed);
      }
}

// Divides the recorded baselines, not the current values, so successive calls do not compound: a 1
// s delay becomes 0.8 s at speed 1.25 and then 0.5 s at speed 2, not 0.4 s. The guard prevents a
// division by zero and an index into lengths not yet recorded.
void MeleeWeapon::UpdateDelay(float attackSpeed) {
  if (animationsLength.empty() || attackSpeed <= 0) return;
  AttackDelay = baseDelay / attackSpeed;
  for (size_t i = 0; i < MeleeAnimations.size(); ++i)
    MeleeAnimations[i].AnimationLength = animationsLength[i] / attackSpeed;
}

void MeleeWeapon::UpdateStats(float attackSpeed) {
  if (attackSpeed <= meleeWeaponPlayerAttackSpeed) return;
  UpdateDelay(attackSpeed);
  meleeWeaponPlayerAttackSpeed = attackSpeed;
}

// Only chooses a swing; the cooldown starts in MeleeAttack. The test for an empty list must
// precede the draw, as there would be no valid index to return.
MeleeAttackState MeleeWeapon::GetMeleeAttackState() {
  if (IsOnCooldown()) return MeleeAttackState::Idle;
  if (MeleeAnimations.empty()) return MeleeAttackState::None;
  animationRandom = Random::Shared().Range(0, static_cast<int>(MeleeAnimations.size()));
  return MeleeAnimations[static_cast<size_t>(animationRandom)].AnimationState;
}

void MeleeWeapon::Init() {
  Weapon::Init();
  // A pooled weapon moves between holders: its triggers must credit, and spare, the current one.
  for (MeleeAnim& a : MeleeAnimations)
    if (MeleeDamageTrigger* t = a.DamageTrigger.Get()) t->Init(*this);
  // Runs after the triggers know their holder, and gives them the current damage with their
  // windows still closed.
  DamageTriggerActivator(true);
}

void MeleeWeapon::DeInit() {
  Weapon::DeInit();
  DamageTriggerActivator(false);
}

// Unlike DeInit, this leaves the trigger objects active and closes only their colliders, so the
// next swing can open them without another Init.
void MeleeWeapon::OnDisable() {
  // Hidden or knocked down mid-swing, the closing step dies with the routines; close the window here.
  for (MeleeAnim& a : MeleeAnimations)
    if (MeleeDamageTrigger* t = a.DamageTrigger.Get()) t->SetAttackStatus(false);
}

void MeleeWeapon::DamageTriggerActivator(bool activate) {
  for (MeleeAnim& a : MeleeAnimations) {
    MeleeDamageTrigger* t = a.DamageTrigger.Get();
    if (!t) continue;
    // Closed before the object is switched on, so a collider left enabled cannot report a contact
    // outside a swing.
    t->SetAttackStatus(false);
    t->Owner().SetActive(activate);
    if (activate) t->Damage = Damage;
  }
}

// The reference is held by value because the routine outlives the call that started it, and it is
// resolved only after the wait, when the trigger may be gone.
Routine MeleeWeapon::Window(Ref<MeleeDamageTrigger> trigger, float delay, bool status) {
  co_await Seconds(delay);
  if (MeleeDamageTrigger* t = trigger.Get()) t->SetAttackStatus(status);
}

void MeleeWeapon::MeleeAttack(MeleeAttackState attackState) {
  // The window depends on routines, so an inactive weapon neither swings nor starts its cooldown.
  if (!IsActiveAndEnabled()) return;
  for (MeleeAnim& a : MeleeAnimations) {
    if (a.AnimationState != attackState) continue;
    lastAttackTime = static_cast<float>(Time::Now());
    // A 0.5 s swing opens at 0.1 s and closes at 0.5 s. At double speed the length is 0.25 s, and
    // the window runs from 0.05 s to 0.25 s.
    StartRoutine(Window(a.DamageTrigger, a.AnimationLength * kWindowOpensAt, true));
    StartRoutine(Window(a.DamageTrigger, a.AnimationLength, false));
    PerformAttackEvent.Raise(this);
  }
  // Raised by the swing itself, before it is known whether anyone is struck.
  HitAlarm();
}

void MeleeWeapon::HitAlarm() {
  HitEntity* owner = WeaponOwner();
  if (dynamic_cast<Player*>(owner))
    EntityManager::Instance().OverallAlarm(owner, nullptr, GetTransform().Position(), AlarmRange);
}

// Each trigger keeps its own copy of the figure, so setting Damage alone would leave them stale
// until the next activation.
void MeleeWeapon::SetDamage(float newDamage) {
  Damage = newDamage;
  for (MeleeAnim& a : MeleeAnimations)
    if (MeleeDamageTrigger* t = a.DamageTrigger.Get()) t->Damage = newDamage;
}

void MeleeDamageTrigger::Init(MeleeWeapon& weapon) {
  if (!DamageTrigger) DamageTrigger = Owner().Get<Collider>();
  // The nearest entity above the trigger is taken as the holder; the weapon's owner serves only
  // when there is none. It is looked up anew on each call because the weapon can change hands.
  owner = Owner().GetInParent<HitEntity>();
  if (!owner) owner = weapon.WeaponOwner();
  parentWeapon = &weapon;
}

void MeleeDamageTrigger::SetAttackStatus(bool status) {
  if (!DamageTrigger) DamageTrigger = Owner().Get<Collider>();
  if (Collider* c = DamageTrigger.Get()) c->SetEnabled(status);
  // Cleared on opening, not on closing: within one window a body counts once, and the next swing
  // may strike it again.
  if (status) hitedObjectsList.clear();
}

void MeleeDamageTrigger::OnTriggerEnter(Collider& other) {
  HitEntity* victim = other.Owner().Get<HitEntity>();
  // Comes before the tests of the victim, so touching a wall or a friend shows the effect too.
  if (SceneObject* fx = HitParticle.Get())
    if (PoolManager* pool = PoolManager::TryInstance())
      pool->GetFromPool(*fx, GetTransform().Position(), kQuatIdentity);
  HitEntity* self = owner.Get();
  // A blow on one part of a body, or on a bone of a living ragdoll, strikes the body once per swing.
  victim = BodyPartDamageReciever::Owning(victim);
  if (auto* bone = dynamic_cast<RagdollDamageReciever*>(victim); bone && bone->RdStatus) victim = bone->RdStatus.Get();
  // Compared after body parts and bones are resolved to their body, so the holder's own limbs are
  // spared as well.
  if (!victim || victim == self) return;
  if (std::any_of(hitedObjectsList.begin(), hitedObjectsList.end(),
                  [&](const Ref<HitEntity>& r) { return r.Get() == victim; }))
    return;
  if (DebugLog) Log::Info("Boom");
  FactionsManager* f = FactionsManager::TryInstance();
  if (f && self && f->GetRelations(self->faction, victim->faction) == Relations::Friendly) return;
  MeleeWeapon* weapon = parentWeapon.Get();
  // A blocked victim is not added to the list, so a later contact in the same swing can still land
  // once the wall is out of the way.
  if (!weapon || BlockedFrom(other)) return;
  Vec3 at = GetTransform().Position();
  if (!weapon->InflictDamageEvent.Empty())
    weapon->InflictDamageEvent.Raise(weapon, self, victim, at,
                                     Normalize(victim->GetTransform().Position() + victim->NPCShootVectorOffset() - at),
                                     0);
  weapon->PlayHitSound(at);
  hitedObjectsList.emplace_back(victim);
}

// With no blocking layers or no known holder nothing counts as a wall, and the blow lands.
bool MeleeDamageTrigger::BlockedFrom(const Collider& struck) const {
  const HitEntity* self = owner.Get();
  if (!BlockerLayerMask || !self) return false;
  // The reach of a blow passes the holder's arm's length, so a thin wall or a fence can lie inside it.
  const Vec3 at = GetTransform().Position();
  // The line starts above the holder's position at the height of the blow. With his position at
  // height 0 and the trigger at 1.2 it starts at 1.2, so a low kerb at his feet does not stop a
  // punch. It ends at the nearest point of the struck collider, and trigger volumes on the way are
  // ignored.
  Vec3 from = self->GetTransform().Position();
  from.y = at.y;
  return Physics::Linecast(from, struck.ClosestPoint(from), nullptr, BlockerLayerMask, TriggerQuery::Ignore);
}

}  // namespace bay
