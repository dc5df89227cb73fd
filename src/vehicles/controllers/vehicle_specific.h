#pragma once
/// `VehicleSpecific` is the per-model data a controller borrows while the player drives (seat skeletons, sizes,
/// traffic handling numbers); `CarSpecific` adds the door animator, lights and the model's engine sounds.

#include <memory>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "platform/render/mesh_renderer.h"
#include "runtime/pools/i_initable.h"
#include "vehicles/drivable/vehicle_type.h"

namespace bay {

class Animator;
class AudioClip;
class MyCustomIK;
class MeshRenderer;
class SceneObject;
class Transform;

class VehicleSpecific : public Component {
 public:
  VehicleList Name = VehicleList::None;
  Ref<SceneObject> Skeleton;
  Ref<SceneObject> SkeletonDead;
  Vec3 DriverStatusPosition{0};
  Vec3 DriverStatusRotation{0};
  Ref<SceneObject> PlayerOnlySkeleton;
  Ref<SceneObject> PlayerOnlyDeadSkeleton;
  Vec3 PlayerDriverStatusPosition{0};
  Vec3 PlayerDriverStatusRotation{0};
  bool ShowDriverStatusesPoint = false;
  float MaxLength = 3;    ///< m.
  float MaxHeight = 2;    ///< m.
  float MaxWidth = 2.5f;  ///< m.
  bool HasRadio = true;
  float forceGetOutAnimationLength = 3;  ///< s.
  int PullForce = 300000;
  int EngineTorque = 10000;
  int RotateForce = 10000;
  float BrakeTorque = 50;
  int SteerMaxAngle = 60;  ///< Degrees.
  Vec3 ArrowPosOffset{0};

  Transform* PlayerSkeleton() const;
  Transform* PlayerDeadSkeleton() const;
};

class CarSpecific : public VehicleSpecific, public IInitable {
 public:
  static constexpr const char* kLeftDoorOpenTrigger = "LeftOpen";
  static constexpr const char* kRightDoorOpenTrigger = "RightOpen";
  static constexpr const char* kEnterInCarAnimatorBool = "EnterInCar";

  Ref<Animator> CarAnimator;
  float GetOutAnimationTime = 3;  ///< s.
  float PitchOffset = 0;
  std::vector<Ref<SceneObject>> Taillights;
  std::shared_ptr<AudioClip> GearShiftSound;
  std::vector<std::shared_ptr<AudioClip>> EngineSounds;
  std::shared_ptr<AudioClip> BrakeSound;
  std::vector<Ref<MeshRenderer>> BodyRenderers;

  /// Painting is left to the vehicle that takes the specific, so its parts match that vehicle's body.
  void Init() override {}
  /// Doors and moving parts go back to the template's pose, so they start closed next time.
  void DeInit() override;
};

/// A motorbike model: the handlebar that turns with the steering, how far it turns and how far the bike leans. It
/// keeps the car's engine clips, brake sound and tail light.
class MotorcycleSpecific : public CarSpecific {
 public:
  Ref<SceneObject> Helm;             ///< The handlebar model.
  float HelmAngle = 40;              ///< Handlebar degrees at the full steer angle.
  float MaxLeanAngle = 35;           ///< Largest visual lean (degrees).
  Ref<SceneObject> FrontWheelPoint;  ///< Fork point the front wheel model hangs from.
  /// The rider's two arms, "LeftArm" and "RightArm", reaching for the grips on the handlebar; the ride binds the
  /// rider's bones to them.
  Ref<MyCustomIK> HandsIKController;
};

/// A helicopter model: its cabin door and how long the pilot takes to climb out.
class HelicopterSpecific : public VehicleSpecific {
 public:
  static constexpr const char* kOpenCabineTrigger = "Open";  ///< Swings the cabin door open and shut.
  static constexpr const char* kEnterAnimatorBool = "EnterIn";  ///< True while boarding, false while leaving.

  Ref<Animator> CabinAnimator;
  float GetOutAnimationTime = 3;  ///< s; above the jump-out time, so an abandoned helicopter falls before release.

  /// Opens the cabin door for a pilot climbing in (`enter`) or out.
  void OpenCabin(bool enter);
};

}  // namespace bay
