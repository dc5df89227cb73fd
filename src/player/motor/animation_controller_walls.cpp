// Wall climbing: clinging to a steep wall from the air, climbing it by animation, over the top edge and off it.

#include <cmath>

#include "camera_input/rig/camera_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/motor/animation_controller.h"
#include "player/motor/tweener.h"
#include "player/rope/rope.h"
#include "player/sensors/climbing_sensors.h"

namespace bay {

namespace {
constexpr float kOverhangProbe = 0.15f;     ///< How close over the head or under the feet an overhang stops the climb (m).
constexpr float kOverhangClearance = 0.1f;  ///< Room kept between the body and the overhang on the way round (m).
constexpr float kLipStep = 0.2f;            ///< Spacing of the probes that look for the overhang's lip (m).
constexpr float kProbeShrink = 0.95f;       ///< The probes' capsule is this much slimmer, so the wall it hugs is clear.

CameraMode* CurrentCameraMode() {
  CameraManager* rig = CameraManager::Instance();
  return rig ? rig->GetCurrentCameraMode() : nullptr;
}

void SelectCameraSet(const char* name) {
  if (CameraMode* mode = CurrentCameraMode()) mode->SetCameraConfigMode(name);
}

void ActivateFists(SceneObject& owner) {
  if (WeaponController* w = owner.Get<WeaponController>()) w->ActivateFists();
}
}  // namespace

bool AnimationController::IsClimbAngle(const Vec3& normal) const {
  return std::fabs(Dot(kVec3Up, normal)) < climbDotParameter;
}

void AnimationController::SetHasWall(bool on) {
  if (on == _hasWall) return;
  _hasWall = on;
  SelectCameraSet(on ? "WallClimb" : "Default");
  // He may take to a wall that the view looks out from, turned to it by the stick or flung at it off another: the
  // view would then show the street, and him not at all, until the player turned it himself.
  if (CameraMode* mode = CurrentCameraMode(); on && mode) mode->SwingBehindWhenFree();
}

void AnimationController::LeadAwayFromTheWallJustLeft() {
  // For the second after a jump off a wall its sensors are blind. A stick still held towards the wall would turn
  // him back to face it and steer him onto it, to cling again lower down as soon as they wake; meanwhile it leads
  // him along the wall and away from it only.
  ClimbingSensors* sensors = climbingSensors.Get();
  if (!sensors || !sensors->disabled || AnimOnGround || IsSuperFlying) return;
  Vec3 out(WallNormal.x, 0, WallNormal.z);
  if (SqrLength(out) < 1e-6f) return;
  out = Normalize(out);
  if (float into = Dot(input.camMove, out); into < 0) input.camMove = input.camMove - out * into;
}

void AnimationController::WallClimbCheck() {
  // Climbing starts from the air: a swimmer at a wall is held by the water, as a walker is by the ground.
  if (AnimOnGround || Swimming())
    SetHasWall(false);
  else
    CheckClimbSensors();
  // On the way round an overhang the body is off the wall for a moment: the climb holds until it is back.
  if (animState != AnimState::WallClimb || roundingOverhang) return;
  if (input.jump && SqrLength(WallNormal) > 0) {
    JumpOffTheWall();
    return;
  }
  if (animState == AnimState::WallClimb && (AnimOnGround || !_hasWall)) animState = AnimState::Move;
  ClimbRoundOverhang();
}

void AnimationController::CheckClimbSensors() {
  bool shouldClimbToTop = false;
  if (ClimbingSensors* sensors = climbingSensors.Get()) {
    bool wall = false;
    sensors->CheckWall(wall, shouldClimbToTop);
    // Out round an overhang's lip the rays miss the wall for a moment; the view and the figure stay on the climb.
    SetHasWall(wall || roundingOverhang);
  }
  if (input.jump && _hasWall && rbody && rbody->Velocity().y > 0) {
    ActivateFists(Owner());
    return;
  }
  if (shouldClimbToTop && animState == AnimState::WallClimb && !tweening && rbody && climbingSensors &&
      climbingSensors->TopPoint) {
    tweening = true;
    Transform& bodyTransform = rbody->Owner().transform;
    // The top ray's origin, a little further in: the body ends standing on the ledge.
    Vec3 local = bodyTransform.InverseTransformPoint(climbingSensors->TopPoint->transform.Position());
    Vec3 target = bodyTransform.TransformPoint(local + kVec3Forward * (1 / 1.5f));
    if (MainAnimator) MainAnimator->SetTrigger("ClimbOver");
    Tweener::Instance().MoveTo(bodyTransform, target, climbOverTime, [this] { tweening = false; });
  }
  if (_hasWall && !AnimOnGround && !tweening && !input.jump && ropeState != RopeShootState::FlyStarting) {
    animState = AnimState::WallClimb;
    ropeState = RopeShootState::Default;
    if (rbody) rbody->SetUseGravity(false);
    strafeAmount = input.inputMove.x;
    forwardAmount = input.inputMove.y;
    if (RopeNamespace::Rope* r = rope.Get(); r && r->RopeEnabled()) r->Disable();
  }
}

// An overhang over the climber's head (a shop's awning, a canopy) is no wall to cling to, and the climb would stop
// under it for good; so would one under his feet on the way down, which holds him up without being ground. He
// reaches out round its lip instead and comes back to the wall just past it, still climbing; one too deep, too thick
// or with no room round it stops him as before.
void AnimationController::ClimbRoundOverhang() {
  CapsuleCollider* body = Capsule();
  if (animState != AnimState::WallClimb || tweening || !rbody || !body || input.inputMove.y == 0) return;
  const bool upward = input.inputMove.y > 0;
  const Vec3 way = upward ? kVec3Up : kVec3Down;
  Transform& t = rbody->Owner().transform;
  const int layer = rbody->Owner().layer;
  const int32_t mask = Physics::CollisionMaskOf(layer) & ~LayerMask::Of(layer);
  // Ground under his feet is no overhang: the climb ends on it and he stands there.
  const int32_t overhangs = upward ? mask : mask & ~advancedSettings.GroundLayerMask;
  const float r = body->Radius() * kProbeShrink;
  const Vec3 feet = t.Position();
  const float head = body->Center().y + body->Height() * 0.5f;
  const Vec3 low = feet + kVec3Up * (body->Center().y - body->Height() * 0.5f + body->Radius());
  const Vec3 high = feet + kVec3Up * (head - body->Radius());
  RaycastHit near;
  if (!Physics::CapsuleCast(low, high, r, way, &near, kOverhangProbe, overhangs, TriggerQuery::Ignore) ||
      IsClimbAngle(near.normal) || Dot(near.normal, way) >= 0)
    return;
  Vec3 out = SqrLength(WallNormal) > 0 ? WallNormal : -t.Forward();
  out.y = 0;
  if (SqrLength(out) < 1e-6f) return;
  out = Normalize(out);
  // Its far face, straight along the way: the ray starts beyond the thickest overhang that counts, so it meets it.
  RaycastHit far;
  const Vec3 beyond = near.point + way * (overhangDepth + kOverhangClearance);
  if (!Physics::Raycast(beyond, -way, &far, overhangDepth + kOverhangClearance, overhangs, TriggerQuery::Ignore) ||
      far.distance <= 0 || Dot(far.point - near.point, way) <= 0)
    return;
  // The trailing end of the body (his feet going up, his head going down) passes the far face.
  const float travel = upward ? far.point.y + kOverhangClearance - feet.y
                              : feet.y + head - (far.point.y - kOverhangClearance);
  if (travel <= 0) return;
  const Vec3 pass = way * travel;
  // The lip: the first step out from which the body gets past the overhang unhindered.
  RaycastHit ahead;
  const float room =
      Physics::CapsuleCast(low, high, r, out, &ahead, overhangReach + body->Radius(), mask, TriggerQuery::Ignore)
          ? ahead.distance
          : overhangReach + body->Radius();
  float reach = 0;
  for (float d = kLipStep; d <= room && reach <= 0; d += kLipStep)
    if (!Physics::CapsuleCast(low + out * d, high + out * d, r, way, nullptr, travel, mask, TriggerQuery::Ignore))
      reach = d;
  if (reach <= 0) return;
  if (Physics::CheckCapsule(low + pass, high + pass, r, mask, TriggerQuery::Ignore)) return;
  // Out, past the lip and back in: each leg takes its share of the time by its length.
  const float share = overhangMoveTime / (2 * reach + travel);
  const Vec3 outside = feet + out * reach, pastLip = outside + pass, back = feet + pass;
  tweening = roundingOverhang = true;
  Ref<AnimationController> self(this);
  Ref<SceneObject> moved(&rbody->Owner());
  // Each leg starts when the last ends; the climb goes on once the body is back at the wall.
  auto done = [self] {
    if (self) self->tweening = self->roundingOverhang = false;
  };
  auto inward = [self, moved, back, time = reach * share, done] {
    if (!self || !moved) return done();
    Tweener::Instance().MoveTo(moved->transform, back, time, done);
  };
  auto past = [self, moved, pastLip, upward, time = travel * share, inward, done] {
    if (!self || !moved) return done();
    // Going up he heaves himself over the lip; going down he lowers himself past it in the climb's own pose.
    if (Animator* a = self->MainAnimator.Get(); a && upward) a->SetTrigger("ClimbOver");
    Tweener::Instance().MoveTo(moved->transform, pastLip, time, inward);
  };
  Tweener::Instance().MoveTo(t, outside, reach * share, past);
}

void AnimationController::FaceWall(const Collision& collision) {
  if (animState != AnimState::WallClimb) return;
  WallNormal = Vec3(0);
  reverseTurn = false;
  for (const ContactPoint& c : collision.contacts) {
    if (!reverseTurn && SqrLength(WallNormal) > 0 && Dot(WallNormal, c.normal) < 0.8f) reverseTurn = true;
    if (IsClimbAngle(c.normal)) WallNormal += c.normal;
  }
  if (SqrLength(WallNormal) <= 0 || !_hasWall || !rbody) return;
  WallNormal = Length(WallNormal) > 1e-5f ? Normalize(WallNormal) : Vec3(0);
  if (SqrLength(WallNormal) <= 0) return;
  Transform& t = rbody->Owner().transform;
  t.SetRotation(LookRotation(-WallNormal, kVec3Up));
}

void AnimationController::JumpOffTheWall() {
  animState = defAnimState;
  if (ClimbingSensors* sensors = climbingSensors.Get()) sensors->DisableSensorsForJumpOffTheWall();
  if (rbody) {
    // He turns his back on the wall as he leaves it. Still facing it, the air's forward nudge and the stick's
    // steering at rest would draw him back within the second the sensors are blind, and he would cling again.
    Vec3 away(WallNormal.x, 0, WallNormal.z);
    if (SqrLength(away) > 1e-6f) {
      const Quat facing = LookRotation(Normalize(away), kVec3Up);
      rbody->Owner().transform.SetRotation(facing);
      rbody->MoveRotation(facing);
    }
    rbody->SetUseGravity(true);
    rbody->AddForce(WallNormal * JumpOffTheWallForce, ForceMode::Impulse);
  }
}

}  // namespace bay
