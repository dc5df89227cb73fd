#pragma once
/// The motor and animator driver of a humanoid body: once per physics step it takes one input record, updates its
/// animation state, vaults obstacles, shapes the capsule, turns the body, checks the ground, computes the body's
/// velocity (walking by the animator's root motion, jumping, falling, gliding) and writes the animator.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"
#include "player/character/attack_state.h"
#include "player/motor/obstacle_helper.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

class Animator;
class CapsuleCollider;
class ClimbingSensors;
namespace RopeNamespace {
class Rope;
}
class Collider;
class Player;
class Rigidbody;
class SurfaceSensor;
class DrivableVehicle;
enum class VehicleType;

class AnimationController : public Component, public IPooledParts {
 public:
  static constexpr float kRobotProbeLength = 4;  ///< Reach of the look for a player or robot ahead (m).
  static constexpr float MaxmaxHeightObstacle = 3.0f;  ///< Reach and height of the obstacle search (m).
  static constexpr float ExitTimeMultipler = 0.7f;     ///< Share of a get-in/out clip after which it ends.
  static constexpr std::string_view GetOutState = "GetOut";  ///< The base layer's state that plays the get-out clip.
  static constexpr std::string_view GroundedState = "Grounded";  ///< The base layer's state of standing and running.
  static constexpr int BaseLayer = 0;
  /// Animator bool: the gun in hand is carried, not aimed, while the hands are free for it (on foot, neither
  /// swimming, climbing, on the rope nor flying). Off while the motor rests, as in a vehicle.
  static constexpr std::string_view CarryGunParameter = "CarryGun";
  static constexpr float half = 0.5f;
  static constexpr float kCapsuleHeightSpeed = 4;  ///< Capsule height change (m/s).
  static constexpr float kCapsuleCenterSpeed = 2;  ///< Capsule centre change (m/s).
  static constexpr float kVaultTurnTime = 0.3f;    ///< Turning onto the wall before a vault (s).
  static constexpr float kVaultLift = 0.1f;        ///< The vault aims this far above the wall top (m).
  static constexpr float kStepProbe = 0.7f;        ///< Wall or step ahead that stops ground snapping (m).
  static constexpr float kSnapSlack = 0.2f;        ///< Height off the ground that snaps at full strength (m).
  static constexpr float kMinSnapSpeed = 0.1f;     ///< (m/s).
  static constexpr float kHeadroomProbe = 0.7f;    ///< Free space a jump needs above the capsule (m).
  static constexpr float kHeadroomStart = 0.2f;    ///< The headroom probe starts this far below the top (m).
  static constexpr float kAirForwardPush = 0.1f;   ///< Forward nudge per step in the air (m/s).
  static constexpr float kCloseInSpeed = 5.5f;     ///< A swing's lunge, a little faster than the run (m/s).
  static constexpr int kFallSampleSteps = 5;       ///< Physics steps between fall-velocity samples.
  static constexpr float kAutoTurnGain = 0.001f;
  static constexpr float kTurnDampTime = 0.1f;     ///< "Turn" parameter damping (s).
  static constexpr float kMovingThreshold = 0.1f;  ///< Forward amount above which "IsMoving" holds.
  static constexpr float kRunOutDeceleration = 10;  ///< m/s² shed while running out a leap's speed.
  static constexpr float kRunOutFullRun = 4;        ///< m/s of run-out at and above which the run clip plays whole.
  static constexpr float kRunOutBlend = 0.15f;      ///< s of the blend from stepping off into the run.
  static constexpr float kMaxStepHeight = 0.35f;   ///< Highest step walked up without a jump (m).
  static constexpr float kMinStepHeight = 0.01f;   ///< (m)
  static constexpr float kExitSettleDrop = 0.5f;   ///< Deepest drop below the feet that a get-out sets him down on (m).
  /// A body this many times his own mass is not shoved along by his walk: he slides along it.
  static constexpr float kUnpushableMassRatio = 5;
  static constexpr float kPushProbeSkin = 0.08f;  ///< How far beyond the capsule a walk looks for such a body (m).
  static constexpr float kStepUpSpeed = 3;         ///< Rate of the lift onto a step (m/s).
  static constexpr float kStepLookAhead = 3;       ///< The step probe looks this many physics steps ahead.

  enum class AnimState {
    Move = 0,
    MoveAim = 1,
    Crouch = 2,
    Death = 3,
    Obstacle = 4,
    Jump = 5,
    WallClimb = 6,
    GetInOutVehicle = 7,
    Fly = 8,
    FlyAim = 9
  };

  struct Input {
    Vec3 camMove{0};    ///< Desired move in world space.
    Vec3 inputMove{0};  ///< Raw stick: x strafe, y forward.
    Vec3 lookPos{0};
    bool crouch = false;
    bool jump = false;
    bool die = false;
    bool reset = false;
    bool smoothAimRotation = false;
    bool aimTurn = false;
    bool sprint = false;
    bool shootRope = false;
    bool fly = false;
    AttackState attackState;  ///< Neutral unless the caller asks for an attack.
    bool closeIn = false;     ///< On the ground, step to `closeInTo` whatever the clips do: a swing's lunge.
    Vec3 closeInTo{0};
  };

  /// Stage of a rope action.
  enum class RopeShootState { FlyStarting = 0, DragStarting = 1, Flying = 2, Default = 3 };

  /// How strongly the look-at turns the body, head and eyes.
  struct LookAtWeights {
    float weight = 1;
    float bodyWeight = 0.2f;
    float headWeight = 2.5f;
    float eyesWeight = 0;
    float clampWeight = 0.5f;
  };

  /// Orders ray hits by distance, nearest first.
  struct RayHitComparer {
    bool operator()(const RaycastHit& a, const RaycastHit& b) const { return a.distance < b.distance; }
  };

  struct AdvancedSettings {
    float stationaryTurnSpeed = 180;  ///< Turn rate at zero forward amount (deg/s).
    float movingTurnSpeed = 360;      ///< Turn rate at full forward amount (deg/s).
    float headLookResponseSpeed = 2;
    float crouchHeightFactor = 0.6f;  ///< Capsule height factor crouching on the ground.
    float FlyHeightFactor = 1.2f;
    float crouchChangeSpeed = 4;
    float autoTurnThresholdAngle = 100;  ///< Standing, the body turns to the look point beyond this (deg).
    float autoTurnSpeed = 2;
    PhysicsMaterial zeroFrictionMaterial{0, 0, 0};  ///< While moving or airborne.
    PhysicsMaterial highFrictionMaterial{1, 1, 0};  ///< While standing.
    float jumpRepeatDelayTime = 0.25f;              ///< After landing, before the next jump (s).
    float runCycleLegOffset = 0.2f;
    int32_t GroundLayerMask = LayerMask::kNone;  ///< Authored.
    float groundStickyEffect = 1;
    float climbVelocityLow = 1;     ///< Vault smoothing factor, low obstacles.
    float climbVelocityMedium = 1;  ///< Vault smoothing factor, medium obstacles.
    float climbVelocityHigh = 1;
    LookAtWeights IdlelookAtWeights;
    LookAtWeights AimlookAtWeights;
    LookAtWeights FlyAimlookAtWeights;
    float DefaultSpeedMult = 1;
    float UnderWaterSpeedMult = 0.5f;
  };

  using OnFallImpact = std::function<void(const Vec3& velocity)>;

  // Tuning (defaults as built; the hero template sets its own).
  float jumpPower = 12;  ///< Launch speed (m/s); half of it keeps the ground check asleep.
  float airSpeed = 6;    ///< Horizontal speed of a jump and of air control (m/s).
  float moveToSprintMultiplier = 0.8f;
  float moveSpeedMultiplier = 1;
  float animSpeedMultiplier = 1;
  AdvancedSettings advancedSettings;
  int32_t ObstaclesLayerMask = LayerMask::kNone;  ///< Authored.
  float airControl = 2;                           ///< Steering towards the stick in the air (1/s).
  float gravityMultiplier = 1;
  float superheroAirSpeed = 5;       ///< Forward speed gliding (m/s).
  float superheroFastAirSpeed = 10;  ///< Stick speed gliding (m/s).
  bool useSuperheroLandings = false;
  // Super powers switch these on while they sit in an ability slot.
  bool UseSuperFly = false;
  bool useRope = false;
  bool UseRopeWhileFlying = false;
  bool EnableClimbWalls = false;
  bool RDExpInvulOnFly = false;   ///< No ragdoll from explosions while super flying.
  bool RDCollInvulOnFly = false;  ///< No ragdoll from collisions while super flying.
  bool useGravityMults = false;
  float jumpGravityMultiplier = 1;
  float fallGravityMultiplier = 1;
  float MaxFallSpeed = 110;     ///< (m/s).
  float jumpToFallSpeed = 3;    ///< Falling this fast, a jump turns into Move (m/s).
  float fallToGlideSpeed = 10;  ///< Falling this fast, gliding starts (m/s).
  float MinHeightForGlide = 5;  ///< Free height below needed to glide (m).
  bool useIKLook = true;  ///< Look-at for this step; each step sets it again (a smash clears it).
  /// Look-at head turning at all: off while a robot folds into a car or stands up out of one. Unlike `useIKLook`,
  /// the step leaves it as it is.
  bool lookAtEnabled = true;
  bool DebugLog = false;
  Ref<SurfaceSensor> SurfaceSensorRef;  ///< Found in the children when not set.
  Ref<Animator> MainAnimator;           ///< The body's animator.
  Ref<SceneObject> CharacterModel;      ///< The visual model; its local rotation is reset on the ground.
  /// The robot's smash blast: when set, a melee request with no player or robot ahead becomes a smash.
  Ref<SceneObject> SmashPrefab;
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  Vec3 SmashOffset{0, 0, 1};  ///< Where the blast goes, in the body's right, up and forward axes.

  OnFallImpact OnFallImpactCallback;
  Event<> JumpEvent;

  // Wall climbing.
  Ref<ClimbingSensors> climbingSensors;  ///< Found in the children at set-up when not set.
  Vec3 WallNormal{0};                    ///< Mean normal of the climbable contacts.
  bool tweening = false;                 ///< A climb over the top edge, or round an overhang, runs.
  bool reverseTurn = false;              ///< The climbable contacts disagree (a corner): no push into the wall.
  float ClimbingSpeed = 2;
  float ClimbingForwardSpeed = 3;  ///< Presses the body into the wall while climbing (m/s).
  float JumpOffTheWallForce = 500;
  float climbDotParameter = 0.5f;  ///< Climbable when |dot(up, normal)| is below this.
  float climbOverTime = 0.2f;      ///< Length of the move over the top edge (s).
  float overhangReach = 2;         ///< Farthest out from the wall a climber reaches for an overhang's lip (m).
  float overhangDepth = 0.6f;      ///< Thickest overhang a climber gets round (m).
  float overhangMoveTime = 0.7f;   ///< Length of the move out round its lip and back to the wall past it (s).
  bool roundingOverhang = false;   ///< That move runs: the climb holds while the body is off the wall.

  // The rope.
  std::vector<Ref<SceneObject>> ShootRopeButtons;
  Ref<SceneObject> SprintButton;
  int32_t WallsLayerMask = LayerMask::kNone;
  int32_t DoNotShootThroughThisLayerMask = LayerMask::kNone;
  int32_t DragLayerMask = LayerMask::kNone;
  float maxRopeXZDistance = 100;
  float ropeStartForce = 1000;
  float ropeForce = 800;
  float flyStartDelay = 0.4f;
  float dragDelay = 0.5f;
  Ref<RopeNamespace::Rope> rope;
  float ropeExpandTime = 0.2f;
  float ropeStraighteningTime = 0.2f;
  float dragVerticalSpeedComponent = 5;
  Vec3 targetOffset{0, 1, 0};
  float cooldownTime = 1;
  float StaminaCost = 0;

  // Super flight.
  Event<> StartSuperFlyEvent;
  Event<> StopSuperFlyEvent;
  std::vector<Ref<SceneObject>> FlyInputs{Ref<SceneObject>(), Ref<SceneObject>()};
  float FlyInputsCD = 1;
  float FlyInputsCDstart = 0;
  float MaxAngleNearTheGround = 5;
  float SuperFlyDefaultSpeed = 10;
  float SuperFlySpeed = 10;
  float SuperFlyBackwardsSpeed = 5;
  float SuperFlyStrafeSpeed = 5;
  float SuperFlyDefaultSprintSpeed = 30;
  float SuperFlySprintSpeed = 30;
  bool KeepFlyingAfterRagdoll = true;
  float FlyRotationLerpMult = 10;
  float MaxHigh = 100;
  float OverHighDamagePerTic = 25;
  float meleeWeaponAttackSpeedMultipler = 1;
  /// Feet are put on the ground under them after the animation while standing or walking on it.
  bool footPlacement = true;

  // State read by the player and tests.
  bool AnimOnGround = false;
  bool isAiming = false;
  bool isGetinOutState = false;
  RoutineHandle stepDown;  ///< The step down from the door while a get-out plays.
  bool IsSuperFlying = false;
  bool ropeIsActive = false;
  bool isPlayer = false;
  bool tweakStart = false;
  float forwardAmount = 0;
  float turnAmount = 0;
  float strafeAmount = 0;
  int turnAnimMult = 1;

  void OnPhysicsStep();
  void OnDisable();
  void OnAnimatorMove();
  void OnAnimatorIK(int layer);
  void OnCollisionEnter(const Collision& collision);
  void OnCollisionStay(const Collision& collision);
  void OnCollisionExit(const Collision& collision);

  void Initialization();
  void Move(const Input& in);
  void Reset();
  void SetExplosionInvulStatus(bool on);
  void SetCollisionInvulStatus(bool on);

  // Wall climbing.
  bool hasWall() const { return _hasWall; }
  bool IsWallClimbing() const { return animState == AnimState::WallClimb; }
  bool IsClimbAngle(const Vec3& normal) const;
  void JumpOffTheWall();

  // The rope.
  bool IsRopeFlying() const { return ropeIsActive; }
  RopeShootState RopeState() const { return ropeState; }
  bool CanStartSuperFly() const { return animState != AnimState::WallClimb && !ropeIsActive; }
  void RopeFlyReshoot();
  static bool LayerInLayerMask(int layer, int32_t mask) { return layer >= 0 && layer < 32 && (mask >> layer) & 1; }
  /// The pull by distance: it peaks at 24 for 50 m.
  static float ForceScale(float d) { return d - 0.01f * d * d - 1; }
  Vec3 TargetDirection() const;
  float TargetDistance() const;

  // Super flight.
  bool FlyNearWalls() const { return flyNearWalls; }
  void ResetDrag();
  void ResetCollisionNormal();
  void SetCapsuleToVertical();
  void SetCapsuleToHorizontal();
  void UpdatePlayerStats();
  static float SwitchButtonsState(std::vector<Ref<SceneObject>>& buttons, float start, float cd);
  static void AutoResetButtonsState(std::vector<Ref<SceneObject>>& buttons, float start, float cd);
  /// Each physics step with the flight on: the fly buttons away while flight cannot be toggled, else brought back
  /// once the last swap's cool-down is over.
  void ShowFlyButtons();

  AnimState CurAnimState() const { return animState; }
  const Input& CurrentInput() const { return input; }
  const Obstacle& LastObstacle() const { return obstacle; }
  float GetForwardAmount() const { return forwardAmount; }
  float GetStrafeAmount() const { return strafeAmount; }
  Vec2 SpeedMults() const { return {moveSpeedMultiplier, animSpeedMultiplier}; }
  void SetSpeedMults(const Vec2& m) { moveSpeedMultiplier = m.x, animSpeedMultiplier = m.y; }
  float AirSpeed() const { return airSpeed; }
  bool IsGettingInOrOut() const { return isGetinOutState; }
  bool IsGliding() const { return _gliding; }
  void SetGliding(bool on);
  CapsuleCollider* Capsule() const;
  /// The ground velocity the walk hands to the body, less what would press into a heavy body (a parked car, the one
  /// whose door he walks to): the body's speed is set every step, so otherwise he would push the car along ahead of
  /// him at his own pace.
  Vec3 SlideAlongHeavyBodies(Vec3 velocity) const;
  /// The ground velocity of a swing's lunge: straight to `Input::closeInTo` at `kCloseInSpeed`.
  Vec3 CloseInVelocity(float dt) const;
  /// From a stand, the step that reads the stick moves him at the pace the walk opens with (see the definition).
  void TakeOpeningPace();
  Rigidbody* Body() const;

  bool CanShootInCurrentState() const;
  /// The hands are free to carry a gun: on foot, and neither swimming, climbing, vaulting, on the rope nor flying.
  bool HandsFreeToCarry() const;
  /// A weapon is in hand and shown.
  bool GunInSight() const;
  bool NeedSpeedCheckInCurrentState() const;
  bool NeedCollisionCheckInCurrentState() const;
  bool CanRotate() const;
  bool CanClimb() const;
  bool CanJump() const;
  bool ShouldStickToTheGround() const;
  bool EnoughHeightForGlide() const;

  // Clip events.
  void StartTweak() { tweakStart = true; }
  void ClimbStart();
  void ClimbEnd();
  /// The smash clip's blast: one from the pools at `SmashOffset`, set off by this body, sparing it.
  void Smash();
  /// A player or robot stands within 4 m ahead, at the height NPCs aim at.
  bool HasRobotInFront() const;

  /// Stands the capsule up and puts it back to its authored height and centre at once.
  void SetCapsuleUpright();

  // Getting into and out of vehicles.
  /// Starts a get-in or get-out animation; getting out also marks the transition and schedules its end after
  /// `ExitTimeMultipler` of the get-out clip (of the clip that plays now, for a controller without that state).
  void GetInOutVehicle(VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft, bool jump, bool jumpInAir);
  /// The get-in triggers for a vehicle the player is put into at once.
  void SetGetInTrigger(const DrivableVehicle& vehicle);
  void ResetTriggersForAnimal();
  /// Marks a get-in/out in progress and disables the player component, unless one runs already.
  void ExitAnimStart();
  /// Ends the get-in/out: the player component, collider and weapon come back, the body leaves the vehicle.
  void ExitAnimEnd();
  void ExitAnimEndDelay(float delay);
  /// Sets him down on his feet from something moving under him (a motorbike he leapt off) with its speed: he runs
  /// it out over the ground, shedding it at `kRunOutDeceleration`, where a stick at rest would stop him dead.
  void RunOut(const Vec3& velocity);

 private:
  void ComponentInitialize();
  void SetUpAnimator();
  void BindClipEvents();
  void UpdateAnimState();
  void CheckForObstacles();
  void ConvertMoveInput();
  void TurnTowardsCameraForward();
  void ScaleCapsule();
  void ApplyExtraTurnRotation();
  void AnimOnGroundCheck();
  void SetFriction();
  void StickToGround(const Vec3& groundPoint);
  void StepUp();
  /// Where the feet come to rest after a get-out: on walkable ground from a step above them down to
  /// `kExitSettleDrop` below, or nothing (none there, or a kinematic body that stays where the exit put it).
  std::optional<Vec3> ExitGroundBelow() const;
  void StepDownOntoGround(float time);
  /// Lowers the body by `drop` over `time`, a share each frame, until something else moves it.
  Routine StepDown(float drop, float time);
  void SettleOnGroundBelow();
  /// Sheds this step's share of the speed run out; while it is more than the clips' own pace, it is his pace.
  void RunOutStep();
  /// `walk` (the clips' ground velocity), or the speed being run out while that is the greater.
  Vec3 WithRunOut(const Vec3& walk) const;
  void HandleGroundedVelocities();
  void HandleAirborneVelocities();
  void UpdateAnimator();
  bool Swimming() const;
  // Wall climbing.
  void SetHasWall(bool on);
  void LeadAwayFromTheWallJustLeft();
  void WallClimbCheck();
  void CheckClimbSensors();
  void ClimbRoundOverhang();
  void FaceWall(const Collision& collision);
  // The rope.
  void HandleRopeStage();
  void HideShowButtons();
  void ShootRope();
  void KeepRopeHoldOffTheGround(const Vec3& struck, const Vec3& normal);
  void BeginRopeFlyStage();
  void BeginDragStage();
  void RopeFlyStart();
  void RopeFlying();
  void RopeFlyFinish();
  void RopeFlyCancel();
  void Drag();
  void Push(Rigidbody& r, float directionMultiplier, float upMultiplier, const Vec3& offset);
  void EndRopeAction();
  void PlayRopeSound();
  // Super flight.
  void ManageSuperFlying();
  void StartSuperFlying();
  /// Hands the view back from the fly mode a glide or a rope flight switched to, to the game's start-up mode.
  void LeaveFlyCamera();
  void StopSuperFlying();
  void SuperFlyMovement(const Vec3& lookDelta);
  bool NearGroundOrWater() const;
  // Feet.
  void PlaceFeet();

  Input input;
  AnimState animState = AnimState::Move;
  AnimState defAnimState = AnimState::Move;
  Obstacle obstacle;
  Vec3 obstacleVelocity{0};
  bool climbTrigger = false;
  const char* climbTriggerName = "ClimbMedium";
  float climbVelocity = 1;
  bool startClimbEvent = false;
  Vec3 velocity{0};
  Vec3 lookPos{0};
  float originalHeight = 2;
  Ref<Rigidbody> rbody;
  Ref<Collider> coll;
  Ref<CapsuleCollider> capsule;
  Ref<Player> player;
  float defaultDrag = 1;
  bool meleePerformed = false;
  bool _gliding = false;
  bool flyCameraEnabled = false;
  double lastAirTime = 0;
  Vec3 prevFallVelocity{0};
  float FUCounts = 0;
  bool previousIsAnimOnGround = false;
  bool eventsBound = false;
  Vec3 runOut{0};  ///< Flat speed still carried from a leap off a moving vehicle (m/s).
  // Wall climbing.
  bool _hasWall = false;
  // The rope.
  RopeShootState ropeState = RopeShootState::Default;
  float startTime = 0;
  float cooldownStartTime = -1000;
  Vec3 targetPoint{0};
  Vec3 targetNormal{0};
  float targetHitDistance = 0;
  Ref<Collider> targetCollider;
  Vec3 movingTargetOffset{0};
  float activateTimer = 0;
  // Super flight.
  Vec3 collisionNormal{0};
  bool flyNearWalls = false;
  bool resetNearWalls = false;
  bool flyCollInvulHeld = false;  ///< Flight holds at most one of each immunity.
  bool flyExpInvulHeld = false;
  int simpleObjectsLayer = -1;
  int complexObjectsLayer = -1;
  int smallDynamicLayer = -1;
};

}  // namespace bay
