#pragma once
/// `BikeController` rides the player's bicycle: pedalling forward costs stamina and stops at 10 or less, one
/// steered front wheel, one driven rear wheel, a jump, a pitch on "Lean" while pedalling, and the bike stays upright
/// while a wheel is down. Hard knocks throw the rider off. `BikeAnimatorController` seats the rider with a short
/// blend and keeps the input locked until seated, then drives the bicycle's animator, turns its pedal crank and its
/// bar with the steering, and holds the rider's hands on the grips and feet on the pedals.

#include <array>
#include <functional>

#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/physics/wheel_collider.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/two_wheel/rider_limbs.h"

namespace bay {

class Animator;
class DrivableBike;
class MyCustomIK;
class Player;
class PlayerInteractionsManager;

class BikeController : public VehicleController {
 public:
  static constexpr const char* kSteerAxeName = "Horizontal";
  static constexpr const char* kThrottleAxeName = "Vertical";
  static constexpr const char* kLeanAxisName = "Lean";
  static constexpr const char* kJumpAxisName = "Jump";
  static constexpr float kBikeMass = 500;
  static constexpr float kDropSpeed = 14.8f;  ///< m/s.
  static constexpr float kDropFromTimeOut = 0.05f;
  static constexpr float kDropFromOffsetRate = 2;  ///< m above the bicycle the thrown rider is put, twice if it lies.
  static constexpr float kLyingUpY = 0.4f;         ///< The bicycle lies on its side below this height of its up axis.
  static constexpr float kStaminaPerSecond = 1;
  static constexpr float kStaminaPerJump = 3;
  static constexpr float kExhaustedStamina = 10;
  static constexpr float kJumpForce = 160000;  ///< N for one step.
  static constexpr float kLeanTorque = 5000;   ///< N m about the bike's right axis at a full "Lean".
  static constexpr float kLeanDeadZone = 0.3f;  ///< A smaller "Lean" pitches nothing.
  /// m/s: slower than this forwards the bike stands, and pedalling back backs it up. A braked bike held on the
  /// ground has no speed at all, so "rolling backwards" alone would never let it back up.
  static constexpr float kStandingSpeed = 0.1f;

  Ref<WheelCollider> FrontWheelCollider;
  Ref<WheelCollider> RearWheelCollider;
  float EngineTorque = 1500;
  float SteerAngle = 40;
  float Speed = 0;  ///< km/h, negative backwards.
  float maxSpeed = 180;
  float Brake = 2500;
  float MotorInput = 0;
  bool brakingNow = false;
  float steerInput = 0;
  bool crashed = false;  ///< Input locked (while seating and after a drop).
  bool reversing = false;
  Ref<bay::DrivableVehicle> mainDrivableVehicle;
  Ref<AudioSource> cycleSound;
  float leanInput = 0;
  /// The rider pushes the pedals forward, whether or not he still has the breath to turn them. His breath then only
  /// goes: it comes back faster than pedalling spends it, so he would never tire.
  bool pedalling = false;
  /// N m about the bike's right axis that each physics step adds, as the last frame's "Lean" asked. A torque queued
  /// once a frame would be applied in one step only, so the lean would weaken with every step a frame spans: at
  /// 20 frames a second a rider could hardly lift the front wheel.
  float leanTorque = 0;

  bay::VehicleType GetVehicleType() const override { return bay::VehicleType::Bicycle; }
  void Init(bay::DrivableVehicle& drivableVehicle) override;
  void DeInit(std::function<void()> callbackAfterDeInit) override;
  using VehicleController::DeInit;
  void DropFrom() override;
  void DropFromSpeed(float relativeSpeed);
  void Jump();
  void ShiftGears() {}
  bool AnyWheelGrounded() const;

  void OnFrame();
  void OnPhysicsStep() override;
  void OnLateFrame();

 private:
  Routine DropRoutine();
  /// Out of the saddle and onto the ground as a ragdoll that gets up again, or swimming in deep water.
  void ThrowRider(Player& player, PlayerInteractionsManager& pim);
};

class BikeAnimatorController : public Component {
 public:
  static constexpr float kMaxAnimatorSpid = 4;
  static constexpr float kTweakingTimeout = 0.3f;  ///< s.
  /// Turns of the crank for one turn of the rear wheel: the gearing.
  static constexpr float kCrankPerWheelTurn = 0.4f;
  /// Pedalling: a "Vertical" beyond this either way turns the crank; below it the bicycle freewheels.
  static constexpr float kPedalDeadZone = 0.05f;
  /// Degrees of the rider's turn at the waist for each degree of the bar's.
  static constexpr float kWaistTurnPerBarDegree = 0.6f;
  /// Degrees the rider bends forward at the waist with the bar turned as far as it goes, either way.
  static constexpr float kBendAtFullLock = 15;

  float TimeToSit = 0.4f;  ///< s from "Enter" to seated.
  bool sit = false;
  Ref<Animator> animator;
  Ref<BikeController> bikeController;
  bool isTweaking = false;
  Ref<PlayerInteractionsManager> playerInteractionsManager;
  float tweakingTimer = 0;

  virtual void Init(Animator* anim);
  virtual void DeInit();
  Routine Sitting();
  void OnFrame();
  void OnLateFrame();

 private:
  /// One limb of the rider and the bones of the seat pose it starts each solve from.
  struct SeatTwins {
    std::array<Ref<SceneObject>, 3> bones;
  };

  /// The bicycle being ridden, if the ride is on one.
  DrivableBike* Ridden() const;
  void SetFloat(const char* name, float value);
  void TurnCrank(float deltaTime);
  /// Turns the bicycle's bar with its front wheel: by `degrees` about the bar's own up axis.
  void TurnBar(float degrees);
  /// The seated rider turns his upper body with a bar turned by `degrees` and bends over it, so that the hand on the
  /// grip going forward still reaches it.
  void TurnWithTheBar(float degrees);
  /// Binds the rider's arm and leg bones to the bicycle's limbs (`on`), or lets them go.
  void BindRiderLimbs(bool on);
  /// Each solve starts from the seat pose as it stands now, turned with the bicycle.
  void RefreshLimbStarts();

  float crankAngle = 0;
  bool limbsBound = false;
  Ref<MyCustomIK> limbs;
  std::array<SeatTwins, 4> seatTwins;
  Ref<SceneObject> waist, seatWaist;  ///< The rider's spine bone and its twin in the seat pose, once bound.
};

}  // namespace bay
