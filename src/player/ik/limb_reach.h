#pragma once
/// Bone bending after the animation: the left-hand grip on a two-handed gun (a hand goal and an elbow hint that grip
/// points on the weapon move), the same grip for the shop's preview figure, and two self-contained arm solvers that
/// bend an upper arm and forearm so the hand reaches a target object.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class Animator;
class AnimationController;
class SceneObject;
class Transform;

/// The left-hand grip of the player's body while aiming a gun that has a grip point.
class ShootinIKHandler : public Component {
 public:
  Ref<Animator> anim;
  float ikWeightHand = 1;
  float ikWeightElbow = 1;
  bool DoIKAnimation = false;  ///< A gun's grip point is active.
  Ref<SceneObject> leftIKHandTarget;
  Ref<SceneObject> leftIKHandHint;
  Ref<AnimationController> animationController;

  void OnStart();
  void OnAnimatorIK(int layer);
};

/// The left-hand grip of the shop's preview figure on the gun it shows off; the preview's animations may switch it.
class PreviewIKHandler : public Component {
 public:
  Ref<Animator> anim;
  float ikWeightHand = 1;
  float ikWeightElbow = 1;
  bool DoIKAnimation = false;
  Ref<SceneObject> leftIKHandTarget;
  Ref<SceneObject> leftIKHandHint;

  void OnStart();
  void TurnGripOn() { DoIKAnimation = true; }
  void TurnGripOff() { DoIKAnimation = false; }
  void OnAnimatorIK(int layer);
};

namespace IKanimations {

/// A weapon's grip: while enabled it drags the holder's hand goal and elbow hint along with itself.
template <class Handler>
class GripPoint : public Component {
 public:
  Ref<Handler> IKHandler;
  Ref<SceneObject> LeftHandTargetOnPlayer;
  Ref<SceneObject> LeftHandHintOnWeapon;
  Ref<SceneObject> LeftHandHintOnPlayer;

  void OnEnable();
  void OnDisable();
  void OnFrame();
};

using IKPointOnGun = GripPoint<ShootinIKHandler>;
using PreviewHandTarget = GripPoint<PreviewIKHandler>;

}  // namespace IKanimations

/// Two-bone arms set up in the scene, solved after the frame's updates whenever their targets move.
class MyCustomIK : public Component {
 public:
  struct Limb {
    std::string LimbName;
    Ref<SceneObject> upperArm, forearm, hand;
    Ref<SceneObject> target;       ///< Where the hand should be, with the hand's rotation.
    Ref<SceneObject> elbowTarget;  ///< Where the elbow should point.
    Vec3 LastFrameTargetPosition{0}, LastFrameElbowTargetPosition{0};
    Quat LastFrameTargetRotation = kQuatIdentity, LastFrameElbowTargetRotation = kQuatIdentity;
    bool IsEnabled = true;
    float Weight = 1;  ///< Clamped to 0..1 at each solve; it does not otherwise change the result.
    Quat upperArmStartRotation = kQuatIdentity, forearmStartRotation = kQuatIdentity,
         handStartRotation = kQuatIdentity;
    Vec3 targetRelativeStartPosition{0};
    Vec3 elbowTargetRelativeStartPosition{0};
    Ref<SceneObject> upperArmAxisCorrection, forearmAxisCorrection, handAxisCorrection, parentForAxis;

    void Initialialization(SceneObject& owner);
    bool NeedToRecalculate() const;
    /// The solve; returns false when it left the bones alone.
    bool CalculateIK();
  };

  std::vector<Limb> Limbs;

  void OnStart();
  void OnLateFrame();
};

/// Bends the arm it sits on (the upper-arm bone) so that the hand reaches `Target`, blended with the animated pose.
class RealFixedJoint : public Component {
 public:
  bool Debug = false;
  Ref<SceneObject> Forearm;
  Ref<SceneObject> Hand;
  Ref<SceneObject> Target;
  Ref<SceneObject> RooTransform;  ///< The character root, re-oriented during the solve.
  Vec3 OfsetRotation{90, 0, 0};
  Vec3 ForearmOfsetRotation{90, 0, 0};
  Vec3 HandOfsetRotation{90, 0, 0};
  float Transition = 0.1f;  ///< Blend from the animated (0) to the solved (1) pose.
  float elbowAngle = 0;     ///< Extra turn of the upper arm about the line to the target (degrees).
  Ref<SceneObject> armIK;
  Ref<SceneObject> armRotation;
  float upperArmLength = 0;
  float forearmLength = 0;
  float armLength = 0;

  void OnStart();
  void OnLateFrame();
};

}  // namespace bay
