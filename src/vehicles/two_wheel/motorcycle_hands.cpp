/*
 * Turns the handlebar's roll into a signed fraction and uses it each frame to pose the bound arm
 * bones, spine and chest. The sign picks which stored turn pose an arm bone heads for, and the
 * size says how far it goes from the middle pose. The same stored poses are written by capturing
 * the bones' current local angles and can be put back on the rider whole, together with the
 * matching bar angle. Bones have to be bound before a pose is captured, since unbound ones are
 * skipped.
 */
#include "vehicles/two_wheel/motorcycle_hands.h"

#include <cmath>

#include "platform/core/scene_object.h"

namespace bay {

// The converted rotation is kept until `Store` clears the flag, so new angles must go in through
// `Store`; writing `rotation` directly after the first call would leave the old result in use.
const Quat& BoneState::QRotation() {
  if (!rotInit) {
    _QRotation = QuatFromEuler(rotation);
    rotInit = true;
  }
  return _QRotation;
}

namespace {

constexpr BoneHandler MotorcicleHandsPositionController::Arm::*kBones[] = {
    &MotorcicleHandsPositionController::Arm::Upperarm, &MotorcicleHandsPositionController::Arm::Forearm};

Quat Blend(const Quat& from, const Quat& to, float t) {
  // The shorter way round, as a normalised linear blend.
  Quat target = glm::dot(from, to) < 0 ? -to : to;
  // A weighted sum of two unit quaternions is shorter than one: halfway between rotations 90
  // degrees apart its length is about 0.92, so it is scaled back to a pure rotation.
  return glm::normalize(from * (1 - t) + target * t);
}

}  // namespace

float MotorcicleHandsPositionController::Turn() const {
  const SceneObject* bar = SteeringWheel.Get();
  if (!bar || MaxSteeringAngle == 0) return 0;
  // The roll reads 0..360; a bar turned a little left reads just under 360 and must count as a small left turn.
  const float z = std::remainder(bar->transform.LocalEulerAngles().z - ZeroSteeringAngle, 360.0f);
  // With a zero angle of 0 and a maximum of 30, a roll of 345 becomes -15 and gives -0.5, while a
  // roll of 50 is held at 1.
  return Clamp(z / MaxSteeringAngle, -1.0f, 1.0f);
}

void MotorcicleHandsPositionController::OnFrame() {
  if (!SteeringWheel) return;
  const float t = Turn();
  const float amount = std::fabs(t);
  for (Arm* arm : {&LeftArm, &RightArm})
    for (auto bone : kBones) {
      BoneHandler& handler = arm->*bone;
      SceneObject* b = handler.bone.Get();
      if (!b) continue;
      // A straight bar picks the right pose, but with an amount of 0 the blend stays at the middle
      // one.
      handler.curState = t < 0 ? handler.TurnLeftState : handler.TurnRightState;
      b->transform.SetLocalRotation(Blend(handler.MiddleState.QRotation(), handler.curState.QRotation(), amount));
    }
  // An upright pose of exactly zero counts as not set, and the bone is left alone. The lean uses
  // the unsigned amount, so it is the same for both sides.
  if (spine.zeroSpinePosition != Vec3(0))
    if (SceneObject* s = spine.spineTransform.Get())
      s->transform.SetLocalRotation(
          Blend(QuatFromEuler(spine.zeroSpinePosition), QuatFromEuler(spine.maxSpinePosition), amount));
  if (spine.zeroChestPosition != Vec3(0))
    if (SceneObject* c = spine.chestTransform.Get())
      c->transform.SetLocalRotation(
          Blend(QuatFromEuler(spine.zeroChestPosition), QuatFromEuler(spine.maxChestPosition), amount));
}

void MotorcicleHandsPositionController::SetArms(SceneObject* lUpperArm, SceneObject* lForeArm, SceneObject* rUpperArm,
                                                 SceneObject* rForeArm) {
  LeftArm.Upperarm.bone = lUpperArm;
  LeftArm.Forearm.bone = lForeArm;
  RightArm.Upperarm.bone = rUpperArm;
  RightArm.Forearm.bone = rForeArm;
}

BoneState& MotorcicleHandsPositionController::StateIn(BoneHandler& handler, Pose pose) {
  return pose == Pose::Left     ? handler.TurnLeftState
         : pose == Pose::Middle ? handler.MiddleState
                                : handler.TurnRightState;
}

void MotorcicleHandsPositionController::StorePose(Pose pose) {
  for (Arm* arm : {&LeftArm, &RightArm})
    for (auto bone : kBones) {
      BoneHandler& handler = arm->*bone;
      if (!handler.bone) continue;
      StateIn(handler, pose).Store(handler.bone->transform.LocalEulerAngles());
    }
  // Left and right share one leaning pose, so whichever is stored last is kept.
  const bool middle = pose == Pose::Middle;
  if (SceneObject* s = spine.spineTransform.Get())
    (middle ? spine.zeroSpinePosition : spine.maxSpinePosition) = s->transform.LocalEulerAngles();
  if (SceneObject* c = spine.chestTransform.Get())
    (middle ? spine.zeroChestPosition : spine.maxChestPosition) = c->transform.LocalEulerAngles();
}

void MotorcicleHandsPositionController::ApplyPose(Pose pose) {
  for (Arm* arm : {&LeftArm, &RightArm})
    for (auto bone : kBones) {
      BoneHandler& handler = arm->*bone;
      if (!handler.bone) continue;
      handler.bone->transform.SetLocalRotation(StateIn(handler, pose).QRotation());
    }
  if (SceneObject* bar = SteeringWheel.Get()) {
    // The bar moves with the bones, so `Turn` then reads -1, 0 or 1 and the next `OnFrame` blends
    // to this same arm pose.
    const float turn = pose == Pose::Left ? -MaxSteeringAngle : pose == Pose::Right ? MaxSteeringAngle : 0;
    bar->transform.SetLocalEulerAngles(Vec3(0, 0, ZeroSteeringAngle + turn));
  }
  const bool middle = pose == Pose::Middle;
  if (SceneObject* s = spine.spineTransform.Get())
    s->transform.SetLocalEulerAngles(middle ? spine.zeroSpinePosition : spine.maxSpinePosition);
  if (SceneObject* c = spine.chestTransform.Get())
    c->transform.SetLocalEulerAngles(middle ? spine.zeroChestPosition : spine.maxChestPosition);
}

void MotorcicleHandsPositionController::SetMiddlePosition() { StorePose(Pose::Middle); }
void MotorcicleHandsPositionController::SetRightPosition() { StorePose(Pose::Right); }
void MotorcicleHandsPositionController::SetLeftPosition() { StorePose(Pose::Left); }
void MotorcicleHandsPositionController::SetCharacterMiddlePosition() { ApplyPose(Pose::Middle); }
void MotorcicleHandsPositionController::SetCharacterRightPosition() { ApplyPose(Pose::Right); }
void MotorcicleHandsPositionController::SetCharacterLeftPosition() { ApplyPose(Pose::Left); }

}  // namespace bay
