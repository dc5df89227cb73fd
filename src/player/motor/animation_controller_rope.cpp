// The rope: a shot at the point under the rope crosshair flies the hero to a climbable wall or pulls a movable
// thing towards him; a miss plays a failed shot.

#include <algorithm>
#include <cmath>

#include "camera_input/rig/camera_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "player/aiming/target_manager.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "player/ragdoll/ragdoll_wake_uper.h"
#include "player/rope/rope.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "runtime/respawn/pseudo_dynamic_object.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/driver/dummy_driver.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {

namespace {
// Bounds the climb from a struck ragdoll part towards its hips in Drag. The climb also ends at an
// object without a parent.
constexpr int kHipsSearchDepth = 20;
constexpr float kButtonDelay = 0.5f;
constexpr float kLowestRopeHold = 1;  ///< Least height of his feet off the ground at a rope flight's wall hold (m).
constexpr float kHoldOut = 0.5f;      ///< He ends the flight this far out from the wall (m).

float Now() { return static_cast<float>(Time::Now()); }

// Through the rope crosshair, along the player's line: clinging to a wall with the view turned out from it, the
// picture looks down over his head at the pavement while he looks out across the street.
Ray RopeRay() {
  Camera* cam = Camera::Main();
  // A zero direction is the sign for "no ray": ShootRope tests for it and ends the action.
  if (!cam) return {Vec3(0), Vec3(0)};
  Ray ray{cam->Owner().transform.Position(), cam->Owner().transform.Forward()};
  if (TargetManager* targets = TargetManager::Instance()) {
    // A zero aim position means there is no crosshair point to use, and the ray along the camera's
    // forward stays.
    Vec3 aim = targets->RopeAimPosition();
    if (aim != Vec3(0)) ray = cam->ScreenPointToRay(Vec2(aim.x, aim.y));
  }
  const CameraManager* rig = CameraManager::Instance();
  if (const CameraMode* mode = rig ? rig->GetCurrentCameraMode() : nullptr) ray.direction = mode->PlayersLine(ray.direction);
  return ray;
}

// Searches depth first, with an object tried before its children, so the body nearest the root on
// the first branch that has one is returned. Null if there is none.
Rigidbody* FirstBodyBelow(SceneObject& root) {
  if (Rigidbody* r = root.Get<Rigidbody>()) return r;
  for (Transform* child : root.transform.Children())
    if (Rigidbody* r = FirstBodyBelow(child->Owner())) return r;
  return nullptr;
}
}  // namespace

// Points from the body to targetPoint. Closer than 1e-5 it is zero instead of a division by almost
// nothing: a flight then gets no force, and a pull keeps only its upward part.
Vec3 AnimationController::TargetDirection() const {
  Vec3 from = rbody ? rbody->Position() : Owner().transform.Position();
  Vec3 d = targetPoint - from;
  float len = Length(d);
  return len > 1e-5f ? d / len : Vec3(0);
}

float AnimationController::TargetDistance() const {
  Vec3 from = rbody ? rbody->Position() : Owner().transform.Position();
  return Distance(from, targetPoint);
}

// The flag and the state are cleared together, since the Begin methods start only from Default.
// The rope object is not touched: a caller that wants it gone calls Disable itself, while a failed
// shot leaves it to play out.
void AnimationController::EndRopeAction() {
  ropeIsActive = false;
  ropeState = RopeShootState::Default;
}

void AnimationController::PlayRopeSound() {
  if (PointSoundManager* sounds = PointSoundManager::Instance())
    sounds->PlaySoundAtPoint(Owner().transform.Position(), TypeOfSound::RopeShoot);
}

// Runs one step of the rope's states. From Default, ShootRope leads to FlyStarting or
// DragStarting; after its delay the first becomes Flying, which ends in a finish or a cancel, and
// the second makes a single Drag.
void AnimationController::HandleRopeStage() {
  if (!_gliding && CharacterModel) CharacterModel->transform.SetLocalRotation(kQuatIdentity);
  if (!ropeIsActive) ropeState = RopeShootState::Default;
  // The fly view outlasts a flight cancelled in mid-air: it is left only here, once he is on the
  // ground or clinging, or when a super flight starts.
  if (flyCameraEnabled && (AnimOnGround || animState == AnimState::WallClimb)) {
    LeaveFlyCamera();
    if (CameraManager* rig = CameraManager::Instance(); rig && _hasWall)
      if (CameraMode* mode = rig->GetCurrentCameraMode()) mode->SetCameraConfigMode("WallClimb");
  }
  HideShowButtons();
  bool wanted = input.shootRope && Now() - cooldownStartTime > cooldownTime;
  if (wanted && !ropeIsActive) {
    if (animState == AnimState::WallClimb) JumpOffTheWall();
    // Raised before the shot because the Begin methods set only ropeState. A miss clears it again
    // through EndRopeAction.
    ropeIsActive = true;
  } else if (!wanted && !ropeIsActive) {
    // An action already under way goes on to the switch even with the button released or the
    // cooldown running.
    return;
  }
  switch (ropeState) {
    case RopeShootState::FlyStarting:
      if (Now() - startTime > flyStartDelay) RopeFlyStart();
      break;
    case RopeShootState::DragStarting:
      if (Now() - startTime > dragDelay) Drag();
      break;
    case RopeShootState::Flying:
      RopeFlying();
      break;
    case RopeShootState::Default:
      if (animState == AnimState::WallClimb) RopeFlyCancel();
      if (input.shootRope) ShootRope();
      break;
  }
}

void AnimationController::HideShowButtons() {
  if (SceneObject* sprint = SprintButton.Get())
    sprint->SetActive(!ropeIsActive && animState != AnimState::WallClimb);
  // Without a player the stamina reads 0, so with a positive StaminaCost the buttons are hidden.
  float stamina = player ? player->Stamina.Current : 0;
  if (stamina >= StaminaCost && animState != AnimState::MoveAim) {
    // Hidden buttons come back one at a time, half a second apart.
    for (Ref<SceneObject>& b : ShootRopeButtons) {
      SceneObject* button = b.Get();
      if (!button || button->ActiveSelf()) continue;
      // One timer serves the whole list. With a single button hidden and a fixed step of 0.02 s,
      // about 25 calls go by before it is shown.
      if (activateTimer < kButtonDelay) {
        activateTimer += Time::FixedDelta();
      } else {
        button->SetActive(true);
        activateTimer = 0;
      }
    }
  } else {
    for (Ref<SceneObject>& b : ShootRopeButtons)
      if (SceneObject* button = b.Get()) button->SetActive(false);
    // Cleared here so that, after stamina recovers, the first button also waits out the full
    // delay.
    activateTimer = 0;
  }
}

// Takes the hits from near to far and acts on the first that can be climbed or dragged. A hit that
// is neither does not stop the search, but a blocking layer does, and with nothing found the
// failed shot plays.
void AnimationController::ShootRope() {
  Animator* a = MainAnimator.Get();
  AnimatorStateInfo info = a ? a->GetCurrentStateInfo(BaseLayer) : AnimatorStateInfo{};
  // While the drag or fail animation is in its state no new shot is made, and the cooldown is not
  // restarted: control drops to EndRopeAction at the bottom.
  if (!info.IsName("RopeDrag") && !info.IsName("Fail")) {
    if (!(Now() - cooldownStartTime > cooldownTime)) return;
    // The wait starts with the attempt, so a miss costs it too. Stamina is charged only in the
    // Begin methods.
    cooldownStartTime = Now();
    Ray ray = RopeRay();
    if (SqrLength(ray.direction) <= 0) {
      EndRopeAction();
      return;
    }
    float sinPitch = Clamp(Dot(kVec3Up, ray.direction), -0.999f, 0.999f);
    // Lengthens the ray so that its level reach stays maxRopeXZDistance at any pitch: at 60
    // degrees up the cosine is 0.5 and the ray is twice as long. The clamp to 0.999 keeps the
    // cosine above 0.044, so a vertical view gives about 22 times the distance, not an endless
    // ray.
    float length = maxRopeXZDistance / std::cos(std::asin(sinPitch));
    int32_t mask = WallsLayerMask | DragLayerMask | DoNotShootThroughThisLayerMask;
    std::vector<RaycastHit> hits = Physics::RaycastAll(ray.origin, ray.direction, length, mask, TriggerQuery::Ignore);
    // The loop needs the nearest hit first, so that a blocker hides only what lies behind it.
    std::sort(hits.begin(), hits.end(), RayHitComparer());
    Vec3 flat(ray.direction.x, 0, ray.direction.z);
    // He turns to the shot's heading before any hit is judged, so a miss turns him as well. A view
    // straight up or down has no heading and leaves him as he was.
    if (SqrLength(flat) > 1e-10f && rbody) rbody->Owner().transform.SetRotation(LookRotation(Normalize(flat)));
    for (const RaycastHit& h : hits) {
      int layer = h.object ? h.object->layer : -1;
      if (LayerInLayerMask(layer, DoNotShootThroughThisLayerMask)) break;
      if (h.object && h.object->tag == "Player") continue;
      // Distances run from the ray's origin at the camera, so this drops things within a metre of
      // the view, not of the hero.
      if (h.distance <= 1) continue;
      targetPoint = h.point;
      targetNormal = h.normal;
      targetHitDistance = h.distance;
      targetCollider = h.collider;
      if (!IsSuperFlying && LayerInLayerMask(layer, WallsLayerMask) && IsClimbAngle(h.normal) && EnableClimbWalls) {
        // The point he flies to is shifted from the point struck, while the rope itself is drawn
        // to the struck point.
        targetPoint = targetPoint - targetOffset;
        KeepRopeHoldOffTheGround(h.point, h.normal);
        if (RopeNamespace::Rope* r = rope.Get()) r->ShootTarget(h.point, ropeExpandTime, ropeStraighteningTime, false);
        BeginRopeFlyStage();
        PlayRopeSound();
        return;
      }
      if (LayerInLayerMask(layer, DragLayerMask) && animState != AnimState::WallClimb && !_gliding && h.collider) {
        PlayRopeSound();
        SceneObject& struck = h.collider->Owner();
        movingTargetOffset = h.point - struck.transform.Position();
        if (RopeNamespace::Rope* r = rope.Get())
          r->ShootMovingTarget(struck, movingTargetOffset, ropeExpandTime, ropeStraighteningTime, false);
        BeginDragStage();
        return;
      }
    }
    PlayRopeSound();
    if (RopeNamespace::Rope* r = rope.Get()) r->ShootFail(ray.direction, length, ropeExpandTime, ropeStraighteningTime, false);
    if ((AnimOnGround || IsSuperFlying) && a) a->SetTrigger("RopeFail");
  }
  EndRopeAction();
}

void AnimationController::KeepRopeHoldOffTheGround(const Vec3& struck, const Vec3& normal) {
  // Struck low on a face (a level view from the pavement strikes it at head height or lower), the flight would end
  // with his feet at or below the ground at its foot: on the way he comes down on the pavement short of the wall,
  // or the finish puts him into the ground. He makes for a hold clear of the ground instead.
  const Vec3 out = Vec3(normal.x, 0, normal.z) * kHoldOut;
  // The ray starts at the struck height and ends a metre below the hold. Struck at 1.2 with the
  // hold at -0.3, it is 1.2 + 0.3 + 1 = 2.5 m long; ground at 0 then raises the hold to 1. Ground
  // further down is not hit, and the hold stays.
  const float reach = struck.y - targetPoint.y + kLowestRopeHold;
  RaycastHit below;
  if (reach > 0 && Physics::Raycast(struck + out, kVec3Down, &below, reach, advancedSettings.GroundLayerMask,
                                    TriggerQuery::Ignore))
    targetPoint.y = std::max(targetPoint.y, below.point.y + kLowestRopeHold);
}

void AnimationController::BeginRopeFlyStage() {
  if (ropeState != RopeShootState::Default) return;
  if (rbody) rbody->SetUseGravity(false);
  if (player) player->Stamina.SetAmount(-StaminaCost);
  ropeState = RopeShootState::FlyStarting;
  startTime = Now();
  if (MainAnimator) MainAnimator->SetTrigger("ShootRopeFly");
  // The flight cancels itself when AnimOnGround is set, so a start from the ground has to clear it
  // and give him a jump. RopeFlyStart zeroes this velocity when the flight proper begins.
  if (AnimOnGround) {
    AnimOnGround = false;
    velocity.y = 10;
    JumpEvent.Raise();
  }
}

void AnimationController::BeginDragStage() {
  if (ropeState != RopeShootState::Default) return;
  if (player) player->Stamina.SetAmount(-StaminaCost);
  ropeState = RopeShootState::DragStarting;
  startTime = Now();
  if (MainAnimator) MainAnimator->SetTrigger("ShootRopeDrag");
}

// Called once flyStartDelay has passed. If a wall has come up against him meanwhile, there is no
// flight and he takes hold of that wall at once.
void AnimationController::RopeFlyStart() {
  if (!_hasWall) {
    // Cleared first, so that the impulse towards the target alone sets the starting speed and no
    // drift from the jump is left.
    velocity = Vec3(0);
    if (rbody) rbody->SetVelocity(Vec3(0));
    if (CameraManager* rig = CameraManager::Instance(); rig && rig->HasMode(Modes::Type::Fly))
      rig->SetMode(Modes::Type::Fly, true);
    flyCameraEnabled = true;
    if (rbody) rbody->AddForce(TargetDirection() * ropeStartForce, ForceMode::Impulse);
    ropeState = RopeShootState::Flying;
  } else {
    // A trigger stays set until a transition uses it, so one left over could play the shot later,
    // on the wall.
    if (MainAnimator) MainAnimator->ResetTrigger("ShootRopeFly");
    animState = AnimState::WallClimb;
    if (RopeNamespace::Rope* r = rope.Get()) r->Disable();
    EndRopeAction();
  }
}

void AnimationController::RopeFlying() {
  if (rbody) {
    Vec3 to = targetPoint - rbody->Position();
    if (SqrLength(to) > 1e-10f) rbody->Owner().transform.SetRotation(LookRotation(Normalize(to), kVec3Up));
    rbody->AddForce(TargetDirection() * ropeForce, ForceMode::Force);
    velocity = rbody->Velocity();
  }
  if (WeaponController* w = Owner().Get<WeaponController>()) w->ActivateFists();
  // Tested before the arrival check: touching ground or a wall, or a jump, ends the flight without
  // moving him to the hold.
  if (AnimOnGround || _hasWall || input.jump) {
    RopeFlyCancel();
    return;
  }
  float speed = Length(velocity);
  // Arrival is judged by ten frames of travel, so a fast flight cannot overshoot: at 30 m/s and
  // 0.02 s it ends within 6 m of the hold.
  if (TargetDistance() < speed * Time::Delta() * 10) {
    RopeFlyFinish();
    return;
  }
  if (input.shootRope && Now() - cooldownStartTime > cooldownTime) {
    // A second shot may be made in flight. The Begin methods refuse any state but Default, so the
    // state is reset before the shot.
    ropeState = RopeShootState::Default;
    ShootRope();
  }
}

void AnimationController::RopeFlyFinish() {
  velocity = Vec3(0);
  if (rbody) rbody->SetVelocity(Vec3(0));
  animState = AnimState::WallClimb;
  EndRopeAction();
  if (rbody) {
    // Without a usable normal, the wall is taken to be straight in front of him.
    Vec3 n = SqrLength(targetNormal) > 1e-10f ? Normalize(targetNormal) : -Owner().transform.Forward();
    // He faces against the normal, kept level: a normal of (0, 0, -1) turns him to +z and sets him
    // 0.5 m out on the -z side. A face pointing straight up has no level part, and he keeps his
    // rotation.
    Vec3 flat(-n.x, 0, -n.z);
    Quat facing = SqrLength(flat) > 1e-10f ? LookRotation(Normalize(flat), kVec3Up) : rbody->Rotation();
    SceneObject* model = CharacterModel.Get();
    // Read before the body moves, as the model is carried along with it.
    const Vec3 seen = model ? model->transform.Position() : Vec3(0);
    rbody->Teleport(targetPoint + n * kHoldOut, facing, true);
    rbody->Owner().transform.SetPositionAndRotation(targetPoint + n * kHoldOut, facing);
    // The flight ends up to ten steps short of the hold, metres at its speed: the body is set there at once, and
    // the figure, left where it was seen, catches it up (see PlaceFeet) as the flight would have.
    if (model) model->transform.SetPosition(seen);
  }
  // He is set against the face the rope struck. The sensors looked before he was, so they would see it a step late,
  // and the figure, out of the rope's pose and not yet near a wall, would meanwhile begin a fall.
  SetHasWall(true);
  if (RopeNamespace::Rope* r = rope.Get()) r->Disable();
}

// Takes out the tilt the flight gave him and keeps his heading. His velocity is not cleared, so he
// carries on with the speed he had.
void AnimationController::RopeFlyCancel() {
  Transform& t = rbody ? rbody->Owner().transform : Owner().transform;
  Vec3 f = t.Forward();
  f.y = 0;
  if (SqrLength(f) > 1e-10f) t.SetRotation(LookRotation(Normalize(f), kVec3Up));
  EndRopeAction();
  if (RopeNamespace::Rope* r = rope.Get()) r->Disable();
}

void AnimationController::RopeFlyReshoot() {
  ropeState = RopeShootState::Default;
  ShootRope();
}

// The old velocity is dropped and a VelocityChange ignores mass, so light and heavy bodies start
// alike. The minus turns the direction to the target into a pull towards him: with a target along
// +z, a scale of 2, a lift of 1 and multipliers 1.5 and 1, the change is 1 up and 3 along -z.
void AnimationController::Push(Rigidbody& r, float directionMultiplier, float upMultiplier, const Vec3& offset) {
  r.SetVelocity(Vec3(0));
  Vec3 change = kVec3Up * dragVerticalSpeedComponent * upMultiplier -
                TargetDirection() * ForceScale(TargetDistance()) * directionMultiplier;
  r.AddForceAtPosition(change, r.Position() + offset, ForceMode::VelocityChange);
}

// The kinds are tried in order, and the first that fits takes the pull: prop, Human, status NPC,
// loose ragdoll part, then whatever has a body among its parents.
void AnimationController::Drag() {
  if (RopeNamespace::Rope* r = rope.Get()) r->Decrease();
  // Ended before the kinds are tried, so each early return below leaves the rope ready for the
  // next shot.
  EndRopeAction();
  // The struck thing may have gone during dragDelay, and then there is nothing to pull.
  Collider* col = targetCollider.Get();
  if (!col) return;
  SceneObject& o = col->Owner();
  if (PseudoDynamicObject* prop = o.Get<PseudoDynamicObject>()) {
    prop->ReplaceOnDynamic(Vec3(0), Vec3(0));
    // Asked for only after the switch to dynamic. The pull acts at the point struck, which can set
    // the prop spinning.
    if (Rigidbody* body = prop->OwnRigidbody()) {
      Vec3 change = kVec3Up * dragVerticalSpeedComponent - TargetDirection() * ForceScale(TargetDistance());
      body->AddForceAtPosition(change, targetPoint, ForceMode::VelocityChange);
    }
    return;
  }
  if (Human* human = o.Get<Human>()) {
    if (SceneObject* ragdoll = human->ReplaceOnRagdoll(true, false))
      if (Rigidbody* body = FirstBodyBelow(*ragdoll)) Push(*body, 6, 6, Vec3(0));
    return;
  }
  if (HumanoidStatusNPC* status = o.GetInParent<HumanoidStatusNPC>()) {
    if (!status->Ragdollable) return;
    if (BaseNPC* npc = status->Owner().GetInParent<BaseNPC>()) {
      // The switch has to come before CurrentController is read. The cast then lets the player be
      // added as a target only if the smart controller is really in place.
      npc->ChangeController(NPCControllerType::Smart);
      if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController())) {
        if (player) smart->AddPersonalTarget(player.Get());
        smart->InitBackToDummyLogic();
      }
    }
    status->ReplaceOnRagdoll(true);
    if (SceneObject* hips = status->GetRagdollHips())
      if (Rigidbody* body = hips->Get<Rigidbody>()) Push(*body, 6, 6, Vec3(0));
    return;
  }
  if (Rigidbody* part = o.Get<Rigidbody>(); part && o.layer == smallDynamicLayer) {
    SceneObject* found = &o;
    for (int i = 0; i < kHipsSearchDepth && found->Parent() && found->name != "hips"; ++i) found = found->Parent();
    Vec3 offset = found->transform.Position() - o.transform.Position();
    // If the climb ended on an object with no body, the struck part is pushed instead.
    if (Rigidbody* hipsBody = found->Get<Rigidbody>()) {
      if (RagdollWakeUper* wake = found->GetInChildren<RagdollWakeUper>();
          wake && wake->CurrentState != RagdollState::Ragdolled)
        wake->SetRagdollWakeUpStatus(false);
      Push(*hipsBody, 6, 6, offset);
    } else {
      Push(*part, 6, 6, offset);
    }
    return;
  }
  if (Rigidbody* parentBody = o.GetInParent<Rigidbody>()) {
    if (DrivableCar* car = parentBody->Owner().Get<DrivableCar>()) {
      // Brakes left on would hold the wheels against the pull.
      for (Ref<WheelCollider>& w : car->wheels)
        if (WheelCollider* wheel = w.Get()) wheel->brakeTorque = 0;
    } else if (auto* bike = parentBody->Owner().Get<DrivableMotorcycle>()) {
      // A rider is pulled off his bike, which is free to fall over.
      if (DummyDriver* rider = bike->DummyDriver.Get(); rider && rider->HaveDriver()) {
        parentBody->SetLocks(kLockNone);
        rider->DropRagdoll(player.Get(), bike->GetTransform().Up(), false, false, 0);
      }
    }
    // Vehicles and other bodies get a much weaker pull than people: 1.5 and 1 against 6 and 6.
    Push(*parentBody, 1.5f, 1, movingTargetOffset);
  }
}

}  // namespace bay
