/*
 * Turns animator states into attacks: entering a state prepares it, and its updates call the
 * WeaponController found on the animator's object. Both behaviours keep that controller after the
 * first lookup and use a flag to stop every frame from attacking.
 */
#include "combat/controller/attack_assistants.h"

#include "camera_input/input/input_manager.h"
#include "combat/weapons/weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/character/player.h"

namespace bay {

namespace {
constexpr float kRearmAt = 0.9f;  ///< Normalised time from which the next pass may shoot again.

// A tap that the player still owes counts as held, so a press shorter than the wait for the next
// shot is not lost.
bool FireHeld(const Animator& animator) {
  InputManager* input = InputManager::Existing();
  if (input && input->GetInput<bool>(InputType::Fire, false)) return true;
  const Player* player = animator.Owner().Get<Player>();
  return player && player->TapStrikeOwed();
}
}  // namespace

void ShootingAssistant::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (!weaponController) {
    weaponController = animator.Owner().Get<WeaponController>();
    if (!weaponController) Log::Error("Can't find WeaponController");
  }
  if (WeaponController* wc = weaponController.Get())
    if (Weapon* w = wc->CurrentWeapon(); w && w->AttackDelay > 0) animator.SetFloat("ShootSpeed", 1 / w->AttackDelay);
  shooted = false;
}

void ShootingAssistant::OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int) {
  if (Time::Scale() == 0) return;
  if (!shooted) {
    if (WeaponController* wc = weaponController.Get(); wc && FireHeld(animator)) wc->AttackWithWeapon();
    // Set even when Fire is not held, so a press in mid-pass waits until the time goes beyond
    // kRearmAt.
    shooted = true;
  }
  if (info.normalizedTime > kRearmAt) shooted = false;
}

void MeleeHitAssistant::WeaponControllerInitialize(Animator& animator) {
  weaponController = animator.Owner().Get<WeaponController>();
  if (!weaponController) Log::Debug("Can't find WeaponController");
}

void MeleeHitAssistant::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  previousInteger = 0;
  meleeAttackState = animator.GetInt("Melee");
  if (!weaponController) WeaponControllerInitialize(animator);
}

void MeleeHitAssistant::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  // previousInteger is the latch: OnStateEnter sets it to 0 and the first update to 1, so later
  // updates of the same entry do nothing.
  if (previousInteger != 0) return;
  previousInteger = 1;
  if (!weaponController) WeaponControllerInitialize(animator);
  if (WeaponController* wc = weaponController.Get()) wc->MeleeWeaponAttack(meleeAttackState);
}

}  // namespace bay
