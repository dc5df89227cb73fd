/*
 * Lends a mech its guns for the length of a ride and drives its animator from the pilot's input.
 * `Drive` boards the pilot, locks tilting and takes a gun controller from the pool; `GetOut` and
 * `DeInit` give it back through `ReturnGuns`. `Move` turns stick and buttons into animator
 * parameters and asks the borrowed guns whether the view direction may be fired along. `StandUp`
 * and `Down` bracket a ride: `Down` switches the animator off after a delay, and `StandUp` cancels
 * that.
 */
#include "vehicles/mech/drivable_mech.h"

#include "camera_input/rig/camera_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/mech/mech_gun_controller.h"

namespace bay {

// ---- DrivableMech ----

MechGunController* DrivableMech::GunController() const { return gunControll.Get(); }

void DrivableMech::Init() {
  DrivableVehicle::Init();
  if (Rigidbody* body = MainRigidbody()) body->ResetInertiaTensor();
  if (!AnimationController) AnimationController = Owner().GetInChildren<MechAnimationController>(true);
}

void DrivableMech::DeInit() {
  DrivableVehicle::DeInit();
  if (Rigidbody* body = MainRigidbody()) body->ResetInertiaTensor();
  ReturnGuns();
}

void DrivableMech::Drive(Component* driver) {
  DrivableVehicle::Drive(driver);
  // Physics may no longer tip the mech over, while turning about the vertical axis stays free;
  // `GetOut` lifts the locks.
  if (Rigidbody* body = MainRigidbody()) body->SetLocks(kLockRotationX | kLockRotationZ);
  // Guns already held are kept; taking a second set would overwrite the only reference to the
  // first.
  if (!GunControllerPrefab || gunControll) return;
  SceneObject& object = TakeFromPoolOrInstantiate(*GunControllerPrefab, Owner());
  if (PoolManager* pools = PoolManager::TryInstance())
    pools->AddBeforeReturnEvent(&object, PoolEventProcessor::PoolEvent::Of(this, 0, [](SceneObject& o) {
                                  // Runs when the pool takes the object back, so the weapons are
                                  // handed in even if the return does not start in `ReturnGuns`.
                                  if (MechGunController* guns = o.Get<MechGunController>()) guns->DeInit();
                                }));
  gunControll = object.Get<MechGunController>();
  if (gunControll) gunControll->Init(*this, dynamic_cast<HitEntity*>(driver));
}

void DrivableMech::ReturnGuns() {
  MechGunController* guns = gunControll.Get();
  // Cleared before anything is returned, so a `DeInit` that follows `GetOut` finds null and stops.
  gunControll = nullptr;
  if (!guns) return;
  SceneObject& object = guns->Owner();
  PoolManager* pools = PoolManager::TryInstance();
  if (!pools || !pools->ReturnToPool(&object)) {
    // Without a pool return the clean-up is done by hand, since destroying the object would not
    // hand back its weapons.
    guns->DeInit();
    SceneObject::Destroy(object);
  }
}

void DrivableMech::GetOut() {
  DrivableVehicle::GetOut();
  if (Rigidbody* body = MainRigidbody()) body->SetLocks(kLockNone);
  ReturnGuns();
}

// ---- MechAnimationController ----

void MechAnimationController::OnCreate() {
  if (!animator) animator = Get<bay::Animator>();
  if (!animator) animator = Owner().GetInChildren<bay::Animator>(true);
  if (!drivableMech) drivableMech = Owner().GetInParent<DrivableMech>();
}

void MechAnimationController::Move(const MechInputs& inputs) {
  bay::Animator* a = animator.Get();
  if (!a) return;
  a->SetFloat("Forward", inputs.move.y);
  a->SetFloat("Turn", inputs.move.x);
  if (isSpider) return;
  makeShoot = false;
  // One press gives one turn: a trigger closes the latch, which reopens once both buttons are up
  // and the stick is no further back than -0.9. A stick held at -1 fires `Turn180` once; easing it
  // to -0.5 arms it again.
  if (inputs.right90 && buttonsAvailableForUse) {
    a->SetTrigger("Right90");
    buttonsAvailableForUse = false;
  } else if (inputs.left90 && buttonsAvailableForUse) {
    a->SetTrigger("Left90");
    buttonsAvailableForUse = false;
  } else if (inputs.move.y <= kTurnBackInputValue && buttonsAvailableForUse) {
    a->SetTrigger("Turn180");
    buttonsAvailableForUse = false;
  } else if (!inputs.right90 && !inputs.left90 && inputs.move.y >= kTurnBackInputValue && !buttonsAvailableForUse) {
    buttonsAvailableForUse = true;
  }
  const bool standing = inputs.move.y < kStandingInput && std::abs(inputs.move.x) < kStandingInput;
  if (inputs.fire && standing) {
    MechGunController* guns = drivableMech ? drivableMech->GunController() : nullptr;
    CameraManager* camera = CameraManager::Instance();
    // Tests the camera's view, whereas `ShootLaser` tests each laser's own corrected direction.
    if (guns && camera && guns->DirectionPermittedForShooting(camera->Camera().transform.Forward())) makeShoot = true;
  }
  a->SetBool("MakeShoot", makeShoot);
}

void MechAnimationController::StandUp() {
  // Upright again, keeping the heading it was left with.
  if (drivableMech) {
    Transform& t = drivableMech->GetTransform();
    Vec3 f = t.Forward();
    f.y = 0;
    // A forward axis pointing straight up or down leaves no heading once flattened, so the
    // identity is used.
    t.SetRotation(Length(f) > 1e-4f ? LookRotation(Normalize(f)) : kQuatIdentity);
  }
  if (bay::Animator* a = animator.Get()) {
    a->SetEnabled(true);
    a->SetTrigger("Up");
  }
  // Otherwise a `Down` less than 2.8 s ago would switch the animator off under the new pilot.
  CancelInvoke("DisableAnimator");
}

void MechAnimationController::Down() {
  if (bay::Animator* a = animator.Get()) a->SetTrigger("Down");
  Invoke("DisableAnimator", kDisableAnimatorDelay, [this] { DisableAnimator(); });
}

void MechAnimationController::DisableAnimator() {
  if (bay::Animator* a = animator.Get()) a->SetEnabled(false);
}

void DrivableMech::ListPooledParts(std::vector<PooledPart>& parts) const {
  parts.push_back({GunControllerPrefab.Get()});
}

}  // namespace bay
