#include "vehicles/two_wheel/bike_trigger.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

void BikeTrigger::OnCreate() {
  if (collisionSensorLayerNumber == -1) collisionSensorLayerNumber = LayerNames::NameToLayer("CollisionSensor");
  if (ambianceLayerName == -1) ambianceLayerName = LayerNames::NameToLayer("AmbiantSound");
}

void BikeTrigger::Init() {
  SceneObject* parent = Owner().Parent();
  DrivableVehicle* vehicle = parent ? parent->Get<DrivableVehicle>() : nullptr;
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

void ThrowRiderOff(DrivableVehicle& vehicle, float lift) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* player = interactions ? interactions->CurrentPlayer() : nullptr;
  if (!player) return;
  if (Rigidbody* body = vehicle.MainRigidbody()) body->SetLocks(kLockNone);
  Transform& t = player->GetTransform();
  t.SetPosition(t.Position() + kVec3Up * lift);
  player->Owner().SetParent(nullptr, true);
  interactions->ResetCharacterHipsParent();
  interactions->GetOutFromVehicle(true);
}

}  // namespace bay
