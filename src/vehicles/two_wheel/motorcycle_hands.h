#pragma once
/// `MotorcicleHandsPositionController` poses a rider from the handlebar's turn: each arm bone blends from its
/// straight-ahead pose towards its left- or right-turn pose, and the spine and chest from their upright pose towards
/// their leaning one, by how far the bar is turned. The poses are authored by turning the bar and the bones by hand
/// and storing them with the `Set...Position` operations.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class SceneObject;

/// A stored bone pose: Euler angles, turned into a rotation on first use.
struct BoneState {
  Vec3 rotation{0};
  Quat _QRotation = kQuatIdentity;
  bool rotInit = false;

  const Quat& QRotation();
  void Store(const Vec3& euler) {
    rotation = euler;
    rotInit = false;
  }
};

/// One arm bone and its three turn poses; `curState` is the turn pose the bone blends towards now.
struct BoneHandler {
  BoneState curState;
  Ref<SceneObject> bone;
  BoneState TurnLeftState, MiddleState, TurnRightState;
};

class MotorcicleHandsPositionController : public Component {
 public:
  struct Spine {
    Ref<SceneObject> spineTransform;
    Vec3 maxSpinePosition{0}, zeroSpinePosition{0};
    Ref<SceneObject> chestTransform;
    Vec3 maxChestPosition{0}, zeroChestPosition{0};
  };
  struct Arm {
    BoneHandler Upperarm, Forearm;
  };

  Spine spine;
  Arm LeftArm, RightArm;
  Ref<SceneObject> SteeringWheel;  ///< The handlebar; its roll angle drives the pose.
  float MaxSteeringAngle = 30;     ///< Degrees of bar roll for a full turn.
  float ZeroSteeringAngle = 0;     ///< Bar roll when straight.

  /// How far the bar is turned: −1 full left to 1 full right.
  float Turn() const;
  void OnFrame();

  void SetArms(SceneObject* lUpperArm, SceneObject* lForeArm, SceneObject* rUpperArm, SceneObject* rForeArm);
  void SetMiddlePosition();
  void SetRightPosition();
  void SetLeftPosition();
  void SetCharacterMiddlePosition();
  void SetCharacterRightPosition();
  void SetCharacterLeftPosition();

 private:
  enum class Pose { Left, Middle, Right };
  /// The bone's stored state for a turn pose.
  static BoneState& StateIn(BoneHandler& handler, Pose pose);
  void StorePose(Pose pose);
  void ApplyPose(Pose pose);
};

}  // namespace bay
