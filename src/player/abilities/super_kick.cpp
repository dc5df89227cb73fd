/*
 * Finds something to kick, offers the button and carries out the hit. The trigger callbacks
 * remember one collider as the target, the physics step refreshes ground contact, distance and
 * cooldown, and the frame step joins these in KickConditions. A press starts the animation and
 * schedules Kick, which works out what the target is, deals the damage and mostly ends in Push.
 * The static isInKickState is raised at the press and must come down again however the kick ends.
 */
#include "player/abilities/super_kick.h"

#include "camera_input/controls/controls.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/motor/animation_controller.h"
#include "player/ragdoll/ragdoll_wake_uper.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/npc/body_part_damage_reciever.h"
#include "population/ragdoll/ragdoll_status.h"
#include "runtime/respawn/pseudo_dynamic_object.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/driver/dummy_driver.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {

namespace {
void Sound(const Vec3& at, TypeOfSound type) {
  if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->PlaySoundAtPoint(at, type);
}
}  // namespace

void SuperKick::OnCreate() {
  // A kick cut short by a scene change must not keep blocking vehicle entry in the next one.
  isInKickState = false;
  kickTimer = 0;
}

void SuperKick::OnStart() {
  animationController = GetInParent<AnimationController>();
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
    player = interactions->CurrentPlayer();
  if (!player) player = GetInParent<Player>();
  ShowButton(false);
}

void SuperKick::OnDisable() {
  // Unequipped or left mid-kick: the pending hit is dropped and nothing stays blocked.
  CancelInvoke("Kick");
  isInKickState = false;
  DropTarget();
  ShowButton(false);
}

void SuperKick::OnDestroy() {
  isInKickState = false;
  ShowButton(false);
}

bool SuperKick::OwnCollider(const Collider& c) const {
  // Climbs to the topmost parent, so the hero's own limbs inside the trigger never become the
  // target.
  const Transform* root = &GetTransform();
  while (root->Parent()) root = root->Parent();
  return c.Owner().transform.IsChildOf(*root);
}

SceneObject* SuperKick::Target() {
  SceneObject* t = lastTarget.Get();
  if (t && !t->ActiveInHierarchy()) {
    // A body sent home or swapped for its ragdoll never leaves the trigger: forget it.
    DropTarget();
    return nullptr;
  }
  return t;
}

void SuperKick::DropTarget() {
  lastTarget = nullptr;
  targetCollider = nullptr;
  isAbleToKick = false;
}

void SuperKick::ShowButton(bool on) {
  if (SceneObject* b = SuperKickButton.Get(); b && b->ActiveSelf() != on) b->SetActive(on);
}

void SuperKick::OnTriggerStay(Collider& other) {
  // The first accepted collider stays the target until it is dropped; others in the trigger are
  // not compared with it. DropTarget clears isAbleToKick and so lets the next one in.
  if (isAbleToKick || other.IsTrigger() || !LayerMask::Contains(TargetLayerMask, other.Owner().layer)) return;
  if (OwnCollider(other)) return;
  isAbleToKick = true;
  lastTarget = &other.Owner();
  targetCollider = &other;
  hitPosition = other.Owner().transform.Position();
}

void SuperKick::OnTriggerExit(Collider& other) {
  if (targetCollider.Get() != &other) return;
  DropTarget();
  isInKickState = false;
}

bool SuperKick::KickConditions() const {
  const Player* p = player.Get();
  // The timer must be below zero, not at it, so after a start at 0 a physics step has to pass
  // first.
  return isAbleToKick && isGrounded && isEnoughStamina && isEnoughClose && p && !p->MoveToCar &&
         p->IsActiveAndEnabled() && kickTimer < 0;
}

void SuperKick::OnPhysicsStep() {
  AnimationController* motor = animationController.Get();
  Player* p = player.Get();
  isGrounded = motor && motor->AnimOnGround && p && !p->IsSwiming;
  if (SceneObject* target = Target(); target && p) {
    distance = Distance(target->transform.Position(), p->GetTransform().Position());
    isEnoughClose = distance <= MaxKickDistance;
    if (!isEnoughClose) DropTarget();
  }
  kickTimer -= Time::Delta();
}

void SuperKick::OnFrame() {
  // Called for its side effect: it forgets an inactive target before KickConditions reads
  // isAbleToKick.
  Target();
  Player* p = player.Get();
  isEnoughStamina = p && p->Stamina.Current >= static_cast<float>(staminaForKick);
  bool can = KickConditions();
  ShowButton(can);
  if (!can || !Controls::GetButtonDown(SuperKickAxisName)) return;
  kickTimer = kCooldown;
  isInKickState = true;
  StartAnim();
  // OnDisable cancels the hit by this name, so the two strings must match.
  Invoke("Kick", TimeOffsetForAnimation, [this] { Kick(); });
  // Stamina is paid at the press, so a kick whose target is gone by the time of the hit still
  // costs it.
  p->Stamina.SetAmount(-static_cast<float>(staminaForKick));
  isEnoughStamina = p->Stamina.Current >= static_cast<float>(staminaForKick);
  // kickTimer is now 3, so the conditions fail and the button goes in the same frame.
  ShowButton(KickConditions());
}

void SuperKick::StartAnim() {
  if (AnimationController* motor = animationController.Get())
    if (Animator* a = motor->MainAnimator.Get()) a->SetTrigger("DoAbility");
}

void SuperKick::Reset() {
  isAbleToKick = false;
  isInKickState = false;
  ShowButton(false);
}

// Tries the kinds of target in a fixed order and stops at the first match, so a new kind must go
// ahead of any broader test that would also accept it. Every way out has to lower isInKickState,
// either directly or through Push.
void SuperKick::Kick() {
  SceneObject* target = Target();
  Player* p = player.Get();
  if (!target || !p) {
    isInKickState = false;
    return;
  }
  hitPosition = target->transform.Position();
  Transform& kicker = p->GetTransform();
  const Vec3 direction = kicker.Forward();
  const Vec3 soundAt = kicker.Position();

  HitEntity* entity = target->Get<HitEntity>();
  if (!entity) entity = target->GetInParent<HitEntity>();
  // A part of a body (its head, a limb) stands for the body.
  entity = BodyPartDamageReciever::Owning(entity);
  // Worked out before any OnHit, because the branches need to know the outcome ahead of the
  // damage.
  const bool kills = entity && entity->DeadByDamage(kickDamage);

  if (Human* human = target->Get<Human>()) {
    if (kills) human->KilledByAbillity = WeaponNameList::SuperKick;
    currentMultipler = multipliers.human;
    // The push goes to the ragdoll that takes the human's place, if one is returned; the damage
    // still goes to the human.
    SceneObject* ragdoll = human->ReplaceOnRagdoll(!kills, false);
    human->OnHit(DamageType::MeleeHit, p, kickDamage, hitPosition, direction, 0);
    if (ragdoll)
      if (Rigidbody* body = ragdoll->GetInChildren<Rigidbody>()) Push(*body, multipliers.human);
    Sound(soundAt, TypeOfSound::KickHumen);
    isInKickState = false;
    return;
  }

  if (auto* npc = dynamic_cast<HumanoidStatusNPC*>(entity); npc) {
    if (BaseNPC* shell = npc->Owner().GetInParent<BaseNPC>()) {
      shell->ChangeController(NPCControllerType::Smart);
      // Read after ChangeController, so that the controller now in charge is the one given the
      // hero as its target.
      if (auto* smart = dynamic_cast<SmartHumanoidController*>(shell->CurrentController())) {
        smart->AddPersonalTarget(p);
        smart->InitBackToDummyLogic();
      }
    }
    if (kills) npc->KilledByAbillity = WeaponNameList::Ability;
    if (npc->Ragdollable) {
      currentMultipler = multipliers.human;
      // Health is read before OnHit is called: with a kickDamage of 100, a health of 150 passes on
      // 50 and one of 80 passes on -20. An NPC that is not Ragdollable takes the damage but no
      // push.
      npc->ReplaceOnRagdoll(npc->Health.Current - kickDamage);
      if (SceneObject* hips = npc->GetRagdollHips())
        if (Rigidbody* body = hips->Get<Rigidbody>()) Push(*body, multipliers.human);
    }
    npc->OnHit(DamageType::MeleeHit, p, kickDamage, hitPosition, direction, 0);
    Sound(soundAt, TypeOfSound::KickHumen);
    isInKickState = false;
    return;
  }

  if (Rigidbody* own = target->Get<Rigidbody>()) {
    if (RagdollStatus* lying = target->GetInParent<RagdollStatus>()) {
      // A knocked-down passer-by's ragdoll takes the blow whole and is not pushed.
      lying->OnHit(DamageType::MeleeHit, p, kRagdollHitDamage, hitPosition, direction, 0);
      Sound(soundAt, TypeOfSound::KickHumen);
      isInKickState = false;
      return;
    }
    currentMultipler = multipliers.ragdoll;
    Rigidbody* pushed = own;
    // A kicked limb hands the push to the nearest object named hips, itself or a parent, that has
    // a body. If there is none, the target's own body is pushed.
    for (SceneObject* up = target; up; up = up->Parent()) {
      Rigidbody* body = up->Get<Rigidbody>();
      if (!body || up->name != "hips") continue;
      if (RagdollWakeUper* wake = up->GetInChildren<RagdollWakeUper>()) wake->DeInitRagdoll(true, false);
      Sound(soundAt, TypeOfSound::KickHumen);
      pushed = body;
      break;
    }
    Push(*pushed, currentMultipler);
    return;
  }

  // Reached when the target has no body of its own, as with a collider on a child object of a
  // vehicle.
  if (Rigidbody* parentBody = target->GetInParent<Rigidbody>()) {
    // A body we know nothing more of takes the neutral factor, never the previous kick's.
    currentMultipler = multipliers.none;
    if (auto* bike = parentBody->Owner().Get<DrivableMotorcycle>()) {
      // A rider is knocked off his bike, which is free to fall over.
      if (DummyDriver* rider = bike->DummyDriver.Get(); rider && rider->HaveDriver()) {
        parentBody->SetLocks(kLockNone);
        rider->DropRagdoll(p, bike->GetTransform().Up(), false, false, 0);
      }
      currentMultipler = multipliers.motorcycle;
    } else if (parentBody->Owner().Get<DrivableVehicle>()) {
      if (DrivableCar* car = parentBody->Owner().Get<DrivableCar>())
        for (Ref<WheelCollider>& w : car->wheels)
          if (WheelCollider* wheel = w.Get()) wheel->brakeTorque = 0;
      currentMultipler = multipliers.car;
    }
    Sound(soundAt, TypeOfSound::KickCar);
    Push(*parentBody, currentMultipler);
    return;
  }

  if (PseudoDynamicObject* prop = target->Get<PseudoDynamicObject>()) {
    // The prop must turn dynamic first, since the body to push is asked for after the swap.
    prop->ReplaceOnDynamic(Vec3(0), Vec3(0));
    Sound(soundAt, TypeOfSound::KickObj);
    if (Rigidbody* body = prop->OwnRigidbody()) Push(*body, multipliers.PDO);
    isInKickState = false;
    return;
  }
  isInKickState = false;
}

void SuperKick::Push(Rigidbody& body, float multiplier) {
  Player* p = player.Get();
  Transform& kicker = p ? p->GetTransform() : GetTransform();
  float m = IgnoreMass ? body.Mass() : 1;
  // With a multiplier of 1 and IgnoreMass set, a body of mass 80 gets 700 * 80 = 56000 forward and
  // 250 * 80 = 20000 up. Divided by its mass again that is 700 and 250, the same as for a heavier
  // body.
  Vec3 force = (kicker.Forward() * HorizontalPushForce + kicker.Up() * VerticalPushForce) * m * multiplier;
  body.WakeUp();
  // Applied one unit above the hero's position, not at the centre of the target, so the force can
  // also spin the body.
  body.AddForceAtPosition(force, kicker.Position() + kVec3Up, ForceMode::Force);
  body.AddTorque(-kicker.Up(), ForceMode::Force);
  isInKickState = false;
}

}  // namespace bay
