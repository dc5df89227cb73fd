/*
 * Each frame step compares the NPC's position with `MovePoint`, turns the body that way and
 * switches the walk animation on or off; nothing here shifts the body itself. `Init` hooks the hit
 * event of the NPC's status and `DeInit` unhooks it, so a hit in between reaches
 * `BecomeSmartOnHit`, which swaps this controller for the smart one.
 */
#include "population/pedestrians/simple_humanoid_controller.h"

#include <limits>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "population/npc/base_npc.h"
#include "population/npc/dummy_npc_sensor.h"
#include "runtime/hub/game_manager.h"

namespace bay {

void SimpleHumanoidController::Init(BaseNPC& controlledNPC) {
  BaseControllerNPC::Init(controlledNPC);
  // Its own position as the target leaves it standing until someone sets another point.
  MovePoint = controlledNPC.Owner().transform.Position();
  if (BaseStatusNPC* status = controlledNPC.StatusNpc.Get())
    status->OnHitEvent.Add(this, &SimpleHumanoidController::BecomeSmartOnHit);
}

void SimpleHumanoidController::DeInit() {
  // The handler comes off before the base class's release, while the controlled NPC can still be
  // looked up.
  if (BaseNPC* npc = CurrentControlledNpc.Get())
    if (BaseStatusNPC* status = npc->StatusNpc.Get())
      status->OnHitEvent.Remove(this, &SimpleHumanoidController::BecomeSmartOnHit);
  isMoving = false;
  BaseControllerNPC::DeInit();
}

void SimpleHumanoidController::FrameStep() {
  if (!IsInited()) return;
  BaseNPC* npc = CurrentControlledNpc.Get();
  if (!npc) return;
  const Vec3 at = npc->Owner().transform.Position();
  const bool clear = !ObstacleSensor || ObstacleSensor->CanMove();
  isMoving = Distance(at, MovePoint) > StoppingDistance && clear;
  // It turns even while blocked or arrived, so it faces its point before it walks.
  RotateTowards(MovePoint, Time::Delta());
  if (isMoving)
    MoveToPoint(MovePoint);
  else
    StayOnPosition();
}

void SimpleHumanoidController::RotateTowards(const Vec3& point, float deltaTime) {
  BaseNPC* npc = CurrentControlledNpc.Get();
  if (!npc) return;
  Transform& body = npc->Owner().transform;
  const Vec3 at = body.Position();
  const Vec3 d = Normalize(Vec3(point.x, at.y, point.z) - at);
  if (Length(d) == 0) return;
  // Runs from 0 when facing the point to 1 when facing away, and divides the step: at 90° off, e
  // is 0.5, so 0.02 s at speed 1 turns 4% of the way, about 3.6°; at 60° off, e is 0.25 and it
  // turns 8%.
  const float e = 0.5f - 0.5f * Dot(d, body.Forward());
  if (e <= std::numeric_limits<float>::denorm_min()) return;
  const float t = std::min(RotateSpeed * deltaTime / e, 1.0f);
  body.SetRotation(Slerp(body.Rotation(), LookRotation(d), t));
}

// The point goes unused, as the heading comes from `RotateTowards`.
void SimpleHumanoidController::MoveToPoint(const Vec3&) {
  if (BaseNPC* npc = CurrentControlledNpc.Get())
    if (Animator* animator = npc->NPCAnimator.Get()) animator->SetBool(kWalkParameter, true);
}

void SimpleHumanoidController::StayOnPosition() {
  if (BaseNPC* npc = CurrentControlledNpc.Get())
    if (Animator* animator = npc->NPCAnimator.Get()) animator->SetBool(kWalkParameter, false);
}

void SimpleHumanoidController::BecomeSmartOnHit(HitEntity* disturber) {
  BaseNPC* npc = CurrentControlledNpc.Get();
  if (!npc) return;
  // The switch releases this walker (and its hit callback) before the combat brain starts.
  auto* smart = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(NPCControllerType::Smart));
  if (!smart) return;
  smart->InitBackToDummyLogic();
  if (DebugLog_SimpleHumanoidController && GameManager::ShowDebugs)
    Log::Info("{} becomes smart, attacked by {}", npc->Owner().name, disturber ? disturber->Owner().name : "nobody");
  smart->AddPersonalTarget(disturber);
}

}  // namespace bay
