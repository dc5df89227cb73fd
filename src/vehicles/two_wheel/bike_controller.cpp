/*
 * Drives a bicycle and seats its rider. BikeController reads the input each frame, turns it into
 * steering, motor and brake torques on two wheels, and throws the rider off after a hard hit.
 * BikeAnimatorController blends the rider's skeleton into the seat pose, then each frame turns the
 * crank, bar and waist and feeds the limb solver. The two share the crashed flag: the seat's Init
 * raises it, and the controls stay dead until the Sitting routine clears it. On leaving,
 * BikeController::DeInit undoes the seat before it hands over to the base class.
 */
#include "vehicles/two_wheel/bike_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/ik/limb_reach.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/stats/stats_manager.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "vehicles/two_wheel/bike_trigger.h"

namespace bay {

namespace {

Player* CurrentPlayer() {
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  return pim ? pim->CurrentPlayer() : nullptr;
}

}  // namespace

void BikeController::Init(bay::DrivableVehicle& drivableVehicle) {
  VehicleController::Init(drivableVehicle);
  if (MainRigidbody) {
    // With the roll locked the bicycle cannot tip sideways while it is ridden; OnLateFrame also
    // clears any roll while a wheel touches the ground.
    MainRigidbody->SetLocks(kLockRotationZ);
    MainRigidbody->SetMass(kBikeMass);
    MainRigidbody->SetMaxAngularVelocity(2);
  }
  mainDrivableVehicle = drivableVehicle;
  SceneObject& bodyObject = MainRigidbody ? MainRigidbody->Owner() : drivableVehicle.Owner();
  std::vector<WheelCollider*> found;
  bodyObject.GetAllInChildren<WheelCollider>(found, true);
  SteeringWheels* steering = drivableVehicle.Owner().Get<SteeringWheels>();
  // The first steering wheel is the front one, and a wheel that is not it becomes the rear.
  // Without steering wheels the front stays empty, and OnFrame returns at once.
  WheelCollider* front = steering && !steering->Wheels.empty() ? steering->Wheels.front().Get() : nullptr;
  FrontWheelCollider = RearWheelCollider = nullptr;
  for (WheelCollider* w : found) {
    if (w == front) FrontWheelCollider = w;
    else RearWheelCollider = w;
  }
  // Takes off the parking brake that DeInit put on the wheels.
  for (WheelCollider* w : found) w->brakeTorque = 0;
  auto* bike = dynamic_cast<DrivableBike*>(&drivableVehicle);
  if (BikeAnimatorController* seat = Owner().Get<BikeAnimatorController>()) seat->Init(bike ? bike->GetAnimator() : nullptr);
  StatsManager* stats = StatsManager::Instance();
  // A player stat scales the limit: 40 with a stat of 1.1 gives 44. Without a stats manager the
  // vehicle's own figure stands. It is compared with Speed, which is in km/h.
  maxSpeed = drivableVehicle.MaxSpeed * (stats ? stats->GetPlayerStat(StatsList::DrivingMaxSpeed) : 1.0f);
  IsInitialized = true;
}

bool BikeController::AnyWheelGrounded() const {
  return (FrontWheelCollider && FrontWheelCollider->IsGrounded()) ||
         (RearWheelCollider && RearWheelCollider->IsGrounded());
}

void BikeController::OnFrame() {
  if (!FrontWheelCollider || !RearWheelCollider || !MainRigidbody) return;
  float dt = Time::Delta();
  // Input.
  leanInput = VirtualInput::GetAxis(kLeanAxisName);
  if (VirtualInput::GetButtonDown(kJumpAxisName)) Jump();
  const bool handsOff = HandsOff();
  // Crashed also covers the time of boarding, until the rider is seated.
  if (crashed || !IsInitialized) {
    steerInput = MotorInput = 0;
    reversing = false;
  } else if (handsOff) {
    // Nobody on the pedals: the brakes bring the bicycle to a stop and hold it there.
    steerInput = 0;
    reversing = false;
    // Full brake input while the bicycle still rolls forward; after that the input is zero, and
    // the line near the end of the method holds it with the full brake.
    MotorInput = Dot(MainRigidbody->Velocity(), GetTransform().Forward()) > kHandsOffStopSpeed ? -1.0f : 0.0f;
  } else {
    MotorInput = VirtualInput::GetAxis(kThrottleAxeName);
    steerInput = VirtualInput::GetAxis(kSteerAxeName);
    // Negative input means two things: at speed it brakes, and once the bicycle is slower than
    // kStandingSpeed it pushes backwards.
    reversing = MotorInput < 0 && Dot(MainRigidbody->Velocity(), GetTransform().Forward()) < kStandingSpeed;
  }
  // Stamina: pedalling costs a unit a second; an exhausted rider cannot pedal.
  pedalling = MotorInput > 0;
  if (Player* player = CurrentPlayer()) {
    // Rest restores stamina and pedalling spends it by elapsed time, so the cost does not depend
    // on the frame rate.
    if (MotorInput <= 0) player->Stamina.DoFixedUpdate();
    else player->Stamina.SetAmount(-dt * kStaminaPerSecond);
    // Zeroed after pedalling has been noted: an exhausted rider who holds the throttle still
    // counts as pedalling but gets no drive.
    if (player->Stamina.Current <= kExhaustedStamina && MotorInput > 0) MotorInput = 0;
  }
  // Lean: read each frame, pushed in each physics step until the next frame reads it again.
  leanTorque = std::fabs(leanInput) > kLeanDeadZone && MotorInput > 0 ? leanInput * kLeanTorque : 0;
  // Drive.
  Speed = Dot(MainRigidbody->Velocity(), MainRigidbody->GetTransform().Forward()) * 3.6f;
  FrontWheelCollider->steerAngle = SteerAngle * steerInput;
  // Above the limit the drive is cut, but the brakes are left alone. Speed is in km/h, so 10 m/s
  // counts as 36.
  if (Speed > maxSpeed) RearWheelCollider->motorTorque = 0;
  else if (!reversing) RearWheelCollider->motorTorque = EngineTorque * Clamp01(MotorInput);
  // Backwards the rider has a fifth of the torque: full negative input gives -EngineTorque / 5.
  if (reversing) RearWheelCollider->motorTorque = EngineTorque * MotorInput / 5;
  // Braking.
  if (std::fabs(MotorInput) <= 0.05f) {
    brakingNow = false;
    // With no input a light drag of 4% of the full brake slows the bicycle as it coasts.
    FrontWheelCollider->brakeTorque = RearWheelCollider->brakeTorque = Brake / 25;
  } else if (MotorInput < -0.05f && !reversing) {
    brakingNow = true;
    // The front wheel gets a fifth of the rear's share: at an input of -0.5 the front has a tenth
    // of Brake and the rear half of it.
    FrontWheelCollider->brakeTorque = std::fabs(MotorInput) / 5 * Brake;
    RearWheelCollider->brakeTorque = std::fabs(MotorInput) * Brake;
  } else {
    brakingNow = false;
    FrontWheelCollider->brakeTorque = RearWheelCollider->brakeTorque = 0;
  }
  // Has to follow the branches above, which would otherwise leave only the coasting drag on a
  // standing bicycle.
  if (handsOff && MotorInput == 0) FrontWheelCollider->brakeTorque = RearWheelCollider->brakeTorque = Brake;
  if (cycleSound) {
    bool on = Speed > 5;
    // Compared first, so the sound source is switched only when the state changes.
    if (on != cycleSound->Enabled()) cycleSound->SetEnabled(on);
    if (on && !cycleSound->IsPlaying()) cycleSound->Play();
  }
}

void BikeController::OnPhysicsStep() {
  StepBase(!pedalling);
  // The torque is applied here rather than in OnFrame, so the push does not grow with the frame
  // rate. It turns the bicycle about its own sideways axis.
  if (leanTorque != 0 && FrontWheelCollider && RearWheelCollider && MainRigidbody)
    MainRigidbody->AddRelativeTorque(kVec3Right * leanTorque);
}

void BikeController::OnLateFrame() {
  if (!FrontWheelCollider || !RearWheelCollider || !MainRigidbody || !AnyWheelGrounded()) return;
  Vec3 e = GetTransform().EulerAngles();
  // Heading and pitch are kept and only the roll is cleared. In the air this is skipped.
  MainRigidbody->GetTransform().SetEulerAngles(Vec3(e.x, e.y, 0));
}

void BikeController::Jump() {
  // A jump without the rear wheel on the ground does nothing and costs no stamina.
  if (!RearWheelCollider || !RearWheelCollider->IsGrounded() || !MainRigidbody) return;
  if (Player* player = CurrentPlayer()) player->Stamina.SetAmount(-kStaminaPerJump);
  MainRigidbody->AddForce(kVec3Up * kJumpForce);
}

// The sign of the speed does not matter. With both wheels off the ground even a slow hit throws
// the rider.
void BikeController::DropFromSpeed(float relativeSpeed) {
  if (std::fabs(relativeSpeed) >= kDropSpeed || !AnyWheelGrounded()) DropFrom();
}

void BikeController::DropFrom() {
  if (!Owner().ActiveInHierarchy()) return;
  StartRoutine(DropRoutine());
}

Routine BikeController::DropRoutine() {
  Log::Info("Dropped");
  // Set before the wait, so the pedals and the steering are already dead while the fall is
  // pending.
  crashed = true;
  co_await Seconds(kDropFromTimeOut);
  // Looked up only after the wait, because the rider may have got off in the meantime; the test
  // below then ends the routine.
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  Player* player = CurrentPlayer();
  if (!IsInitialized || !pim || !player || !DrivableVehicle || !pim->IsPossibleGetOut()) co_return;
  ThrowRider(*player, *pim);
}

void BikeController::ThrowRider(Player& player, PlayerInteractionsManager& pim) {
  Transform& t = player.GetTransform();
  t.SetLocalPosition(Vec3(0, kDropFromOffsetRate, 0));
  // The local lift above points sideways when the bicycle lies down, so a second one along world
  // up clears the ground. Up().y is 1 for an upright bicycle and 0 for one on its side.
  if (GetTransform().Up().y < kLyingUpY) t.SetPosition(t.Position() + kVec3Up * kDropFromOffsetRate);
  ThrowRiderOff(*DrivableVehicle, player, pim);
}

void BikeController::DeInit(std::function<void()> callbackAfterDeInit) {
  if (MainRigidbody) {
    // Stepped off, the bicycle stays on its stand as the motorbike does: with its roll free it would stand balanced
    // on its wheels only until the first brush. A rider thrown off has it freed by the throw.
    MainRigidbody->SetCenterOfMass(primordialCenterOfMass);
    MainRigidbody->ResetInertiaTensor();
  }
  // Cleared by hand: with the wheels dropped below, OnFrame returns before it would reset these,
  // while OnPhysicsStep still reads pedalling and leanTorque.
  MotorInput = 0;
  pedalling = false;
  leanTorque = 0;
  if (RearWheelCollider) RearWheelCollider->motorTorque = 0;
  // Parked with the full brake, which has to be set before the wheel references are emptied.
  for (WheelCollider* w : {FrontWheelCollider.Get(), RearWheelCollider.Get()})
    if (w) w->brakeTorque = Brake;
  FrontWheelCollider = RearWheelCollider = nullptr;
  if (BikeAnimatorController* seat = Owner().Get<BikeAnimatorController>()) seat->DeInit();
  VehicleController::DeInit(std::move(callbackAfterDeInit));
}

// ---- Seating ----

void BikeAnimatorController::Init(Animator* anim) {
  tweakingTimer = 0;
  playerInteractionsManager = PlayerInteractionsManager::Instance();
  bikeController = Owner().Get<BikeController>();
  animator = anim;
  // Holds the controls until Sitting has finished.
  if (bikeController) bikeController->crashed = true;
  if (animator) animator->SetEnabled(true);
}

void BikeAnimatorController::DeInit() {
  // Left, the bicycle's bar stands straight.
  TurnBar(0);
  if (Animator* a = animator.Get()) {
    a->Rebind();
    a->SetEnabled(false);
  }
  BindRiderLimbs(false);
  sit = false;
  isTweaking = false;
}

// Null for a vehicle that is not a DrivableBike; the crank, bar, waist and limb methods then do
// nothing.
DrivableBike* BikeAnimatorController::Ridden() const {
  BikeController* bike = bikeController.Get();
  return bike ? dynamic_cast<DrivableBike*>(bike->mainDrivableVehicle.Get()) : nullptr;
}

void BikeAnimatorController::TurnCrank(float deltaTime) {
  BikeController* bike = bikeController.Get();
  DrivableBike* vehicle = Ridden();
  SceneObject* crankObject = vehicle ? vehicle->crank.Get() : nullptr;
  // The crank was reached through the bike, so past this point bike is not null.
  if (!crankObject) return;
  // The crank goes round with the rear wheel while the rider pedals, either way; coasting, it stays where it is.
  const bool pedalling = bike->MotorInput > kPedalDeadZone || (bike->reversing && bike->MotorInput < -kPedalDeadZone);
  const WheelCollider* rear = bike->RearWheelCollider.Get();
  if (pedalling && rear && rear->radius > 0) {
    // Speed goes back to m/s and is divided by the wheel radius: 18 km/h on a 0.5 m wheel is 10
    // rad/s, about 573 degrees a second. The crank takes kCrankPerWheelTurn of that.
    const float wheelDegrees = bike->Speed / 3.6f / rear->radius * kRad2Deg * deltaTime;
    crankAngle = std::fmod(crankAngle + wheelDegrees * kCrankPerWheelTurn, 360.0f);
  }
  const Quat turn = QuatFromEuler(Vec3(crankAngle, 0, 0));
  crankObject->transform.SetLocalRotation(turn);
  // The pedals turn against the crank by the same angle, so they stay level as it goes round.
  for (const Ref<SceneObject>& pedal : vehicle->pedals)
    if (pedal) pedal->transform.SetLocalRotation(glm::inverse(turn));
}

void BikeAnimatorController::TurnBar(float degrees) {
  DrivableBike* vehicle = Ridden();
  if (SceneObject* bar = vehicle ? vehicle->handlebar.Get() : nullptr)
    bar->transform.SetLocalRotation(AngleAxis(degrees, kVec3Up));
}

void BikeAnimatorController::TurnWithTheBar(float degrees) {
  SceneObject* bone = waist.Get();
  SceneObject* twin = seatWaist.Get();
  BikeController* bike = bikeController.Get();
  DrivableBike* vehicle = Ridden();
  if (!bone || !twin || !bike || !vehicle) return;
  const Transform& frame = vehicle->GetTransform();
  // At least one degree, so that a bicycle with no steering angle does not divide by zero.
  const float lock = std::max(bike->SteerAngle, 1.0f);
  // Depends on how far the bar is turned, not which way: at a lock of 30, a bar at -15 gives half
  // of kBendAtFullLock.
  const float bend = kBendAtFullLock * Clamp01(std::fabs(degrees) / lock);
  const Quat turn = AngleAxis(degrees * kWaistTurnPerBarDegree, frame.Up()) * AngleAxis(bend, frame.Right());
  // Built each frame from the seat skeleton's waist and not from the rider's last pose, so the
  // turn does not add up over the frames.
  bone->transform.SetRotation(turn * twin->transform.Rotation());
}

// Switching on pairs each limb's three bones with the same bones of the seat skeleton; switching
// off lets go of all of them. If the solver or either set of hips is missing, nothing is bound and
// the seat pose stays.
void BikeAnimatorController::BindRiderLimbs(bool on) {
  MyCustomIK* ik = limbs.Get();
  if (!on) {
    // Off the bicycle the limbs are the rider's own again.
    if (ik) {
      for (MyCustomIK::Limb& limb : ik->Limbs) {
        limb.IsEnabled = false;
        limb.upperArm = limb.forearm = limb.hand = nullptr;
      }
    }
    for (SeatTwins& twins : seatTwins) twins = {};
    // Off the bicycle his waist is his own again: the seat pose he last had is where the next pose starts.
    if (SceneObject* bone = waist.Get(); bone && seatWaist) bone->transform.SetRotation(seatWaist->transform.Rotation());
    waist = seatWaist = nullptr;
    limbs = nullptr;
    limbsBound = false;
    return;
  }
  DrivableBike* vehicle = Ridden();
  PlayerInteractionsManager* pim = playerInteractionsManager.Get();
  SceneObject* hips = pim ? pim->characterHips.Get() : nullptr;
  SceneObject* seatHips = pim ? pim->driverHips.Get() : nullptr;
  ik = vehicle ? vehicle->riderLimbs.Get() : nullptr;
  if (!ik || !hips || !seatHips) return;
  limbs = ik;
  Transform* spine = hips->transform.FindDeep("spine");
  Transform* seatSpine = seatHips->transform.FindDeep("spine");
  waist = spine ? &spine->Owner() : nullptr;
  seatWaist = seatSpine ? &seatSpine->Owner() : nullptr;
  for (MyCustomIK::Limb& limb : ik->Limbs) {
    const RiderLimb* kind = FindRiderLimb(limb.LimbName);
    if (!kind) continue;
    std::array<SceneObject*, 3> bones{};
    // The entry's position in kRiderLimbs is also its slot in seatTwins; RefreshLimbStarts finds
    // the twins by the same subtraction.
    SeatTwins& twins = seatTwins[size_t(kind - kRiderLimbs.data())];
    for (size_t i = 0; i < 3; ++i) {
      Transform* bone = hips->transform.FindDeep(kind->bones[i]);
      Transform* twin = seatHips->transform.FindDeep(kind->bones[i]);
      bones[i] = bone ? &bone->Owner() : nullptr;
      twins.bones[i] = twin ? &twin->Owner() : nullptr;
    }
    // A rider without one of the bones keeps that limb as the seat blend left it.
    const bool whole = bones[0] && bones[1] && bones[2];
    limb.upperArm = whole ? bones[0] : nullptr;
    limb.forearm = whole ? bones[1] : nullptr;
    limb.hand = whole ? bones[2] : nullptr;
    limb.targetRelativeStartPosition = Vec3(0);
    limb.IsEnabled = whole;
  }
  limbsBound = true;
  // Filled at once, so the solver does not work from old rotations until the next OnFrame.
  RefreshLimbStarts();
}

// Gives the solver the seat skeleton's present rotations to start from, so each frame begins at
// the animated pose. A bone without a twin keeps its earlier start.
void BikeAnimatorController::RefreshLimbStarts() {
  MyCustomIK* ik = limbs.Get();
  if (!ik) return;
  for (MyCustomIK::Limb& limb : ik->Limbs) {
    const RiderLimb* kind = FindRiderLimb(limb.LimbName);
    if (!kind) continue;
    const SeatTwins& twins = seatTwins[size_t(kind - kRiderLimbs.data())];
    Quat* starts[3] = {&limb.upperArmStartRotation, &limb.forearmStartRotation, &limb.handStartRotation};
    for (size_t i = 0; i < 3; ++i)
      if (SceneObject* twin = twins.bones[i].Get()) *starts[i] = twin->transform.Rotation();
  }
}

void BikeAnimatorController::SetFloat(const char* name, float value) {
  if (Animator* a = animator.Get()) a->SetFloat(name, value);
}

void BikeAnimatorController::OnFrame() {
  BikeController* bike = bikeController.Get();
  if (!bike || !bike->IsInitialized) return;
  PlayerInteractionsManager* pim = playerInteractionsManager.Get();
  // The sit flag lets the routine start once per ride; DeInit clears it for the next one.
  if (pim && pim->inVehicle && !sit) {
    sit = true;
    StartRoutine(Sitting());
  }
  // Steering from -1 to 1 is mapped to 0 to 1, so straight ahead is 0.5.
  SetFloat("Steer", (bike->steerInput + 1) / 2);
  SetFloat("Speed", bike->Speed * kMaxAnimatorSpid / std::max(bike->maxSpeed, 1.0f));
  if (Animator* a = animator.Get()) {
    // Truncated towards zero, so an input of 0.9 still gives 0 and only a full 1 or -1 gives a
    // direction.
    a->SetInt("Direction", int(std::trunc(bike->MotorInput)));
    a->SetBool("Revers", bike->reversing);
  }
  TurnCrank(Time::Delta());
  const WheelCollider* front = bike->FrontWheelCollider.Get();
  if (front) TurnBar(front->steerAngle);
  if (limbsBound) {
    TurnWithTheBar(front ? front->steerAngle : 0);
    RefreshLimbStarts();
  }
}

Routine BikeAnimatorController::Sitting() {
  isTweaking = true;
  // The two extra frames let OnLateFrame finish the blend before the animator is told to enter.
  co_await Seconds(kTweakingTimeout + 2 * Time::Delta());
  if (Animator* a = animator.Get()) a->SetBool("Enter", true);
  co_await Seconds(TimeToSit);
  if (Animator* a = animator.Get()) a->SetBool("Sit", true);
  if (BikeController* bike = bikeController.Get()) bike->crashed = false;
}

void BikeAnimatorController::OnLateFrame() {
  if (!isTweaking) return;
  PlayerInteractionsManager* pim = playerInteractionsManager.Get();
  SceneObject* hips = pim ? pim->characterHips.Get() : nullptr;
  SceneObject* seat = pim ? pim->driverHips.Get() : nullptr;
  tweakingTimer += Time::Delta();
  // The share of the blend done so far: halfway through the timeout it is 0.5, and it stops at 1.
  float tic = Clamp01(tweakingTimer / kTweakingTimeout);
  if (hips && seat) {
    pim->MoveCharacterToSitPosition(hips->transform, seat->transform, tic);
    pim->TweakingSkeleton(hips->transform, seat->transform, tic);
  }
  if (tweakingTimer >= kTweakingTimeout) {
    if (hips && seat) {
      pim->MoveCharacterToSitPosition(hips->transform, seat->transform, 1);
      pim->TweakingSkeleton(hips->transform, seat->transform, 1);
    }
    isTweaking = false;
    tweakingTimer = 0;
    // Seated, his skeleton rides in the bicycle's rider place, and he takes hold of the grips and puts his feet on
    // the pedals.
    if (pim && pim->inVehicle) {
      // Reached only if he is still in the vehicle when the blend ends; a rider who has left keeps
      // his own limbs.
      pim->SwitchSkeletons(true, true);
      BindRiderLimbs(true);
    }
  }
}

}  // namespace bay
