#include "player/interaction/player_interactions_manager.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "player/managers/player_die_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

PlayerInteractionsManager* PlayerInteractionsManager::Instance() {
  if (PlayerInteractionsManager* p = instance.Get()) return p;
  instance = SceneObject::FindOfType<PlayerInteractionsManager>();
  return instance.Get();
}

Vec3 PlayerInteractionsManager::GetPlayerPosition() const { return GetTransform().Position(); }

bool PlayerInteractionsManager::IsDrivingAVehicle() const {
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  return vehicle && vehicle->controller;
}

bool PlayerInteractionsManager::TeleportPlayerToPosition(const Vec3& position, const Quat& rotation) {
  if (!Player) return false;
  StopRoutine(teleport);
  teleport = StartRoutine(Teleport(position, rotation));
  return true;
}

Routine PlayerInteractionsManager::Teleport(Vec3 position, Quat rotation) {
  // The move waits a frame so that whoever asked finishes its step with the player where it was.
  co_await NextFrame();
  if (bay::Player* player = Player.Get()) player->GetTransform().SetPositionAndRotation(position, rotation);
}

void PlayerInteractionsManager::OnCreate() {
  if (!instance) instance = this;
}

void PlayerInteractionsManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void PlayerInteractionsManager::SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait) {
  if (Player && Player->IsTransformer) return;
  if (!GetInButton || !GetOutButton) {
    Log::Warning("GetOutButton or GetInButton is not set");
    return;
  }
  currentStateForGetInButton = vehicleIn;
  if (wait || outFromCar) {
    StartRoutine(InVehicleButton());
    StartRoutine(OutVehicleButton(vehicleOut));
    return;
  }
  GetInButton->SetActive(vehicleIn);
  GetOutButton->SetActive(vehicleOut);
}

Routine PlayerInteractionsManager::InVehicleButton() {
  co_await Seconds(kButtonWait);
  if (GetInButton) GetInButton->SetActive(currentStateForGetInButton);
}

Routine PlayerInteractionsManager::OutVehicleButton(bool key) {
  co_await Seconds(kButtonWait);
  if (GetOutButton) GetOutButton->SetActive(key);
  outFromCar = false;
}

void PlayerInteractionsManager::DieInCar() {
  if (PlayerDieManager* die = PlayerDieManager::Instance()) {
    die->dieInCar = true;
    die->OnPlayerDie();
  }
}

}  // namespace bay
