/*
 * Turns kill chains into timed buffs. The controller listens to the combo manager, sends the chain
 * to the meter and starts the effects of each trigger whose length is reached. A stacking buff
 * raises its count, applies it in AddStackEffect and sets an end time that the physics step
 * watches; stopping writes back the values OnStart saved. OnStart therefore has to come before the
 * first stack, and a change made elsewhere to such a value while the buff runs is overwritten when
 * it ends. The health and experience effects replace StartEffect and use neither stacks nor timer.
 */
#include "combat/combo/combo_effects.h"

#include <algorithm>

#include "combat/weapons/melee_weapon.h"
#include "combat/weapons/weapon.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_die_manager.h"
#include "runtime/hub/game_manager.h"

namespace bay {

namespace {

float Now() { return static_cast<float>(Time::Now()); }

// Null without an interactions manager or a current player; the buffs check for it before each
// use.
Player* ThePlayer() {
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  return pim ? pim->CurrentPlayer() : nullptr;
}

/// The controller on the buff's object, or the nearest above it.
SpecialWeaponComboController* ControllerOf(Component& c) {
  for (Transform* t = &c.GetTransform(); t; t = t->Parent())
    if (auto* s = t->Owner().Get<SpecialWeaponComboController>()) return s;
  return nullptr;
}

}  // namespace

void BaseBuff::OnStart() {
  if (BaseFX* fx = VFX.Get()) {
    // The visual gets the buff's own timing, so that both run for the same length.
    fx->EffectDuration = EffectDuration;
    fx->StackableDuration = StackableDuration;
  }
}

void BaseBuff::OnPhysicsStep() {
  // A duration of 0 switches the timer off, and a timeToStop of 0 means that no run is under way.
  if (effectIsActive && EffectDuration != 0 && timeToStop != 0 && Now() >= timeToStop) StopEffect();
}

void BaseBuff::StartEffect() {
  // At MaxStacks a new start adds no stack but still moves the end time below.
  if (currStacks < MaxStacks) {
    ++currStacks;
    AddStackEffect();
  }
  effectIsActive = true;
  if (timeToStop == 0) timeToStop = Now();
  // With a duration of 5, starts at 10 s and 12 s end at 20 s when durations stack, and at 17 s
  // when they do not.
  timeToStop = (StackableDuration ? timeToStop : Now()) + EffectDuration;
  if (BaseFX* fx = VFX.Get()) fx->StartEffect();
}

// Runs in full on an idle buff too, so ClearStacksEffects has to cope with no stack having been
// added.
void BaseBuff::StopEffect() {
  currStacks = 0;
  ClearStacksEffects();
  timeToStop = 0;
  effectIsActive = false;
  if (BaseFX* fx = VFX.Get()) fx->StopEffect();
}

void BaseComboEffect::StartEffect(const ComboManager::ComboInfo& comboInfo) {
  if (MultAsStackCount) {
    // At a chain of MaxStacks or more the full count of stacks applies, not none.
    currStacks = std::min(comboInfo.ComboMultiplier, MaxStacks - 1);
  }
  // The base start adds one stack to the number set above. With MaxStacks 5, a chain of 3 ends at
  // 4 stacks and a chain of 9 at 5. Setting MaxStacks itself would make the base skip
  // AddStackEffect.
  BaseBuff::StartEffect();
}

void DamageBurstCombo::OnStart() {
  BaseBuff::OnStart();
  // The controller may fill in its LinkedWeapon only in its own OnStart, which then has to run
  // before this one.
  if (SpecialWeaponComboController* c = ControllerOf(*this)) linkedWeapon = c->LinkedWeapon;
  if (Weapon* w = linkedWeapon.Get()) originalDamage = w->Damage;
}

void DamageBurstCombo::Apply(float damage) {
  Weapon* w = linkedWeapon.Get();
  if (!w) return;
  // A melee weapon takes new damage through its setter; for other weapons the field is written
  // directly.
  if (auto* melee = dynamic_cast<MeleeWeapon*>(w))
    melee->SetDamage(damage);
  else
    w->Damage = damage;
}

void DamageBurstCombo::AddStackEffect() {
  const float d = originalDamage;
  // Worked out from the original damage, so stacks add up and do not compound: 50 damage at 10
  // percent with 3 stacks gives 65.
  Apply(d + DamagePercentPerStack * (d * static_cast<float>(currStacks)) / 100);
}

void DamageBurstCombo::ClearStacksEffects() { Apply(originalDamage); }

void DefenceBurstCombo::OnStart() {
  BaseBuff::OnStart();
  player = ThePlayer();
  if (Player* p = player.Get()) originalDefence = p->defence;
}

void DefenceBurstCombo::AddStackEffect() {
  Player* p = player.Get();
  if (!p) return;
  // Starts from the saved defence each time, so earlier stacks are not counted twice. The limits
  // are put back after Add, which keeps a stack from moving them.
  Defence d = originalDefence;
  d.Add(DefencePerStack * static_cast<float>(currStacks));
  d.MinLimit = originalDefence.MinLimit;
  d.MaxLimit = originalDefence.MaxLimit;
  p->defence = d;
}

void DefenceBurstCombo::ClearStacksEffects() {
  if (Player* p = player.Get()) p->defence = originalDefence;
}

void SpeedBurstCombo::OnStart() {
  BaseBuff::OnStart();
  Player* p = ThePlayer();
  animationController = p ? p->Get<AnimationController>() : nullptr;
  if (AnimationController* a = animationController.Get()) {
    originalSpeedMults = a->SpeedMults();
    originalAirSpeed = a->airSpeed;
    originalClimbeSpeed = a->ClimbingSpeed;
  }
}

void SpeedBurstCombo::AddStackEffect() {
  AnimationController* a = animationController.Get();
  if (!a) return;
  const float stacks = static_cast<float>(currStacks);
  // The stacks count as a share of the saved speed: 5 at 10 percent with 2 stacks becomes 6.
  auto raised = [&](float v) { return v + SpeedPercentPerStack * (v * stacks) / 100; };
  a->SetSpeedMults({raised(originalSpeedMults.x), raised(originalSpeedMults.y)});
  a->airSpeed = raised(originalAirSpeed);
  a->ClimbingSpeed = raised(originalClimbeSpeed);
}

void SpeedBurstCombo::ClearStacksEffects() {
  AnimationController* a = animationController.Get();
  if (!a) return;
  a->SetSpeedMults(originalSpeedMults);
  a->airSpeed = originalAirSpeed;
  a->ClimbingSpeed = originalClimbeSpeed;
}

void ImuneToFallCombo::OnStart() {
  BaseBuff::OnStart();
  player = ThePlayer();
  if (Player* p = player.Get()) {
    originalCollisionInvul = p->RDCollInvul();
    originalExplosionInvul = p->RDExpInvul();
  }
}

void ImuneToFallCombo::AddStackEffect() {
  Player* p = player.Get();
  if (!p || holding) return;
  holding = true;
  if (CollisionInvul) p->SetRDCollInvul(true);
  if (ExplosionInvul) p->SetRDExpInvul(true);
}

void ImuneToFallCombo::ClearStacksEffects() {
  // Only the hold this buff took is given back; a stop while inactive releases nothing of flight's.
  Player* p = player.Get();
  if (!p || !holding) return;
  holding = false;
  // The two switches are read again on release, so they must not change during a hold; otherwise a
  // hold stays taken or one never taken is released.
  if (CollisionInvul) p->SetRDCollInvul(false);
  if (ExplosionInvul) p->SetRDExpInvul(false);
}

void HPRegenCombo::OnStart() { player = ThePlayer(); }

void HPRegenCombo::StartEffect(const ComboManager::ComboInfo& comboInfo) {
  Player* p = player.Get();
  if (!p) return;
  // At 0.05 per kill a chain of 4 gives 0.2, which is 20 points for a maximum health of 100. The
  // cap of 0.5 is reached at a chain of 10.
  const float f = std::min(PerKillHPRegen * static_cast<float>(comboInfo.ComboMultiplier), MaxAdditionalHPRegen);
  const float amount = f * p->Health.Max;
  // Health is bounded like every other heal: a chain at full health must not leave the hero above his maximum,
  // where the bar cannot show it and the first regeneration step would take it away again. The heal does not
  // blink the bar.
  p->Health.SetAmount(amount);
  if (DebugLog) Log::Info("{}", amount);
}

void ExperienceBurstCombo::OnStart() { player = ThePlayer(); }

void ExperienceBurstCombo::StartEffect(const ComboManager::ComboInfo& comboInfo) {
  if (!DebugLog || !GameManager::ShowDebugs) return;
  const float k = std::min(PerKillExpMult * static_cast<float>(comboInfo.ComboMultiplier), MaxAdditionalExpMult);
  Log::Info("{}", k * (comboInfo.LastVictim ? comboInfo.LastVictim->ExperienceForAKill : 0));
}

void SpecialWeaponComboController::OnStart() {
  if (ComboManager* m = ComboManager::Instance()) {
    // Kept so that OnDestroy unsubscribes from the same manager that was subscribed to here.
    manager = m;
    (WeaponDependent ? m->WeaponComboEvent : m->OverallComboEvent).Add(this, &SpecialWeaponComboController::OnCombo);
  }
  if (WeaponDependent) {
    if (!LinkedWeapon) LinkedWeapon = Owner().Get<Weapon>();
    if (!LinkedWeapon) {
      // stopCDTime stays 0 here, so AutoAllowCombo does not lift this block.
      comboAllowed = false;
      if (DebugLog) Log::Error("Не выставленно комбо-оружие! Комбо заблокированно!");
    }
  }
  if (PlayerDieManager* deaths = PlayerDieManager::Instance()) {
    deaths->PlayerDiedEvent.Add(this, &SpecialWeaponComboController::OnPlayerDie);
    deathSubscribed = true;
  }
  if (Player* p = ThePlayer()) {
    player = p;
    p->PlayerGetInOutVehicleEvent.Add(this, &SpecialWeaponComboController::OnPlayerEnterVehicle);
  }
}

void SpecialWeaponComboController::OnDestroy() {
  // Both events are cleared, so it does not matter which one WeaponDependent chose in OnStart.
  if (ComboManager* m = manager.Get()) {
    m->WeaponComboEvent.Remove(this, &SpecialWeaponComboController::OnCombo);
    m->OverallComboEvent.Remove(this, &SpecialWeaponComboController::OnCombo);
  }
  if (deathSubscribed)
    if (PlayerDieManager* deaths = PlayerDieManager::Instance())
      deaths->PlayerDiedEvent.Remove(this, &SpecialWeaponComboController::OnPlayerDie);
  if (Player* p = player.Get())
    p->PlayerGetInOutVehicleEvent.Remove(this, &SpecialWeaponComboController::OnPlayerEnterVehicle);
}

void SpecialWeaponComboController::OnCombo(const ComboManager::ComboInfo& info) {
  ComboManager* m = ComboManager::Instance();
  Weapon* linked = LinkedWeapon.Get();
  // While chains are blocked, or when the kill came from another weapon, the meter is sent 0 and
  // no effect starts.
  if (!comboAllowed || (WeaponDependent && (!linked || info.WeaponNameInList != linked->WeaponNameInList))) {
    if (m) m->UpdateComboMeter(0, "", true);
    return;
  }
  if (DebugLog) Log::Info("X{} COMBO with {}!", info.ComboMultiplier, EnumName(info.WeaponNameInList));
  std::string name = !WeaponDependent ? info.KilledWith()
                     : !linked->Name.empty() ? linked->Name
                                             : std::string(EnumName(linked->WeaponNameInList));
  if (m) m->UpdateComboMeter(info.ComboMultiplier, name, false);
  for (ComboEffectTrigger& trigger : comboEffectTriggers) {
    // Triggers do not exclude each other: with triggers at 3 and 5, a chain of 5 starts both, and
    // a further kill starts both again.
    if (trigger.ComboTriggerMultiplier > info.ComboMultiplier) continue;
    for (Ref<BaseComboEffect>& ref : trigger.ComboEffects) {
      BaseComboEffect* effect = ref.Get();
      if (!effect) continue;
      if (effect->IsFinisher) {
        // Comes before the finisher's own start, which it would otherwise undo. The block lasts as
        // long as the finisher's effect, but effects later in this loop still start, since
        // comboAllowed is checked only on entry.
        StopAllEffects();
        comboAllowed = false;
        stopCDTime = Now() + effect->EffectDuration;
      }
      effect->StartEffect(info);
    }
  }
}

void SpecialWeaponComboController::OnPlayerDie(float) { StopAllEffects(); }
// The flag is ignored: getting out ends the buffs just as getting in does.
void SpecialWeaponComboController::OnPlayerEnterVehicle(bool) { StopAllEffects(); }

void SpecialWeaponComboController::StopAllEffects() {
  // The qualified call bypasses an override of StopEffect in a derived effect; what a buff has to
  // undo belongs in ClearStacksEffects, which is still called virtually.
  for (ComboEffectTrigger& trigger : comboEffectTriggers)
    for (Ref<BaseComboEffect>& ref : trigger.ComboEffects)
      if (BaseComboEffect* e = ref.Get()) e->BaseBuff::StopEffect();
}

void SpecialWeaponComboController::DisallowCombo(float cooldown) {
  comboAllowed = false;
  // A new call replaces the running cooldown, even with an earlier end.
  stopCDTime = Now() + cooldown;
}

void SpecialWeaponComboController::AutoAllowCombo() {
  // Called each frame; 0 means that no cooldown is running.
  if (stopCDTime == 0 || Now() < stopCDTime) return;
  stopCDTime = 0;
  comboAllowed = true;
  if (ComboManager* m = ComboManager::Instance()) {
    // The weapon chain starts afresh as the block lifts, so kills made during it do not carry
    // over.
    m->ResetWeaponCombo();
    m->UpdateComboMeter(0, "", true);
  }
}

}  // namespace bay
