/*
 * Pilots a boarded mech and gives it its sounds. `Init` stands the legs up, the physics step reads
 * the controls into `inputs` and passes them to the animation controller, and `DeInit` sends
 * neutral inputs before the crouch. `Footsteps` picks the engine source's clip and pitch; the
 * Bigfoot puts turn sounds ahead of it and holds the base version back through
 * `timerForSpecialSound`. The spider finds the surface under it in the physics step and eases
 * towards it in `OnFrame`, where its turret also follows the camera.
 */
#include "vehicles/mech/mech_controller.h"

#include <cmath>

#include "camera_input/controls/control_panel.h"
#include "camera_input/controls/controls.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/sound/point_sound_manager.h"

namespace bay {

// ---- MechController ----

void MechController::PlayAtMech(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || !drivableMech) return;
  if (PointSoundManager* sounds = PointSoundManager::Instance())
    sounds->PlaySoundAtPoint(drivableMech->GetTransform().Position(), clip, 1);
}

void MechController::Init(bay::DrivableVehicle& drivableVehicle) {
  VehicleController::Init(drivableVehicle);
  drivableMech = dynamic_cast<DrivableMech*>(&drivableVehicle);
  inputManager = InputManager::Existing();
  // Searched for upwards, so this controller must already hang under the mech when `Init` runs.
  animationController = Owner().GetInParent<MechAnimationController>();
  if (MechAnimationController* legs = animationController.Get()) {
    legs->SetEnabled(true);
    legs->StandUp();
  }
  PlayAtMech(StadUp);
}

void MechController::DeInit(std::function<void()> callbackAfterDeInit) {
  if (Rigidbody* body = MainRigidbody.Get()) body->ResetInertiaTensor();
  // The animator keeps the last values it was given, so a pilot leaving at full stick would leave
  // the walk parameters set. One `Move` with neutral inputs clears them before `Down`.
  inputs.move = Vec2(0);
  inputs.fire = inputs.left90 = inputs.right90 = false;
  if (MechAnimationController* legs = animationController.Get()) {
    legs->Move(inputs);
    legs->Down();
  }
  PlayAtMech(SitDown);
  if (AudioSource* engine = EngineAudioSource.Get()) engine->Stop();
  VehicleController::DeInit(std::move(callbackAfterDeInit));
}

void MechController::OnPhysicsStep() {
  if (!IsInitialized) return;
  if (drivableMech && drivableMech->DeepInWater) {
    if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) pim->GetOutFromVehicle(false);
    // Getting out can de-initialise this controller within the call; going on would feed fresh
    // input to legs that are already crouching.
    if (!IsInitialized) return;
  }
  // The legs turn the mech through root motion alone; a scrape of a foot must not spin it.
  if (Rigidbody* body = MainRigidbody.Get()) body->SetAngularVelocity(Vec3(0));
  // Works on the inputs of the previous step, as the new ones are read just below.
  Footsteps();
  InputManager* input = inputManager.Get();
  inputs.move = input ? input->GetInput<Vec2>(InputType::Move, Vec2(0)) : Vec2(0);
  inputs.fire = Controls::GetButton("Fire");
  inputs.right90 = Controls::GetButton("TurnRight");
  inputs.left90 = Controls::GetButton("TurnLeft");
  if (MechAnimationController* legs = animationController.Get()) legs->Move(inputs);
}

void MechController::Footsteps() {
  // While a special sound lasts, the walking and idle clips must not replace it. The step that
  // brings the timer to zero still returns, so they resume on the next one.
  if (timerForSpecialSound > 0) {
    timerForSpecialSound -= Time::Delta();
    return;
  }
  AudioSource* engine = EngineAudioSource.Get();
  if (!engine) return;
  const Vec2 move = inputs.move;
  const float m = std::sqrt(move.x * move.x + move.y * move.y);
  float c = 1;
  if (std::abs(move.y) <= 0.45f && std::abs(move.x) >= 0.75f)
    c = 1.2f;  // turning on the spot
  else if (m >= 1.25f)
    c = 0.7f;
  if (std::abs(move.y) > 0.2f || std::abs(move.x) > 0.2f) {
    // With the default pitches, full forward (0, 1) gives 0.4 + 1 * 0.8 / 1.2 = 1.07, and turning
    // on the spot (1, 0) with c = 1.2 gives the maximum, 1.2. A full diagonal has m = 1.41, which
    // c = 0.7 brings back to about 1.06.
    const float pitch = minMovePitch + m * c * (maxMovePitch - minMovePitch) / 1.2f;
    if (engine->clip != FootStepsClip) {
      // Stopping also makes the `IsPlaying` test below start the new clip.
      engine->Stop();
      engine->clip = FootStepsClip;
    }
    engine->pitch = pitch;
    if (!engine->IsPlaying()) engine->PlayDelayed(pitch);
  } else if (animationController && animationController->Enabled()) {
    if (engine->clip != IdleClip) {
      engine->Stop();
      engine->clip = IdleClip;
    }
    engine->pitch = IdlePitch;
    if (!engine->IsPlaying()) engine->PlayDelayed(IdlePitch);
  }
}

// ---- MechBigfootController ----

void MechBigfootController::Init(bay::DrivableVehicle& drivableVehicle) {
  MechController::Init(drivableVehicle);
  if (MechControlPanel* panel = MechControlPanel::TryInstance()) panel->EnableToSideRotationButtons();
}

void MechBigfootController::PlaySpecial(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* engine = EngineAudioSource.Get();
  if (!engine || !clip) return;
  engine->Stop();
  engine->clip = clip;
  // At pitch 1 the clip plays for exactly its length, which the timer below relies on.
  engine->pitch = 1;
  engine->Play();
  timerForSpecialSound = clip->Length();
}

void MechBigfootController::Footsteps() {
  // A side turn wins over an about-turn: once it has set the timer, the next test fails and the
  // base version stays quiet. A button still held when the timer runs out plays the clip again.
  if ((inputs.right90 || inputs.left90) && timerForSpecialSound <= 0) PlaySpecial(toSideRotation);
  if (inputs.move.y <= kTurnBackInputValue && timerForSpecialSound <= 0) PlaySpecial(toBackRotation);
  MechController::Footsteps();
}

// ---- MechSpiderController ----

void MechSpiderController::Init(bay::DrivableVehicle& drivableVehicle) {
  MechController::Init(drivableVehicle);
  if (CameraManager* camera = CameraManager::Instance()) cameraObject = &camera->Camera();
  // Starts from the present rotation, so a frame drawn before the first physics step does not
  // swing the mech towards the identity.
  targetRotation = drivableVehicle.GetTransform().Rotation();
}

void MechSpiderController::OnPhysicsStep() {
  MechController::OnPhysicsStep();
  // The base step may have put the pilot out in deep water, hence the second check.
  if (IsInitialized) DetermineTargetRotation();
}

void MechSpiderController::DetermineTargetRotation() {
  Rigidbody* body = MainRigidbody.Get();
  if (!body) return;
  Transform& t = body->GetTransform();
  RaycastHit hit;
  // The ray follows the mech's own down axis, so on a wall it looks into the wall. The shortest
  // turn from its up axis to the surface normal is put on top of the present rotation: on a slope
  // tilted 30 degrees from its feet, it tilts by 30.
  if (Physics::Raycast(t.Position(), -t.Up(), &hit, kRayDistance, GroundMask, TriggerQuery::Ignore))
    targetRotation = FromToRotation(t.Up(), hit.normal) * t.Rotation();
  else
    targetRotation = kQuatIdentity;
}

void MechSpiderController::OnFrame() {
  if (!IsInitialized) return;
  Rigidbody* body = MainRigidbody.Get();
  if (body) {
    Transform& t = body->GetTransform();
    // Covers a share of the remaining angle, about 0.083 in a frame of 1/60 s, so the turn slows
    // as it nears the surface.
    t.SetRotation(Slerp(t.Rotation(), targetRotation, Time::Delta() * kAlignRate));
  }
  SceneObject* turret = drivableMech ? drivableMech->rotatedPart.Get() : nullptr;
  Transform* eye = cameraObject ? &cameraObject->transform : nullptr;
  if (!turret || !eye) return;
  // The offset is negative, so the point lies 100 m behind the camera. With the camera looking
  // along +z the turret's forward axis aims at -z, and its negative forward axis, the one mech
  // models face along, follows the view.
  Vec3 aim = eye->Position() + eye->Forward() * kCameraOffset - turret->transform.Position();
  // The parent's up axis keeps the turret upright on the hull when the spider is tilted; an aim of
  // almost no length has no direction and is skipped.
  if (Length(aim) > 1e-4f) turret->transform.SetRotation(LookRotation(Normalize(aim), turret->transform.Parent()
                                                                                           ? turret->transform.Parent()->Up()
                                                                                           : kVec3Up));
}

}  // namespace bay
