/*
 * Turns a contact with the trigger into a fall and carries that fall out. Init caches the
 * controller found on the parent's vehicle, and a later contact that passes the filters calls its
 * DropFrom. The motorcycle's drop routine in turn calls ThrowRiderOff, which detaches the player
 * and ends the ride as a swimmer or a ragdoll.
 */
#include "vehicles/two_wheel/bike_trigger.h"

#include "camera_input/rig/camera_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/ragdoll/game_stat.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

void BikeTrigger::OnCreate() {
  // -1 marks a layer not yet looked up; this number is static, so one lookup serves the other
  // triggers too.
  if (collisionSensorLayerNumber == -1) collisionSensorLayerNumber = LayerNames::NameToLayer("CollisionSensor");
  if (ambianceLayerName == -1) ambianceLayerName = LayerNames::NameToLayer("AmbiantSound");
}

void BikeTrigger::Init() {
  SceneObject* parent = Owner().Parent();
  DrivableVehicle* vehicle = parent ? parent->Get<DrivableVehicle>() : nullptr;
  // With no parent or no vehicle on it the controller becomes null, and contacts then do nothing.
  controller = vehicle ? vehicle->controller.Get() : nullptr;
}

void BikeTrigger::OnTriggerEnter(Collider& other) {
  SceneObject& o = other.Owner();
  if (o.GetInParent<Player>()) return;
  if (o.layer == collisionSensorLayerNumber || o.layer == ambianceLayerName) return;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (!interactions || !interactions->inVehicle) return;
  if (VehicleController* c = controller.Get(); c && c->IsActiveAndEnabled()) c->DropFrom();
}

void ThrowRiderOff(DrivableVehicle& vehicle, Player& player, PlayerInteractionsManager& pim) {
  Rigidbody* body = vehicle.MainRigidbody();
  const Vec3 carried = body ? body->Velocity() : kVec3Zero;
  // The motorcycle rides with its roll axis locked; without this release it would stay upright
  // riderless.
  if (body) body->SetLocks(kLockNone);
  player.Owner().SetParent(nullptr, true);
  // Into water he leaves swimming, as from any ride there: a ragdoll would drown at once.
  if (pim.LeavesIntoWater(vehicle, true)) {
    pim.GetOutFromVehicle(true);
    return;
  }
  // His body falls from the saddle as it sat there, moving on at the vehicle's speed.
  pim.ResetCharacterHipsParent();
  pim.SwitchSkeletons(false, false);
  player.ResetRotation();
  player.CarriedVelocity = carried;
  SceneObject* ragdoll = player.ReplaceOnRagdoll(true, false);
  // Cleared right after the swap, so a later ragdoll does not inherit this ride's speed.
  player.CarriedVelocity.reset();
  pim.GetOutFromVehicle(true);
  // The exit has already run, so a missing ragdoll skips only the camera change.
  if (!ragdoll) return;
  Transform* hips = GameStat::FindHips(ragdoll->transform);
  if (CameraManager* camera = CameraManager::Instance()) camera->SetCameraTarget(hips ? &hips->Owner() : ragdoll);
}

}  // namespace bay
