#include <string_view>
#include <vector>

#include "combat/weapons/weapon_controller.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/clip_data.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {

/// A get-in that the animator never played (the hero was in the air or swimming when he boarded, or was put in at
/// once) must not play after the get-out: its `StartTweak` would pose the hero on foot into the seat he left.
void DropPendingGetIn(Animator& a) {
  a.ResetTrigger("GetIn");
  a.ResetTrigger("GetIn1");
}

/// The length of the clip that a base-layer state plays, or 0 when the controller has no such single-clip state.
float StateClipLength(const Animator& a, std::string_view state) {
  const auto& controller = a.Controller();
  if (!controller || controller->layers.size() <= static_cast<size_t>(AnimationController::BaseLayer)) return 0;
  for (const AnimatorState& s : controller->layers[AnimationController::BaseLayer].states)
    if (s.name == state && s.clip && !s.tree) return s.clip->length;
  return 0;
}

}  // namespace

void AnimationController::GetInOutVehicle(VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft,
                                          bool jump, bool jumpInAir) {
  Animator* a = MainAnimator.Get();
  if (!a) return;
  a->SetInt("VehicleType", static_cast<int>(vehicleType));
  a->SetBool("CharacterLeftFromVehicle", isLeft);
  a->SetBool("JumpOut", jump);
  if (isGettingIn) {
    a->SetTrigger("GetIn");
    a->SetTrigger("GetIn1");
    a->SetBool("ForceGet", force);
  } else if (jump) {
    DropPendingGetIn(*a);
    a->SetTrigger("GetOut1");
    a->SetTrigger("GetOut");
    if (jumpInAir) a->SetBool("OnGround", false);
  } else {
    DropPendingGetIn(*a);
    a->SetTrigger("GetOut");
    a->SetTrigger("GetOut1");
    a->SetBool("ForceGet", force);
  }
  // The exit ends a share of the way through the get-out clip itself. The clip that plays as the exit starts is the
  // seat's (the drive loop, or the idle of a body posed on the seat by hand), whose length says nothing of how long
  // stepping out takes, and would hold the hero in place longer in one vehicle than in another.
  float delay = Time::Delta();
  if (float getOut = StateClipLength(*a, GetOutState); getOut > 0) {
    delay = ExitTimeMultipler * getOut;
  } else {
    std::vector<AnimatorClipInfo> clips = a->GetCurrentClipInfo(BaseLayer);
    if (!clips.empty() && clips.front().clip) delay = ExitTimeMultipler * clips.front().clip->length;
  }
  if (!isGettingIn && a->Owner().ActiveInHierarchy()) {
    isGetinOutState = true;
    ExitAnimEndDelay(delay);
    if (!jump) StepDownOntoGround(delay);
  }
}

void AnimationController::SetGetInTrigger(const DrivableVehicle& vehicle) {
  Animator* a = MainAnimator.Get();
  if (!a) return;
  a->SetTrigger("GetIn1");
  a->SetTrigger("GetIn");
  a->SetInt("VehicleType", static_cast<int>(vehicle.GetVehicleType()));
}

void AnimationController::ResetTriggersForAnimal() {
  Animator* a = MainAnimator.Get();
  if (!a) return;
  a->ResetTrigger("GetOut");
  a->ResetTrigger("GetOut1");
  a->SetTrigger("GetIn");
  a->SetTrigger("GetIn1");
  a->SetBool("ForceGet", false);
}

void AnimationController::ExitAnimStart() {
  if (isGetinOutState) return;
  if (Player* p = Owner().Get<Player>()) p->SetEnabled(false);
  isGetinOutState = true;
}

void AnimationController::ExitAnimEnd() {
  if (!isGetinOutState || !player) return;
  Player& p = *player;
  p.SetEnabled(true);
  if (Collider* c = p.Owner().Get<Collider>()) c->SetEnabled(true);
  if (WeaponController* weapons = p.Owner().GetInChildren<WeaponController>(true)) weapons->ShowWeapon();
  // Ended on the clip's own time in the middle of a jump out of a car, the exit makes him solid to the world's blows
  // again but leaves him riding clear with the car: the jump lets go of him when it ends. Dropped off here, he stood
  // still in the road until then.
  if (!p.IsTransformer && !p.JumpOutHoldsBody()) {
    StopRoutine(stepDown);
    p.Owner().SetParent(nullptr, true);
    SettleOnGroundBelow();
  }
  p.ResetRotation();
  isGetinOutState = false;
}

std::optional<Vec3> AnimationController::ExitGroundBelow() const {
  if (!rbody || rbody->IsKinematic()) return std::nullopt;
  const Vec3 feet = Owner().transform.Position();
  RaycastHit hit;
  if (!Physics::Raycast(feet + kVec3Up * kMaxStepHeight, kVec3Down, &hit, kMaxStepHeight + kExitSettleDrop,
                        advancedSettings.GroundLayerMask, TriggerQuery::Ignore))
    return std::nullopt;
  if (hit.normal.y < 0.7f || hit.point.y >= feet.y) return std::nullopt;
  return Vec3(feet.x, hit.point.y, feet.z);
}

void AnimationController::StepDownOntoGround(float time) {
  // The spot he gets out at stands level with the vehicle's middle, for a car its wheels' hubs, a wheel's height
  // over the road. He steps down from there while the clip stands him up, rather than hang over the road until it
  // ends and drop in one frame.
  StopRoutine(stepDown);
  if (const std::optional<Vec3> ground = ExitGroundBelow())
    stepDown = StartRoutine(StepDown(Owner().transform.Position().y - ground->y, time));
}

Routine AnimationController::StepDown(float drop, float time) {
  // Lowered by the share of the time gone, from wherever he is: a move by anything else (a teleport) ends it,
  // beyond the drift of the body he rides with.
  constexpr float kMovedAway = 0.1f;  // m
  Transform& t = Owner().transform;
  float lowered = 0, elapsed = 0;
  Vec3 held = t.LocalPosition();
  while (lowered < drop) {
    co_await NextFrame();
    if (Distance(t.LocalPosition(), held) > kMovedAway) co_return;
    elapsed += Time::Delta();
    const float to = time > 0 ? drop * std::min(elapsed / time, 1.0f) : drop;
    t.SetPosition(t.Position() - kVec3Up * (to - lowered));
    lowered = to;
    held = t.LocalPosition();
  }
}

void AnimationController::SettleOnGroundBelow() {
  // Whatever of the step down is left when the get-out ends: left there he would drop the rest of the way, the
  // ground check would lose the road for those steps and the fall would play, arms flung out; a dialog that stops
  // the game just then would hold him so through all its lines.
  const std::optional<Vec3> ground = ExitGroundBelow();
  if (!ground) return;
  rbody->Teleport(*ground, rbody->Rotation(), false);
  Owner().transform.SetPosition(*ground);
}

void AnimationController::ExitAnimEndDelay(float delay) {
  Invoke("ExitAnimEnd", delay, [this] { ExitAnimEnd(); });
}

}  // namespace bay
