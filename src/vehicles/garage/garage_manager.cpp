#include "vehicles/garage/garage_manager.h"

#include <algorithm>

#include "economy/items/game_item_vehicle.h"
#include "economy/items/items_manager.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/ticks/slow_update_proc.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/drivable/vehicle_source.h"

namespace bay {

namespace {

bool PlayerInside(const SceneObject& vehicle) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* p = interactions ? interactions->CurrentPlayer() : nullptr;
  return p && p->GetTransform().IsChildOf(vehicle.transform);
}

/// The vehicle a source box belongs to: its drivable vehicle, else the body it rides on.
SceneObject& VehicleOf(VehicleSource& source) {
  if (DrivableVehicle* vehicle = source.RootVehicle()) return vehicle->Owner();
  Rigidbody* body = source.Owner().GetInParent<Rigidbody>();
  return body ? body->Owner() : source.Owner();
}

}  // namespace

// ---- Sensor ----

GarageSensor::GarageSensor() = default;
GarageSensor::~GarageSensor() = default;

void GarageSensor::OnCreate() {
  instance = this;
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { Tick(); }, kRetryPeriod);
}

void GarageSensor::OnEnable() {
  if (newVehicle) SpawnNewVehicle(newVehicle.Get());
}

void GarageSensor::OnPhysicsStep() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void GarageSensor::Tick() {
  if (spawnRequest) SpawnNewVehicle(newVehicle.Get());
  garageOccupied = false;
}

void GarageSensor::SpawnNewVehicle(SceneObject* newVehiclePrefab) {
  newVehicle = newVehiclePrefab;
  ControlableObjectRespawner* respawner = GarageRespawner.Get();
  if (!respawner || !newVehiclePrefab) return;
  if (CheckSpawnAvaible()) {
    respawner->SetNewObject(newVehiclePrefab, RespawnedObjectType::None, !spawnRequest);
    newVehicle = nullptr;
    spawnRequest = false;
    return;
  }
  // A later respawn brings the new one anyway.
  respawner->ObjectPrefab = newVehiclePrefab;
  if (IsActiveAndEnabled()) spawnRequest = true;
}

bool GarageSensor::CheckSpawnAvaible() {
  ControlableObjectRespawner* respawner = GarageRespawner.Get();
  SceneObject* current = respawner ? respawner->GetControlledObject() : nullptr;
  if (current && PlayerInside(*current)) return false;
  if (current) {
    bool inside = std::any_of(enteredVehicles.begin(), enteredVehicles.end(), [&](const Ref<VehicleSource>& v) {
      return v && &VehicleOf(*v) == current;
    });
    if (!inside) return false;  // driven out of the garage
  }
  if (garageOccupied) return false;
  PoolManager* pools = PoolManager::TryInstance();
  std::erase_if(enteredVehicles, [&](const Ref<VehicleSource>& v) {
    if (!v) return true;
    SceneObject& vehicle = VehicleOf(*v);
    if (PlayerInside(vehicle)) return false;
    return pools && pools->ReturnToPool(&vehicle);
  });
  return enteredVehicles.empty();
}

void GarageSensor::OnTriggerEnter(Collider& other) {
  VehicleSource* source = other.Owner().Get<VehicleSource>();
  if (!source) return;
  bool listed = std::any_of(enteredVehicles.begin(), enteredVehicles.end(),
                            [&](const Ref<VehicleSource>& v) { return v.Get() == source; });
  if (!listed) enteredVehicles.emplace_back(source);
}

void GarageSensor::OnTriggerStay(Collider& other) {
  // A parked car's own body is part of a vehicle, not something standing in the way.
  if (other.Owner().Get<VehicleSource>() || other.Owner().GetInParent<DrivableVehicle>()) return;
  garageOccupied = true;
}

void GarageSensor::OnTriggerExit(Collider& other) {
  VehicleSource* source = other.Owner().Get<VehicleSource>();
  if (!source) return;
  std::erase_if(enteredVehicles, [&](const Ref<VehicleSource>& v) { return v.Get() == source || !v; });
}

// ---- Manager ----

GarageManager* GarageManager::Instance() {
  if (GarageManager* m = instance.Get()) return m;
  instance = SceneObject::FindOfType<GarageManager>();
  return instance.Get();
}

void GarageManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void GarageManager::OnStart() {
  // A new scene's garage already holds the chosen car; sending it back and out again at once would leave the bay
  // empty.
  GameItemVehicle* item = ChosenVehicle();
  if (item && MainRespawner && MainRespawner->ObjectPrefab == item->VehiclePrefab) return;
  ResetVehicle();
}

GameItemVehicle* GarageManager::ChosenVehicle() {
  // The car the player chose last; an older profile holds the main vehicle item's id there. Before any choice the
  // main vehicle is the choice, and a fresh profile keeps it as such.
  const int id = BaseProfile::ResolveValue<int>(VehicleKey, kMainVehicleId);
  auto* chosen = dynamic_cast<GameItemVehicle*>(ItemsManager::GetItem(id));
  if (chosen && chosen->VehiclePrefab) return chosen;
  return dynamic_cast<GameItemVehicle*>(ItemsManager::GetItem(kMainVehicleId));
}

void GarageManager::ResetVehicle() {
  GameItemVehicle* item = ChosenVehicle();
  if (!item || !item->VehiclePrefab || !MainRespawner) return;
  MainRespawner->SetNewObject(item->VehiclePrefab.Get(), RespawnedObjectType::None, true);
}

void GarageManager::SetVehicle(const GameItemVehicle& item) {
  ControlableObjectRespawner* respawner = MainRespawner.Get();
  if (!respawner || !item.VehiclePrefab || respawner->ObjectPrefab == item.VehiclePrefab) return;
  // Kept, so that the garage holds this car again after a resurrection and in the next game.
  BaseProfile::StoreValue(item.ID, VehicleKey);
  if (bay::GarageSensor* sensor = GarageSensor.Get()) {
    sensor->SpawnNewVehicle(item.VehiclePrefab.Get());
  } else {
    respawner->SetNewObject(item.VehiclePrefab.Get(), RespawnedObjectType::None, true);
  }
}

void GarageManager::ResetLuxuryVehicle() {
  for (const Ref<ControlableObjectRespawner>& r : AllVehiclesRespawner)
    if (r) r->SetNewObject(r->ObjectPrefab.Get(), RespawnedObjectType::None, true);
  for (const Ref<SceneObject>& gun : guns)
    if (gun) gun->SetActive(true);
}

}  // namespace bay
