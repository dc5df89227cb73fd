#pragma once
/// The player's character: reads the on-foot input each physics step, spends and refills stamina, chooses a move
/// state, takes fall damage, swims and drowns, and hands one input record per step to its motor.

#include <array>

#include "platform/core/event.h"
#include "player/aiming/melee_target_assist.h"
#include "player/character/human.h"
#include "player/motor/animation_controller.h"
#include "player/stats/character_stat.h"
#include "player/stats/stats_manager.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

class Collider;
class DrivableVehicle;
class DriverStatus;

class Player : public Human, public IPooledParts {
 public:
  /// After the surface sensor, so the step reads this step's ground and water.
  static constexpr int kExecutionOrder = 0;
  static constexpr float kFallDamageSpeed = 10;  ///< Landing faster than this hurts (m/s).
  static constexpr float kStaminaRefillPause = 1.5f;
  static constexpr float kReferenceMass = 75;  ///< Fall damage is scaled by mass over this (kg).
  static constexpr float kLookDistance = 100;  ///< The look point lies this far along the look vector (m).
  static constexpr float kWalkFactor = 0.5f;
  static constexpr float kFlyToggleGap = 0.3f;         ///< Least time between two flight toggles (s).
  static constexpr float kLowStaminaShare = 0.15f;     ///< Below this share of the maximum the warning plays.
  static constexpr float kSprintForwardCost = 0;       ///< Sprinting costs stamina only above this forward amount.
  static constexpr float kRestForward = 0.5f;          ///< Stamina refills only below this forward amount.
  static constexpr float kDrownDefenceReduction = 20;  ///< Passed with drowning hits: no water defence applies.
  /// A press of fire let go before the weapon struck still strikes once, if the weapon is ready within this (s).
  static constexpr float kClickStrikeWindow = 0.6f;

  enum class MoveState { Default = 0, Aim = 1, Crouch = 2, Sprint = 3, Fly = 4, FlySprint = 5, FlyAim = 6 };

  struct Inputs {
    bool crouch = false;
    Vec2 moveInput{0};
    bool sprint = false;
    bool reset = false;
    bool jump = false;
    bool shootRope = false;
    bool fly = false;
    bool walk = false;
    bool fire = false;
    bool aim = false;
  };

  bool DebugLog = false;
  bool WalkByDefault = false;
  float StaminaPerSprint = 0.4f;     ///< Per second sprinting on foot.
  float StaminaPerFlySprint = 0.4f;  ///< Per second sprinting in flight.
  float StaminaPerSwim = 0.4f;       ///< Per second swimming.
  float StaminaPerJump = 5;          ///< Per jump.
  float StaminaRefillDelay = 1.5f;   ///< Countdown before stamina refills (s).
  float TriggerSpeed = 5;            ///< Landing speed of the superhero landing (m/s).
  Vec3 TriggerSpeedMults{0, 1, 0};
  /// The player's stat values and upgrade levels; it rebuilds `Stamina` from the Stamina stat.
  StatsManager stats;
  /// The stamina bar (max 100, 10 per second until the stat set rebuilds it).
  CharacterStat Stamina{"Stamina", 100, 10};
  bool UseSuperLandingExplosion = false;  ///< The super landing also explodes.
  Ref<SceneObject> LandingExplosionPrefab;  ///< Template of that blast, taken from the pools.
  Vec3 LandingExplosionOffset{0, 0.03f, 0};  ///< From the landing point on the ground.
  Ref<bay::AudioSource> StaminaAduioSource;            ///< Plays the low-stamina warning.
  std::vector<std::shared_ptr<AudioClip>> FlySounds;  ///< The flight's wind; the default player's serve everyone.
  bool FlyingSound = false;                            ///< The flight's wind is playing.

  Event<> PlayerDisableEvent;
  Event<> PlayerEnableEvent;

  void OnCreate() override;
  void Initialization(bool setUpHealth) override;
  void OnEnable();
  void OnDisable();
  void OnPhysicsStep();
  /// In flight the wind instead of steps, higher and louder the faster and the higher he flies.
  void Footsteps() override;

  bool IsFlying() const { return defMoveState == MoveState::Fly; }
  /// Flying above the motor's height limit, where the hero takes over-height damage.
  bool ToHighToFly() const;
  bool IsSprinting() const { return state == MoveState::Sprint || state == MoveState::FlySprint; }
  MoveState CurrentMoveState() const { return state; }
  Vec3 LookVector() const;
  const Inputs& CurrentInputs() const { return inputs; }
  /// Fire was tapped and let go before the weapon struck: it still strikes once, within `kClickStrikeWindow`.
  bool TapStrikeOwed() const;
  int SuperLandings() const { return superLandings; }

  void UpdateOnFallImpact();
  void ChangeStaminaForJump();
  /// Back to the on-foot move state; the motor's body gets its own drag back from the flight's.
  void ResetMoveState();
  void ResetRotation();
  /// Heals him, and whatever stands in for him meanwhile: the proxy at the wheel and the body he lies in.
  void AddHealth(float amount);
  /// One stack of rounds of the kind the weapon in his hands fires; nothing when he holds none or it fires none.
  void AddAmmoForCurrentWeapon();
  /// Applies the listed stats: health and its regeneration, the flight sprint cost and the three defences; then
  /// the stat set rebuilds stamina. Runs at set-up and after every upgrade.
  void UpdateStats();
  void OnFallImpact(const Vec3& velocity);
  void OnFallImpactSuperhero(const Vec3& velocity);
  bool CheckSwimming();
  /// Drowning: in water and not flying, and the robot, seated in a vehicle, or swimming without stamina. Takes the
  /// water's damage for this step when so.
  bool CheckDrowning();
  /// Keeps the water effect on the surface at the body while in water (or flying low over it), else stops it.
  void UpdateWaterEffect();
  /// Reads the input slots into `inputs`; the physics step calls it unless the player is driven from outside.
  void ReadInputs();
  bool IgnoresCollision(const Collision& collision) override;
  void OnCollisionSpecific() override;
  /// Only while the motor's state calls for it (thrown out of a vehicle on the ground): a flight, a rope swing or a
  /// glide is fast by design.
  bool SpeedKnocksDown() const override;
  SceneObject* RagdollInstance() override;
  /// Stops the sprint shake before the body goes limp; flight ends with it unless the motor keeps flying.
  SceneObject* ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) override;
  /// A jump out of a vehicle is under way and still holds his body: still, unsolid, off the world's pushes.
  bool JumpOutHoldsBody() const { return jumpOutHoldsBody && jumpOut.IsRunning(); }

  /// The first stage of death: the game stops and the revive offer opens; the player is not yet dead.
  void OnDie() override;
  /// The final death once the revive is declined; `notDie` true does nothing.
  void OnDieAction(bool notDie);
  /// A final ragdoll when none lies yet, else the lying one ends as dead; the player is never pooled.
  void OnDieSpecific() override;
  /// Ends a lying wakeable ragdoll without standing up (before the model is switched).
  void ResetRagdoll();
  /// Restores the whole character: body, bars, motor, camera and controls.
  void Resurrect() override;
  /// Back to the fists.
  void LostCurrentWeapon();

  /// Where the camera looks from; none means the look follows the player's own forward.
  Ref<SceneObject> cam;

  // Getting into and out of vehicles.
  static constexpr float kMoveToCarTimeOut = 10;      ///< The walk to a door boards directly after this (s).
  static constexpr float kMoveToCarHoldSpeed = 7;     ///< A vehicle faster than this holds the time-out (km/h).
  static constexpr float kMoveToCarMaxDistance = 15;  ///< The walk is abandoned beyond this (m).
  static constexpr float kDoorReachSqr = 0.5f;        ///< Squared distance at which the door is reached (m²).
  static constexpr int kVelocityFilterSize = 10;

  bool MoveToCar = false;      ///< Walking to a vehicle's door.
  Ref<SceneObject> CarToMove;  ///< The entry point walked to.
  float MoveToCarTimer = 0;
  int32_t BlockedLayerMask = 0;  ///< Layers whose colliders block a vehicle door.
  /// Template of the pooled damage proxy that stands for the player inside a vehicle.
  Ref<SceneObject> DriverStatusPrefab;
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  Ref<SceneObject> initiatedDriverStatusGO;  ///< The proxy taken from the pool, while seated.
  Ref<DriverStatus> InitiatedDriverStatus;
  Event<bool> PlayerGetInOutVehicleEvent;

  /// The player's side of getting in (true) or out (false): body, collider and weapon, animated or instant.
  void GetInOutVehicle(bool isInOut, bool force, DrivableVehicle& vehicle, bool crash);
  void EnterToVehicleInstantly(DrivableVehicle& vehicle);
  void ForcedOutOfTheVehicle(const Vec3& offset, DrivableVehicle& vehicle);
  /// Ends the sway of a sprint that ends otherwise than by its move state: a fall into ragdoll, a fold into a car.
  void StopSprintShake();
  /// Jumps out of a moving vehicle, optionally ending in ragdoll; `lookOnVehicleFirst` has no effect.
  void JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                          bool lookOnVehicleFirst, bool jumpInAir, bool revertYRotateOnFinish, DrivableVehicle* vehicle);
  /// Moves the player by `offset` at the end of the frame.
  void ApplyOffset(const Vec3& offset);
  /// The player's damage stand-in inside the vehicle: getting in seats a pooled proxy in the vehicle (hidden for
  /// `delayedActivateTime` seconds when above 0) that takes the hits for the player and is the vehicle's driver;
  /// getting out returns it. Without a proxy template the player himself is the vehicle's driver.
  void ProceedDriverStatus(DrivableVehicle& vehicle, bool isGettingIn, float delayedActivateTime);
  /// Shows the proxy hidden by a delayed entry, when it still exists.
  void DelayedDriverStatusActivator();
  /// This step's move vector: from the camera and stick, or towards the door while walking to a vehicle.
  Vec3 MoveToCarFunction(Vec2 moveInput);
  Vec3 SmoothVelocityVector(const Vec3& v);
  void AbortMoveToCar();

 private:
  void UpdateStamina();
  void UpdateMoveState(bool aim);
  void ApplyMoveStateChange(MoveState previous);
  void OverHeight();
  /// The third-person view takes the parameter set of the move state.
  void ApplyCameraSet();
  const char* cameraSet = "Default";
  /// This step's move vector (camera-relative, or to the door), at most 1 long and halved while walking.
  void BuildMove();

  Inputs inputs;
  MoveState state = MoveState::Default;
  MoveState defMoveState = MoveState::Default;
  bool needToSwitchDefMoveState = false;
  double moveStateSwitchTime = -1000;
  Vec3 move{0};
  Vec3 lookPos{0};
  int superLandings = 0;
  bool sprintShaking = false;
  double createdAt = 0;  ///< Game time of creation, with the scene: early landings play no camera dip.
  void PlayFallEffect(float impactVelocity);
  /// The blast of a hard superhero landing, at his feet; it spares him.
  void LandingExplosion();
  void SetSprintShake(bool on);
  bool lowStaminaWarning = false;
  bool flyHeld = false;  ///< The fly input of the previous step: one press toggles flight once.
  float clickStrikeAt = -1;  ///< Game time (as the weapons keep it) of the last press of fire whose strike is still owed; -1: none.
  MeleeTargetAssist meleeAssist;  ///< Brings a swing onto the man in the red sights.
  bool nearWalls = false;
  bool tooHigh = false;
  std::array<Vec2, kVelocityFilterSize> velocitySamples{};
  int velocitySampleCount = 0, velocitySampleNext = 0;
  Routine JumpOutSequence(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool jumpInAir,
                          bool revertYRotateOnFinish);
  /// Hands the body back from the jump out's hold: off the vehicle, solid, moved by physics and sensing triggers.
  void ReleaseBodyFromJumpOut();
  RoutineHandle jumpOut;
  bool jumpOutHoldsBody = false;  ///< The jump out is under way and still holds the body still and unsolid.
  Routine ApplyOffsetAtEndOfFrame(Vec3 offset);
  /// The next point on the way to the door: round the vehicle's nose or tail first when the door is on its far side.
  Vec3 DoorSteeringPoint() const;
};

/// The player's trigger sensor: a collider carrying it counts as the player on foot touching a trigger, and every
/// vehicle it touches is reported to the interactions manager as near, and the rail train offers its button.
class CharacterSensor : public Component {
 public:
  void OnTriggerEnter(Collider& other);
  void OnTriggerStay(Collider& other);
  void OnTriggerExit(Collider& other);

 private:
  /// Near the rail train the hub's train button shows.
  static void ShowTrainButton(Collider& other, bool on);
};

/// An empty marker on the player's colliders: a collider carrying it counts as the player touching a trigger.
class CharacterSource : public Component {};

}  // namespace bay
