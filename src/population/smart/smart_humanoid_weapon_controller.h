#pragma once
/// How a combat NPC holds and uses its weapons: it takes the body's pooled weapon set, hangs the set's holders into
/// the hands, keeps one weapon out, reports the attack state for the brain and the animator, and applies the damage
/// its weapons deal. The animator's attack states pull the trigger and swing, through the two assistants below.

#include <vector>

#include "combat/weapons/weapon_kinds.h"
#include "platform/animation/state_behaviour.h"
#include "platform/core/component.h"
#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "player/character/attack_state.h"
#include "combat/weapons/weapon_types.h"

namespace bay {

class AudioSource;
class BaseNPC;
class HitEntity;
class SceneObject;
class Weapon;
class WeaponForSmartHumanoidNPC;

class SmartHumanoidWeaponController : public Component {
 public:
  bool DebugLog = false;
  Ref<AudioSource> WeaponAudio;
  std::vector<Ref<Weapon>> Weapons;  ///< Of the set in use, in the set's order.

  void Init(BaseNPC& controlledNPC);
  void DeInit();
  /// Refilled every frame; `attack` asks for the attack part.
  AttackState& UpdateAttackState(bool attack);
  bool CheckCurrentWeaponAmmoExist() const;
  bool ActivateWeaponByType(WeaponArchetype newWeaponArchetype);
  /// Records the victim of the attack that the animator performs.
  void Attack(HitEntity* victim);
  void AttackWithWeapon();
  void MeleeWeaponAttack(int attackState);
  void HideWeapon();
  void ShowWeapon();
  void ChangeWeapon(Weapon* newWeapon);

  Weapon* CurrentWeapon() const { return currentWeapon.Get(); }
  /// The archetype of the weapon in hand; `Ranged` is never reported without one.
  WeaponArchetype CurrentArchetype() const;
  bool HoldsRanged() const;
  bool HoldsMelee() const;
  HitEntity* ControllerOwner() const { return controllerOwner.Get(); }

  void OnEnable();
  void OnFrame();

 private:
  void InvokedAttack();
  void InitWeapon(Weapon& weapon);
  void DeInitWeapon();
  void PerformAttackEvent(Weapon* weapon);
  void InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, Vec3 hitPos, Vec3 hitVector,
                          float defenceReduction);
  void RechargeStartedEvent(Weapon* weapon);

  Ref<HitEntity> controllerOwner;
  Ref<SceneObject> usingWeapons;
  Ref<WeaponForSmartHumanoidNPC> currentInitedWeapons;
  Ref<Weapon> currentWeapon;
  AttackTargetParameters attackTargetParameters;
  AttackState attackState;
};

/// A pooled weapon set of a combat NPC: the weapons under it and the two holders that move into the hands.
class WeaponForSmartHumanoidNPC : public Component {
 public:
  Ref<SceneObject> RightHandWeaponPlaceholder;
  Ref<SceneObject> LeftHandWeaponPlaceholder;
  std::vector<Ref<Weapon>> weaponsInCase;
  std::vector<int> weaponsStartAmmo;  ///< Reserve of each ranged weapon at first use; 0 for the others.
  Ref<SmartHumanoidWeaponController> currentWeaponController;

  void Init(BaseNPC& controlledNPC, SmartHumanoidWeaponController& parentWeaponController);
  void DeInit();

 private:
  bool weaponsSetUp = false;
};

/// On the shooting states: one shot request per pass of the state, at the gun's rate.
class NPCShootingAssistant : public StateBehaviour {
 public:
  static constexpr float kRearmAt = 0.9f;
  Ref<SmartHumanoidWeaponController> weaponController;
  bool shooted = false;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) override;
};

/// On the melee states: one strike per entry of the state.
class NPCMeleeHitAssistant : public StateBehaviour {
 public:
  Ref<SmartHumanoidWeaponController> weaponController;
  int meleeAttackState = static_cast<int>(MeleeAttackState::None);
  bool hitted = false;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) override;
};

/// The running combat brain's weapon controller under the animator's NPC, or nullptr.
SmartHumanoidWeaponController* FindNpcWeaponController(Animator& animator);

}  // namespace bay
