/*
 * Carries a player's drive from getting in to getting out. `Init` attaches the vehicle's specific
 * parts, keeps references to the vehicle and its body, and sets up controls, camera and engine
 * sound. `StepBase` then regenerates the player and lets water, and after it fire, decide whether
 * the engine runs. `DeInit` ends the warning and the sound, drops the references and gives the
 * parts back.
 */
#include "vehicles/controllers/vehicle_controller.h"

#include "camera_input/controls/controls.h"
#include "camera_input/rig/camera_manager.h"
#include "hud/values/danger_indicator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/radio_manager.h"
#include "vehicles/controllers/vehicle_sound.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/drivable/vehicle_source.h"

namespace bay {

void VehicleController::Init(bay::DrivableVehicle& drivableVehicle) {
  if (drivableVehicle.VehicleSpecificPrefab) {
    PoolManager* pools = PoolManager::TryInstance();
    SceneObject* object = pools ? pools->GetFromPool(drivableVehicle.VehicleSpecificPrefab->Owner()) : nullptr;
    // Reached without a pool manager as well as when the pool gives nothing.
    if (!object) object = &Instantiate(drivableVehicle.VehicleSpecificPrefab->Owner());
    object->SetParent(&Owner(), false);
    // A pooled object can come with the pose of an earlier use, so both local values are reset.
    object->transform.SetLocalPosition(kVec3Zero);
    object->transform.SetLocalRotation(kQuatIdentity);
    VehicleSpecific = object->Get<bay::VehicleSpecific>();
    // Parts of another kind cast to null and leave the body colour alone.
    if (auto* parts = dynamic_cast<CarSpecific*>(VehicleSpecific.Get())) drivableVehicle.ChangeBodyColor(parts->BodyRenderers);
  }
  MainRigidbody = drivableVehicle.MainRigidbody();
  // Read before `ApplyCenterOfMass` below, so that it keeps the centre the body had until then.
  if (MainRigidbody) primordialCenterOfMass = MainRigidbody->CenterOfMass();
  DrivableVehicle = drivableVehicle;
  ShowControls();
  SetCameraFollowTarget(drivableVehicle);
  SceneObject* marker = drivableVehicle.VehiclePoints.CenterOfMass.Get();
  drivableVehicle.ApplyCenterOfMass(marker ? &marker->transform : nullptr);
  StartEngineLoop(drivableVehicle);
  IsInitialized = true;
}

void VehicleController::ShowControls() {
  Log::Info("Controls.SetControlsByVehicle");
  Controls::SetControlsByVehicle(GetVehicleType());
}

void VehicleController::StartEngineLoop(const bay::DrivableVehicle& drivableVehicle) {
  if (!EngineAudioSource) return;
  // The model's own first engine clip; a model without any idles on its sound set's.
  std::shared_ptr<AudioClip> clip;
  // Looks at the prefab, not the spawned parts; one that is unset or not a `CarSpecific` casts to
  // null and falls through to the sound set.
  if (const auto* parts = dynamic_cast<const CarSpecific*>(drivableVehicle.VehicleSpecificPrefab.Get());
      parts && !parts->EngineSounds.empty())
    clip = parts->EngineSounds.front();
  if (const VehicleSound* sounds = drivableVehicle.SoundsPrefab.Get(); !clip && sounds && !sounds->EngineSounds.empty())
    clip = sounds->EngineSounds.front();
  if (!clip) return;
  EngineAudioSource->clip = clip;
  EngineAudioSource->Play();
}

bool VehicleController::HandsOff() {
  const Input* in = Input::Current();
  return in && in->GameKeysHeld() && !in->TextFocus();
}

void VehicleController::SetCameraFollowTarget(bay::DrivableVehicle& drivableVehicle) {
  CameraManager* camera = CameraManager::Instance();
  if (!camera) return;
  camera->SetCameraTarget(&drivableVehicle.Owner());
  auto kind = static_cast<Modes::Type>(CameraModeType);
  // Without this mode the camera keeps the one it has, though its target is already the new
  // vehicle.
  if (!camera->HasMode(kind)) return;
  if (CameraMode* mode = camera->SetMode(kind)) mode->SetCameraConfigMode(ConfigName);
}

void VehicleController::DeInit(std::function<void()> callbackAfterDeInit) {
  IsInitialized = false;
  EndDrowningWarning();
  if (EngineAudioSource) {
    EngineAudioSource->Stop();
    EngineAudioSource->clip = nullptr;
  }
  MainRigidbody = nullptr;
  DrivableVehicle = nullptr;
  if (VehicleSpecific) {
    // Taken before the reference is cleared, since the object is still needed for its return.
    SceneObject& object = VehicleSpecific->Owner();
    VehicleSpecific = nullptr;
    ReturnToPoolOrDestroy(object);
  }
  // Runs last, so the callback finds the vehicle, body and parts references already empty.
  if (callbackAfterDeInit) callbackAfterDeInit();
}

// Health regenerates on each call, stamina only when `resting`. The result is that of `StepWater`:
// true while the vehicle is deep in water.
bool VehicleController::StepBase(bool resting) {
  // Seated at the controls, the player gets none of the regeneration his own step gives him on foot.
  if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance())
    if (Player* player = pim->CurrentPlayer()) {
      if (resting) player->Stamina.DoFixedUpdate();
      player->Health.DoFixedUpdate();
    }
  return StepWater();
}

// False without a vehicle or a status, and `StepWater` then takes the branch that enables the
// engine.
bool VehicleController::Burning() const {
  const VehicleStatus* status = DrivableVehicle ? DrivableVehicle->GetVehicleStatus() : nullptr;
  return status && status->burned;
}

void VehicleController::WarnOfDrowning() {
  // A controller is attached only while the player drives, so the radio in the cabin goes quiet with the engine.
  if (RadioManager* radio = RadioManager::Instance()) radio->DisableRadio();
  if (DangerIndicator* danger = DangerIndicator::Instance()) {
    danger->Activate(kDrowningMessage);
    // Set only when an indicator was there to activate, so the flag stands for a warning really
    // raised.
    drowningShown = true;
  }
}

void VehicleController::EndDrowningWarning() {
  // Called on each step out of deep water; the flag keeps it from taking down a warning raised
  // elsewhere.
  if (!drowningShown) return;
  drowningShown = false;
  if (DangerIndicator* danger = DangerIndicator::Instance()) danger->Deactivate();
}

bool VehicleController::StepWater() {
  // Water comes before fire: returning here keeps a sunk vehicle from reaching `EnableEngine`
  // below.
  if (DrivableVehicle && DrivableVehicle->DeepInWater) {
    Drowning();
    WarnOfDrowning();
    return true;
  }
  // A fire keeps the engine dead until it is put out (`VehicleStatus::Repair` starts it again), also in a car
  // that was already burning when the player got in.
  if (!Burning())
    EnableEngine();
  else if (engineEnabled)
    DisableEngine();
  EndDrowningWarning();
  return false;
}

}  // namespace bay
