/*
 * Builds the buffs in layers: the base holds stacks, timer and visual, the combo layer adds a
 * start that takes the chain's data, and the concrete effects either fill in the two stack hooks
 * or replace that start. The controller only refers to its effects, grouped by the chain length
 * that sets them off, and drives them from combo, death and vehicle events.
 */
#pragma once
/// Timed buffs that kill chains pay out, and the controller on a special weapon that starts them when a chain
/// reaches a trigger's length: more damage, more defence, immunity to knock-downs, a burst of health.

#include <vector>

#include "combat/combo/combo_manager.h"
#include "combat/fx/base_fx.h"
#include "platform/core/component.h"
#include "player/damage/defence.h"

namespace bay {

class AnimationController;
class Player;
class Weapon;

class BaseBuff : public Component {
 public:
  virtual ~BaseBuff() = default;

  bool DebugLog = false;
  int MaxStacks = 1;
  float EffectDuration = 5;  ///< (s); 0: until the controller stops everything.
  // A restart adds EffectDuration to the end time already set instead of counting it from now.
  bool StackableDuration = false;
  Ref<BaseFX> VFX;
  bool effectIsActive = false;
  // Game time in seconds at which the buff ends; 0 while it is stopped.
  float timeToStop = 0;
  int currStacks = 0;

  bool IsActive() const { return effectIsActive; }

  virtual void OnStart();
  virtual void OnPhysicsStep();
  virtual void StartEffect();
  virtual void StopEffect();
  // Called once currStacks has risen, so it reads the new count and sets the whole effect for that
  // count, not one stack's share.
  virtual void AddStackEffect() {}
  // Called after currStacks is back at 0; puts back what the stacks changed.
  virtual void ClearStacksEffects() {}
};

class BaseComboEffect : public BaseBuff {
 public:
  // Takes the stack count from the chain's length instead of raising it by one per start.
  bool MultAsStackCount = false;
  // Starting this effect stops the controller's other ones and blocks chains for its
  // EffectDuration.
  bool IsFinisher = false;

  virtual void StartEffect(const ComboManager::ComboInfo& comboInfo);
  // The overloads taking ComboInfo would hide the ones without arguments; the using lines below
  // keep those callable.
  virtual void StopEffect(const ComboManager::ComboInfo&) { BaseBuff::StopEffect(); }
  using BaseBuff::StartEffect;
  using BaseBuff::StopEffect;
};

/// Stacks, a timer and a visual effect, nothing else: rage that shows.
class EnrageCombo : public BaseComboEffect {};

class DamageBurstCombo : public BaseComboEffect {
 public:
  // Percent of originalDamage, not of the damage already raised.
  float DamagePercentPerStack = 10;
  Ref<Weapon> linkedWeapon;
  float originalDamage = 0;

  void OnStart() override;
  void AddStackEffect() override;
  void ClearStacksEffects() override;

 private:
  void Apply(float damage);
};

class DefenceBurstCombo : public BaseComboEffect {
 public:
  Defence DefencePerStack;
  // Taken once in OnStart and written back whole, limits included, when the stacks are cleared.
  Defence originalDefence;
  Ref<Player> player;

  void OnStart() override;
  void AddStackEffect() override;
  void ClearStacksEffects() override;
};

/// Quicker on foot, in the air and on walls while the chain lasts.
class SpeedBurstCombo : public BaseComboEffect {
 public:
  float SpeedPercentPerStack = 10;
  Ref<AnimationController> animationController;
  Vec2 originalSpeedMults{1};
  float originalAirSpeed = 0;
  float originalClimbeSpeed = 0;

  void OnStart() override;
  void AddStackEffect() override;
  void ClearStacksEffects() override;
};

class ImuneToFallCombo : public BaseComboEffect {
 public:
  bool CollisionInvul = false;
  bool ExplosionInvul = false;
  Ref<Player> player;
  bool originalCollisionInvul = false;
  bool originalExplosionInvul = false;

  void OnStart() override;
  void AddStackEffect() override;
  void ClearStacksEffects() override;

 private:
  // Tells a stop that follows a start from one on an idle buff, which must release nothing.
  bool holding = false;  ///< One hold per activation, released once.
};

class HPRegenCombo : public BaseComboEffect {
 public:
  // Share of maximum health per step of the chain, 0.05 being 5 percent.
  float PerKillHPRegen = 0.05f;
  float MaxAdditionalHPRegen = 0.5f;
  Ref<Player> player;

  void OnStart() override;
  void StartEffect(const ComboManager::ComboInfo& comboInfo) override;
  // The heal is paid out at once, so there is nothing to take back.
  void StopEffect(const ComboManager::ComboInfo&) override {}
};

class ExperienceBurstCombo : public BaseComboEffect {
 public:
  float PerKillExpMult = 0.05f;
  float MaxAdditionalExpMult = 1;
  Ref<Player> player;

  void OnStart() override;
  void StartEffect(const ComboManager::ComboInfo& comboInfo) override;
  void StopEffect(const ComboManager::ComboInfo&) override {}
};

class SpecialWeaponComboController : public Component {
 public:
  static constexpr int kExecutionOrder = -30;

  struct ComboEffectTrigger {
    // The shortest chain that starts the effects; longer ones start them too.
    int ComboTriggerMultiplier = 1;
    std::vector<Ref<BaseComboEffect>> ComboEffects;
  };

  bool DebugLog = false;
  bool WeaponDependent = true;
  Ref<Weapon> LinkedWeapon;
  std::vector<ComboEffectTrigger> comboEffectTriggers;
  // False during a cooldown, or when a weapon-dependent controller finds no weapon.
  bool comboAllowed = true;
  // Game time at which the block ends; 0 when none is timed.
  float stopCDTime = 0;

  void OnStart();
  void OnFrame() { AutoAllowCombo(); }
  void OnDestroy();

  void OnCombo(const ComboManager::ComboInfo& comboInfo);
  void OnPlayerDie(float deathTime);
  void OnPlayerEnterVehicle(bool isIn);
  void StopAllEffects();
  void DisallowCombo(float cooldown);
  void AutoAllowCombo();

 private:
  Ref<ComboManager> manager;
  Ref<Player> player;
  // Lets OnDestroy skip looking up the death manager when OnStart found none.
  bool deathSubscribed = false;
};

}  // namespace bay
