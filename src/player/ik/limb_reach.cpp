/*
 * Bends arms towards targets in three independent ways. The grip points copy a weapon's grip
 * position onto the body's targets, and the handlers pass those to the animator in its IK pass.
 * The scene's solver poses each limb from its recorded start pose and works only when a target has
 * moved. The upper-arm joint instead starts from the current pose every late frame and blends its
 * result in by Transition. The last two both find the shoulder angle from a triangle of the two
 * bone lengths and the distance to the target.
 */
#include "player/ik/limb_reach.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "player/motor/animation_controller.h"

namespace bay {

void ShootinIKHandler::OnStart() {
  anim = GetInChildren<Animator>();
  if (!anim) anim = GetInParent<Animator>();
  animationController = GetInParent<AnimationController>();
  if (!animationController) animationController = GetInChildren<AnimationController>();
}

namespace {

/// Puts the left hand on the grip, its elbow towards the hint; with no grip to hold, lets go.
void HoldLeftGrip(Animator& a, bool hold, const SceneObject* target, const SceneObject* hint, float handWeight,
                  float elbowWeight) {
  if (!hold || !target || !hint) {
    // The animator keeps goals between passes: let go of the grip, or the hand would stay on a holstered gun.
    a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 0);
    a.SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 0);
    return;
  }
  a.SetIKPositionWeight(AvatarIKGoal::LeftHand, handWeight);
  a.SetIKPosition(AvatarIKGoal::LeftHand, target->transform.Position());
  a.SetIKRotation(AvatarIKGoal::LeftHand, target->transform.Rotation());
  a.SetIKHintPositionWeight(AvatarIKHint::LeftElbow, elbowWeight);
  a.SetIKHintPosition(AvatarIKHint::LeftElbow, hint->transform.Position());
}

}  // namespace

void ShootinIKHandler::OnAnimatorIK(int) {
  Animator* a = anim.Get();
  if (!a) return;
  AnimationController* motor = animationController.Get();
  // The hand holds on only while the body is aiming; at other times the helper zeroes both
  // weights.
  HoldLeftGrip(*a, motor && DoIKAnimation && motor->isAiming, leftIKHandTarget.Get(), leftIKHandHint.Get(),
               ikWeightHand, ikWeightElbow);
}

void PreviewIKHandler::OnStart() {
  anim = GetInChildren<Animator>();
  if (!anim) anim = GetInParent<Animator>();
}

void PreviewIKHandler::OnAnimatorIK(int) {
  // The figure only ever shows a gun off, so it holds the grip whenever one is in its hand.
  if (Animator* a = anim.Get())
    HoldLeftGrip(*a, DoIKAnimation, leftIKHandTarget.Get(), leftIKHandHint.Get(), ikWeightHand, ikWeightElbow);
}

namespace IKanimations {

template <class Handler>
void GripPoint<Handler>::OnEnable() {
  // The handler of the body holding this gun: a copy shown in the shop or carried by someone else must not
  // take over the player's hand.
  if (!IKHandler) IKHandler = GetInParent<Handler>();
  Handler* h = IKHandler.Get();
  if (!h) return;
  h->DoIKAnimation = true;
  // These are the body's own objects, borrowed here so that OnFrame can move them and the
  // handler's IK pass can read them.
  LeftHandTargetOnPlayer = h->leftIKHandTarget;
  LeftHandHintOnPlayer = h->leftIKHandHint;
}

template <class Handler>
void GripPoint<Handler>::OnDisable() {
  // The handler's next IK pass sees this flag and releases the hand.
  if (Handler* h = IKHandler.Get()) h->DoIKAnimation = false;
}

template <class Handler>
void GripPoint<Handler>::OnFrame() {
  // Only the position is copied; the target keeps its own rotation.
  if (SceneObject* t = LeftHandTargetOnPlayer.Get()) t->transform.SetPosition(GetTransform().Position());
  SceneObject* onWeapon = LeftHandHintOnWeapon.Get();
  SceneObject* onPlayer = LeftHandHintOnPlayer.Get();
  if (onWeapon && onPlayer) onPlayer->transform.SetPosition(onWeapon->transform.Position());
}

// The member templates are defined in this source file, so each handler type used elsewhere needs
// its own instantiation here.
template class GripPoint<ShootinIKHandler>;
template class GripPoint<PreviewIKHandler>;

}  // namespace IKanimations

// ---- The scene's arm solver ----

void MyCustomIK::Limb::Initialialization(SceneObject& owner) {
  // World rotations of the rest pose are kept because CalculateIK puts the bones back into it
  // before each solve.
  if (upperArm) upperArmStartRotation = upperArm->transform.Rotation();
  if (forearm) forearmStartRotation = forearm->transform.Rotation();
  if (hand) handStartRotation = hand->transform.Rotation();
  if (elbowTarget && upperArm)
    elbowTargetRelativeStartPosition = elbowTarget->transform.Position() - upperArm->transform.Position();
  // The helpers form a chain from parent to upper arm to forearm to hand, so turning one carries
  // those below it.
  parentForAxis = &SceneObject::Create("IK_" + LimbName, &owner);
  upperArmAxisCorrection = &SceneObject::Create("upperArmAxisCorrection_" + LimbName, parentForAxis.Get());
  forearmAxisCorrection = &SceneObject::Create("forearmAxisCorrection_" + LimbName, upperArmAxisCorrection.Get());
  handAxisCorrection = &SceneObject::Create("handAxisCorrection_" + LimbName, forearmAxisCorrection.Get());
  LastFrameTargetPosition = Vec3(0);
  LastFrameElbowTargetPosition = Vec3(0);
}

bool MyCustomIK::Limb::NeedToRecalculate() const {
  auto moved = [](const SceneObject* o, const Vec3& p, const Quat& q) {
    if (!o) return false;
    Vec3 d = o->transform.Position() - p;
    // The position threshold is squared, so it stands for 0.00001 units. The absolute value is
    // needed because q and -q are the same rotation; the limit of 0.999999 amounts to a turn of
    // about 0.16 degrees.
    return Dot(d, d) >= 1e-10f || std::fabs(glm::dot(o->transform.Rotation(), q)) <= 0.999999f;
  };
  return moved(target.Get(), LastFrameTargetPosition, LastFrameTargetRotation) ||
         moved(elbowTarget.Get(), LastFrameElbowTargetPosition, LastFrameElbowTargetRotation);
}

bool MyCustomIK::Limb::CalculateIK() {
  SceneObject* t = target.Get();
  if (!t) {
    // Zero means "not captured yet", so the next target gets a fresh offset from the shoulder.
    targetRelativeStartPosition = Vec3(0);
    return false;
  }
  SceneObject *up = upperArm.Get(), *fore = forearm.Get(), *h = hand.Get(), *elbow = elbowTarget.Get();
  if (targetRelativeStartPosition == Vec3(0) && up)
    targetRelativeStartPosition = t->transform.Position() - up->transform.Position();
  if (!up || !fore || !h || !parentForAxis || !upperArmAxisCorrection || !forearmAxisCorrection || !handAxisCorrection)
    return false;
  Transform &ua = up->transform, &fa = fore->transform, &ha = h->transform;
  const float a = Distance(ua.Position(), fa.Position());
  const float b = Distance(fa.Position(), ha.Position());
  // Capping the distance just below the full arm length keeps a far target from asking for more
  // than the bones can span.
  const float d = std::min(Distance(ua.Position(), t->transform.Position()), a + b - 0.0001f);
  // A target on the shoulder, or a bone of no length, has no bend to solve.
  if (d <= 0 || a <= 0) return false;
  // This is the law of cosines for the angle at the shoulder. With both bones and the distance at
  // 0.3 the cosine is 0.5, so the angle is 60 degrees. Bones of 0.4 and 0.2 with a target at 0.1
  // would give 1.625, outside what acos accepts, and the clamp turns that into a straight 0.
  const float cosine = Clamp(((a * a - b * b + d * d) / (2 * d)) / a, -1.0f, 1.0f);
  const float angle = std::acos(cosine) * kRad2Deg;

  const Vec3 savedTarget = t->transform.Position();
  const Vec3 savedElbow = elbow ? elbow->transform.Position() : ua.Position() + elbowTargetRelativeStartPosition;
  // The bones are about to hang under the helpers, so their parents, scales and local positions
  // are kept for putting them back.
  Transform* parents[3] = {ua.Parent(), fa.Parent(), ha.Parent()};
  const Vec3 scales[3] = {ua.LocalScale(), fa.LocalScale(), ha.LocalScale()};
  const Vec3 locals[3] = {ua.LocalPosition(), fa.LocalPosition(), ha.LocalPosition()};

  // Targets and bones return to their starting arrangement for a moment, so each helper is fitted
  // to its bone in the same known pose on every solve.
  t->transform.SetPosition(ua.Position() + targetRelativeStartPosition);
  if (elbow) elbow->transform.SetPosition(ua.Position() + elbowTargetRelativeStartPosition);
  ua.SetRotation(upperArmStartRotation);
  fa.SetRotation(forearmStartRotation);
  ha.SetRotation(handStartRotation);

  Transform& axis = parentForAxis->transform;
  axis.SetPosition(ua.Position());
  // The elbow direction serves as the up vector, which makes the helpers bend in the plane through
  // shoulder, target and elbow.
  axis.LookAt(savedTarget, savedElbow - axis.Position());
  Transform& upperAxis = upperArmAxisCorrection->transform;
  Transform& foreAxis = forearmAxisCorrection->transform;
  Transform& handAxis = handAxisCorrection->transform;
  upperAxis.SetPosition(ua.Position());
  upperAxis.LookAt(fa.Position());
  ua.SetParent(&upperAxis, true);
  foreAxis.SetPosition(fa.Position());
  foreAxis.LookAt(ha.Position());
  fa.SetParent(&foreAxis, true);
  handAxis.SetPosition(ha.Position());
  ha.SetParent(&handAxis, true);

  // The real target positions must be back before the aiming below, which works from them.
  t->transform.SetPosition(savedTarget);
  if (elbow) elbow->transform.SetPosition(savedElbow);

  upperAxis.LookAt(savedTarget);
  Vec3 e = upperAxis.LocalEulerAngles();
  // The pitch is brought into 0 to 360 before the angle comes off: -10 becomes 350, and less 60
  // gives 290, the same direction as -70. This tilts the upper arm away from the straight line to
  // the target.
  e.x = std::fmod(e.x + 360.0f, 360.0f) - angle;
  upperAxis.SetLocalEulerAngles(e);
  upperAxis.LookAt(foreAxis.Position());
  // The forearm is aimed only now, because tilting the upper arm has moved the elbow it starts
  // from.
  foreAxis.LookAt(savedTarget);
  handAxis.SetRotation(t->transform.Rotation());
  upperAxis.LookAt(foreAxis.Position());

  Weight = Clamp01(Weight);

  Transform* bones[3] = {&ua, &fa, &ha};
  for (int i = 0; i < 3; ++i) {
    // The order matters: the parent comes back first, since the saved scale and position are local
    // to it. Only the solved rotations remain as a change.
    bones[i]->SetParent(parents[i], true);
    bones[i]->SetLocalScale(scales[i]);
    bones[i]->SetLocalPosition(locals[i]);
  }
  ha.SetRotation(t->transform.Rotation());

  // These records are written only after a successful solve, so a limb that failed is tried again
  // next frame.
  LastFrameTargetPosition = t->transform.Position();
  LastFrameTargetRotation = t->transform.Rotation();
  if (elbow) {
    LastFrameElbowTargetPosition = elbow->transform.Position();
    LastFrameElbowTargetRotation = elbow->transform.Rotation();
  }
  return true;
}

void MyCustomIK::OnStart() {
  for (Limb& limb : Limbs) limb.Initialialization(Owner());
}

void MyCustomIK::OnLateFrame() {
  for (Limb& limb : Limbs)
    if (limb.IsEnabled && limb.NeedToRecalculate()) limb.CalculateIK();
}

// ---- The arm reach on the upper-arm bone ----

void RealFixedJoint::OnStart() {
  armIK = &SceneObject::Create("JointStart");
  // The end object is a child of the start object, so turning the start also turns the end.
  armRotation = &SceneObject::Create("JointEnd", armIK.Get());
  Transform& self = GetTransform();
  // Bone lengths are measured once, so later changes in bone scale do not reach the solver.
  if (Forearm) upperArmLength = Distance(self.Position(), Forearm->transform.Position());
  if (Forearm && Hand) forearmLength = Distance(Forearm->transform.Position(), Hand->transform.Position());
  armLength = upperArmLength + forearmLength;
}

void RealFixedJoint::OnLateFrame() {
  SceneObject *fore = Forearm.Get(), *h = Hand.Get(), *target = Target.Get(), *root = RooTransform.Get();
  SceneObject *start = armIK.Get(), *end = armRotation.Get();
  if (!fore || !h || !target || !root || !start || !end) return;
  Transform& upper = GetTransform();
  const Quat upperBefore = upper.Rotation(), foreBefore = fore->transform.Rotation(),
             rootBefore = root->transform.Rotation();
  // The root takes a fixed orientation during the solve. Every way out after this point has to put
  // its rotation back.
  root->transform.SetRotation(kQuatIdentity);
  root->transform.SetEulerAngles(OfsetRotation);

  // Aims a bone at the target and keeps its twist: the joint pair carries the bone's rotation over.
  auto aim = [&](Transform& bone, const Vec3& next) {
    start->transform.SetPosition(bone.Position());
    start->transform.LookAt(next);
    end->transform.SetPositionAndRotation(bone.Position(), bone.Rotation());
    start->transform.LookAt(target->transform.Position());
    bone.SetRotation(end->transform.Rotation());
  };
  aim(upper, fore->transform.Position());
  const float d = std::min(Distance(upper.Position(), target->transform.Position()), armLength - 0.1f);
  // The same triangle as above, but without a clamp: bones of 0.35 and 0.25 with a target at 0.05
  // give a cosine near 1.79, acos returns NaN, and the test below catches it.
  const float a =
      std::acos(((upperArmLength * upperArmLength - forearmLength * forearmLength + d * d) / (2 * d)) / upperArmLength) *
      57.29578f;
  if (std::isnan(a)) {
    // The target is nearer than the bones allow: the pose stays animated, and the root its own.
    root->transform.SetRotation(rootBefore);
    return;
  }
  // The upper arm now points straight at the target; swinging it off by the shoulder angle makes
  // room for the elbow, after which the forearm can be aimed from its new place.
  upper.RotateAround(upper.Position(), upper.Forward(), -a);
  aim(fore->transform, h->transform.Position());
  // Turning about the line from shoulder to target moves the elbow around that line without
  // changing the reach.
  upper.RotateAround(upper.Position(), target->transform.Position() - upper.Position(), elbowAngle);

  Transition = Clamp01(Transition);
  // At Transition 0 the upper arm returns to the rotation it had on entry, and at 1 it takes the
  // full solve.
  upper.SetRotation(Slerp(upperBefore, upper.Rotation(), Transition));
  fore->transform.SetRotation(Slerp(foreBefore, fore->transform.Rotation(), Transition));
  // Both offsets are added after the blend, so they apply in full whatever Transition is.
  fore->transform.SetEulerAngles(fore->transform.EulerAngles() + ForearmOfsetRotation);
  upper.SetEulerAngles(upper.EulerAngles() + HandOfsetRotation);
  root->transform.SetRotation(rootBefore);
}

}  // namespace bay
