// Wall climbing: clinging to a steep wall from the air, climbing it by animation, over the top edge and off it.

#include <cmath>

#include "camera_input/rig/camera_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "player/motor/animation_controller.h"
#include "player/motor/tweener.h"
#include "player/rope/rope.h"
#include "player/sensors/climbing_sensors.h"

namespace bay {

namespace {
void SelectCameraSet(const char* name) {
  CameraManager* rig = CameraManager::Instance();
  if (!rig) return;
  if (CameraMode* mode = rig->GetCurrentCameraMode()) mode->SetCameraConfigMode(name);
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
}

void AnimationController::WallClimbCheck() {
  // Climbing starts from the air: a swimmer at a wall is held by the water, as a walker is by the ground.
  if (AnimOnGround || Swimming())
    SetHasWall(false);
  else
    CheckClimbSensors();
  if (animState != AnimState::WallClimb) return;
  if (input.jump && SqrLength(WallNormal) > 0) {
    JumpOffTheWall();
    return;
  }
  if (animState == AnimState::WallClimb && (AnimOnGround || !_hasWall)) animState = AnimState::Move;
}

void AnimationController::CheckClimbSensors() {
  bool shouldClimbToTop = false;
  if (ClimbingSensors* sensors = climbingSensors.Get()) {
    bool wall = false;
    sensors->CheckWall(wall, shouldClimbToTop);
    SetHasWall(wall);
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
    rbody->SetUseGravity(true);
    rbody->AddForce(WallNormal * JumpOffTheWallForce, ForceMode::Impulse);
  }
}

}  // namespace bay
