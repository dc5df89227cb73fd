#pragma once
/// Moves the body of an NPC that runs the combat brain and drives its animator: turns the brain's move vector into
/// turn and forward amounts, keeps the body on the ground with a short ray and a sticky pull, picks the friction
/// for standing or moving, and writes the parameters of movement, aiming, shooting, melee and the robot's smash.
/// The horizontal travel is the animation's root motion, which the host copies into the body.

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "platform/animation/state_behaviour.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/physics.h"
#include "player/character/attack_state.h"
#include "runtime/pools/i_pooled_parts.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/drivable/vehicle_type.h"

namespace bay {

class Animator;
class BaseNPC;
class Collider;
class HitEntity;
class Rigidbody;
class SceneObject;
class Transform;

class SmartHumanoidAnimationController : public Component, public IPooledParts {
 public:
  static constexpr float MaxCheckGroundVerticalVelocity = 5;
  static constexpr float AirSpeed = 6;     ///< Horizontal speed aimed at in the air per unit of move (m/s).
  static constexpr float AirControl = 2;   ///< Share per second of the way to that speed.
  static constexpr float AnimSpeedMultiplier = 1;
  static constexpr float kRisingVelocity = 2.5f;  ///< Rising faster than this skips the ground check (m/s).
  static constexpr float kGroundRayLift = 0.1f;   ///< m.
  static constexpr float kGroundRayLength = 0.5f;
  static constexpr float kStickForwardRay = 0.4f;
  static constexpr float kDampTime = 0.1f;        ///< s.
  static constexpr float kRobotProbeLift = 3;     ///< m.
  static constexpr float kRobotProbeLength = 5;   ///< m.

  /// What the brain hands over each frame.
  struct Input {
    Vec3 CamMove{0};    ///< Move direction times speed, world space.
    Vec3 InputMove{0};  ///< x: sideways, y: forward while aiming.
    Vec3 LookPos{0};
    bool SmoothAimRotation = false;
    bool AimTurn = false;
    bay::AttackState AttackState;
  };
  using OnFallImpact = std::function<void(float)>;
  struct RayHitComparer {
    bool operator()(const RaycastHit& a, const RaycastHit& b) const { return a.distance < b.distance; }
  };
  struct LookAtWeights {
    float weight = 1, bodyWeight = 0.2f, headWeight = 1, eyesWeight = 0, clampWeight = 0.5f;
  };

  bool DebugLog = false;
  float AutoTurnThresholdAngle = 100;  ///< degrees.
  float AutoTurnSpeed = 2;
  float StationaryTurnSpeed = 180;  ///< degrees per second per unit of turn.
  float MovingTurnSpeed = 360;
  float MoveSpeedMultiplier = 1;
  int32_t GroundLayerMask = ~0;  ///< Ground; also what blocks the brain's sight line.
  float GroundStickyEffect = 1;  ///< m/s of the pull onto the ground.
  PhysicsMaterial ZeroFrictionMaterial{0, 0, 0, FrictionCombine::Minimum};
  PhysicsMaterial HighFrictionMaterial{1, 1, 0, FrictionCombine::Average};
  /// The collider's own material, found at `Init` and given back at `DeInit`: the body's quiet brain walks on it.
  PhysicsMaterial ownMaterial;
  float GravityMultiplier = 2;
  LookAtWeights LookAtWeight;
  OnFallImpact OnFallImpactCallback;
  Ref<SceneObject> SmashTemplate;  ///< The robot's ground blast, or none.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  Ref<SceneObject> LookTarget;     ///< The head follows it when set.

  void OnCreate();
  void Init(BaseNPC& controlledNPC);
  void DeInit();
  /// The frame step.
  void Move(const Input& newInput);
  /// The animator holds "ForceGet" while the NPC is pulled out of a vehicle.
  bool CantMove() const;
  void StartInCar(VehicleType vehicleType, bool force, bool driverDead);
  void Smash(HitEntity* owner, std::span<SceneObject* const> ignored);
  bool HasRobotInFront() const;

  bool OnGround() const { return onGround; }

 private:
  void ConvertMoveInput();
  void TurnTowardsLook();
  void GroundCheck();
  void UpdateAnimator();

  Ref<Animator> controlledAnimator;
  Ref<Rigidbody> rbody;
  Ref<Collider> mainCollider;
  Ref<SceneObject> rootObject;
  Input input;
  RayHitComparer rayHitComparer;
  Vec3 velocity{0};
  Vec3 lookPos{0};
  float turnAmount = 0, forwardAmount = 0, strafeAmount = 0;
  bool onGround = true;
  bool isRobot = false;
  std::vector<RaycastHit> groundHits;
  std::array<RaycastHit, 5> currentHits;
};

/// Clears "ForceGet" once the pull-out animation has started, so the frozen brain resumes.
class ForceGetOutReset : public StateBehaviour {
 public:
  bool reseted = false;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) override;
};

/// Plays a point sound where the animator stands when its state starts.
class PlaySoundTypeOnAnimation : public StateBehaviour {
 public:
  TypeOfSound soundType{};
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
};

}  // namespace bay
