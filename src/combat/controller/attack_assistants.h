#pragma once
/// The animator's side of an attack: the shooting states ask the holder to fire while Fire is held, and each entry
/// into a melee state starts exactly one swing of the current melee weapon.

#include "platform/animation/state_behaviour.h"
#include "platform/core/ref.h"

namespace bay {

class WeaponController;

/// On the shooting states: asks for one shot per pass of the state while Fire is held; the weapon's cooldown sets
/// the actual rate.
class ShootingAssistant : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) override;

  Ref<WeaponController> weaponController;
  bool shooted = false;
};

/// On the melee states: the swing of the state's id starts at the first update after each entry.
class MeleeHitAssistant : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) override;

  Ref<WeaponController> weaponController;
  int previousInteger = 0;
  int meleeAttackState = 0;

 private:
  void WeaponControllerInitialize(Animator& animator);
};

}  // namespace bay
