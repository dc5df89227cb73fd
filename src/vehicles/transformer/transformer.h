#pragma once
/// The transforming robot: a robot character that folds itself into a car and back. A transformation checks that the
/// new form fits, pauses, plays the separate transformation model while a box grows to the robot's size, then shows
/// the other form. The player's robot transforms on the `Action` input; robot cars of the traffic release a robot
/// NPC that stands up out of the car and attacks. While the car exists it and the robot share one health.

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include "platform/math/math.h"
#include "runtime/pools/i_pooled_parts.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/drivable/drivable_car.h"

namespace bay {

class AnimationController;
class Animator;
class BaseNPC;
enum class NPCControllerType;
class BoxCollider;
class HitEntity;
class Rigidbody;
struct Collision;
struct Pose;

enum class TransformerForm { Robot = 0, Car = 1 };

class Transformer : public Component, public IPooledParts {
 public:
  static constexpr float kUpRayLength = 4;    ///< m of room a robot needs above its standing point.
  static constexpr float kUpRayLift = 0.2f;  ///< m.
  static constexpr float kLoudHitSpeed = 7;   ///< m/s.
  static constexpr float kStrongHitSpeed = 30;
  static constexpr float kLightBodyMass = 5;  ///< kg.
  /// The player's view while he folds or stands up: back far enough to see the car form whole, not its back
  /// filling the screen.
  static constexpr const char* kTransformViewSet = "Transform";

  bool DebugLog = false;
  TransformerForm currentForm = TransformerForm::Robot;
  Ref<SceneObject> robotModel;
  Ref<SceneObject> transformationModel;  ///< Plays the transformation with its own animator.
  bool transformating = false;
  float timeToTPose = 0.3f;            ///< s before the robot-to-car animation.
  float timeToTransformation = 3.54f;  ///< s of the transformation animation.
  Ref<SceneObject> carPrefab;          ///< The car form: a `DrivableCarForTransformer` template.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  Vec3 carOffset{0};                   ///< The car relative to the robot, in the robot's axes.
  Ref<BoxCollider> transformationCollider;
  bool isPlayer = false;
  float animationDirection = 1;
  int32_t SpaceCheckMask = 0;
  Ref<Animator> mainAnimator;
  Ref<Animator> transformAnimator;
  Ref<AnimationController> mainController;
  Ref<BaseNPC> baseNpc;
  /// The NPC robot's own quiet brain, given back when it goes home to its pool (it walks off calm after a fight).
  std::optional<NPCControllerType> quietBeforeTheFight;
  Vec3 trColSize{0};
  Vec3 trColCenter{0};
  Ref<HitEntity> owner;
  Ref<SceneObject> car;
  float transformationStartTime = 0;
  Ref<Rigidbody> rb;
  bool inited = false;
  float hitTimer = 1;
  int bigDynamicLayer = 0;  ///< Bit of the "Terrain" layer, left out of the box test.
  float transformationTryTime = -1e9f;
  float transformationTryCD = 1;  ///< s between attempts.

  void OnCreate();
  void OnFrame();
  void OnPhysicsStep();
  void OnCollisionEnter(const Collision& collision);

  void Init(TransformerForm form);
  void DeInit();
  void Transform();
  void Transform(SceneObject* existingCar, HitEntity* target);
  void ResetToRobotForm();
  bool EnoughSpaceForCar();
  bool EnoughSpaceForRobot();
  /// The transformation box is growing.
  bool Growing() const { return growing; }

 private:
  Routine RobotToCar();
  Routine CarToRobot(Ref<SceneObject> existingCar, Ref<HitEntity> target);
  void BeginFold();
  void EndFold();
  void BeginUnfold(SceneObject* existingCar);
  void EndUnfold(HitEntity* target);
  /// Where and how the robot stands when it leaves `carObject`: the space test looks there, and it is placed there.
  Pose StandingPose(const SceneObject& carObject) const;
  void PlaceRobotAtCar(SceneObject& carObject);
  void ReleaseCar(SceneObject& carObject);
  void SetTransformation(bool on, float direction);
  void SyncSharedHealth();
  /// The player's head turning towards where he looks; off for the folds.
  void SetLookAt(bool on);
  /// Selects the parameter set `name` of the player's current view.
  static void SetViewSet(const char* name);
  RoutineHandle routine;  ///< The running transformation.
  float sharedHealth = 0;  ///< The health both forms held at the last step in car form.
  bool sharing = false;    ///< This robot folded itself into `car`: the two share one health.
  bool boxRemembered = false;
  bool growing = false;
};

/// Shows the transform buttons only while the one in control is a transforming robot.
class TransformerButtons : public Component {
 public:
  std::vector<Ref<SceneObject>> Buttons;
  void OnFrame();
};

/// On a robot car of the traffic: the robot NPC it turns into.
class CarTransformer : public Component, public IPooledParts {
 public:
  Ref<SceneObject> NPCRobotPrefab;
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  void OnStart();
};

/// The car form of the transforming robot, entered and left at once by the robot's own routine.
class DrivableCarForTransformer : public DrivableCar {
 public:
  static constexpr float kDrownHeight = -14;  ///< m.
  static constexpr float kWaterDamagePerSecond = 10;

  bool IsAbleToEnter() override { return true; }
  bool HasEnterAnimation() const override { return false; }
  bool HasExitAnimation() const override { return false; }
  bool IsControlsPlayerAnimations() const override { return true; }
  void Init() override;
  void OnPhysicsStep() override;
};

/// The robot car's driver: chases like a police car and, once caught up, turns the car into a robot NPC.
class TransformerAutopilot : public Autopilot {
 public:
  Ref<SceneObject> transformer;  ///< The robot NPC it released.

  void DropPassangers() override;
  /// The robot stands up where the car stood: it needs no room beside it.
  bool CrewHasRoom() const override { return true; }
  void DropedCopKillEvent() override { DriverWasKilled = true; }
  void ChangeDropedCopKillEvent() override;
};

}  // namespace bay
