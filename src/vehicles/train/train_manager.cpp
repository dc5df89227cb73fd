/*
 * Turns the driver's panel into a signed speed on the spline follower. Accelerator, brake,
 * reverse, engine-off and leaving the train only write the mode flags through SetMode, and OnFrame
 * eases the follower's speed towards the target of the flag that is set. The model shown for the
 * direction of travel is picked from the sign of that speed.
 */
#include "vehicles/train/train_manager.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/system/spline_follower.h"
#include "vehicles/controllers/vehicle_controller.h"

namespace bay {

namespace {
float Share(float rate) { return std::clamp(Time::Delta() * rate, 0.0f, 1.0f); }
}  // namespace

void TrainManager::OnFrame() {
  SplineFollower* follower = trainSpline.Get();
  if (!follower) return;
  float& s = follower->speed;
  // Under a panel that holds the game's keys nobody can reach the cab's buttons: the train brakes instead of
  // running on unseen, and takes up the chosen mode again once the panel goes.
  if (VehicleController::HandsOff()) {
    s += (0 - s) * Share(kBrakeRate);
  } else {
    if (trainAccelerator) s += (trainMaxSpeed - s) * Share(kAccelerationRate);
    if (trainBrake) s += (0 - s) * Share(kBrakeRate);
    if (trainReverse) s += (-trainMaxSpeed - s) * Share(kReverseRate);
  }
  if (SceneObject* f = forwarTrain.Get()) f->SetActive(s >= 0);
  if (SceneObject* b = backwardTrain.Get()) b->SetActive(s < 0);
}

void TrainManager::SetMode(bool accelerate, bool brake, bool reverse) {
  trainAccelerator = accelerate;
  trainBrake = brake;
  trainReverse = reverse;
}

void TrainManager::TrainEngine() {
  if (trainEngine) {
    // OnFrame does not look at trainEngine, so the brake flag is what stops the train.
    SetMode(false, true, false);
    trainEngine = false;
  } else {
    trainEngine = true;
  }
}

void TrainManager::TrainAccelerator() {
  if (trainEngine && !trainAccelerator) SetMode(true, false, false);
}

void TrainManager::TrainBrake() {
  if (trainEngine && !trainBrake) SetMode(false, true, false);
}

void TrainManager::TrainReverse() {
  if (trainEngine && !trainReverse) SetMode(false, false, true);
}

void TrainManager::GetOutOfTrain() {
  if (trainEngine && !trainBrake) SetMode(false, true, false);
}

void TrainManager::Horn() {
  TrainSpecific* specific = trainSpecific.Get();
  AudioSource* horn = specific ? specific->audioSource.Get() : nullptr;
  if (horn && !horn->IsPlaying()) horn->Play();
}

void TrainManager::HandleHighlighters(int id) {
  for (Ref<SceneObject>& h : highlighters)
    if (h) h->SetActive(false);
  // An id outside the list, such as -1, leaves the highlighters off.
  if (id >= 0 && id < static_cast<int>(highlighters.size()) && highlighters[static_cast<size_t>(id)])
    highlighters[static_cast<size_t>(id)]->SetActive(true);
}

}  // namespace bay
