/*
 * Sends the player to a point with a vehicle and moves on once he gets out of a matching one near
 * it. TaskStart places the point only while the player drives. Arriving there just starts a
 * dialog; getting out decides the outcome, either handing the vehicle to a routine that removes it
 * or stepping back, as death does. Release gives the point back.
 */
#include "missions/tasks/leave_a_car_at_point_task.h"

#include "missions/events/game_event_manager.h"
#include "missions/tasks/vehicle_match.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

void LeaveACarAtPointTask::TaskStart() {
  StartDialog(DialogData);
  if (!PlayerIsDriving()) {
    StepBack();
    return;
  }
  if (QwestVehiclePoint* p =
          PlaceMissionPoint(GameEventManager::Instance().QwestVehiclePointPrefab.Get(), point, PointPosition))
    p->SetRadius(PointRadius);
}

void LeaveACarAtPointTask::PointReachedByVehicleEvent(const Vec3& /*position*/, BaseTask* task,
                                                      DrivableVehicle* vehicle) {
  if (task == this && VehicleMatchesModel(vehicle, SpecificVehicleName)) StartDialog(AtPointDialog);
}

void LeaveACarAtPointTask::GetOutVehicleEvent(DrivableVehicle* vehicle) {
  // The null check must come first, since the distance reads the vehicle. The comparison is
  // strict: with Range 10, 9.9 m counts and 10 m does not, whatever PointRadius is.
  bool near = vehicle && Length(vehicle->MainRigidbodyPosition() - PointPosition) < Range;
  if (near && VehicleMatchesModel(vehicle, SpecificVehicleName) && VehicleMatchesKind(vehicle, VehicleType)) {
    // The routine is started on the interactions manager and holds its own reference to the
    // vehicle, so it uses nothing of this task after MoveTo.
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
      interactions->StartRoutine(ReturnVehicleToPool(vehicle));
    MoveTo(NextTask);
    return;
  }
  StepBack();
}

void LeaveACarAtPointTask::PlayerDeadEvent(DethType /*type*/) { StepBack(); }

void LeaveACarAtPointTask::Release() { ReturnMissionPoint(point); }

Routine LeaveACarAtPointTask::ReturnVehicleToPool(Ref<DrivableVehicle> vehicle) {
  // Player and vehicle are looked up again on each pass; if either is gone, the wait ends.
  auto playerInside = [vehicle] {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    Player* player = interactions ? interactions->Player.Get() : nullptr;
    DrivableVehicle* v = vehicle.Get();
    return player && v && player->GetTransform().Parent() == &v->GetTransform();
  };
  while (playerInside()) co_await NextFrame();
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* player = interactions ? interactions->Player.Get() : nullptr;
  if (DrivableVehicle* v = vehicle.Get(); v && !(player && player->IsTransformer)) {
    ReturnToPoolOrDestroy(v->Owner());
  }
  co_await NextFrame();
}

}  // namespace bay
