/*
 * Runs the mission steps that depend on the player's place or vehicle. TaskStart usually starts
 * the dialog and places a point or search marks; the event handlers then check what happened and
 * call MoveTo to advance or StepBack to retreat. Points are shared by all tasks, so a handler
 * first compares the reported task with itself. Finished runs the base clean-up and then gives
 * back the point or marks that the task still holds.
 */
#include "missions/tasks/location_tasks.h"

#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/utils/search_process.h"

namespace bay {

namespace {
bool PlayerDriving() {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  return interactions && interactions->IsDrivingAVehicle();
}
}  // namespace

// An unset model accepts even a null vehicle, because the first test settles it; with a model set,
// null is refused. Callers that go on to use the vehicle need their own null check.
bool VehicleMatchesModel(const DrivableVehicle* vehicle, VehicleList model) {
  return model == VehicleList::None || (vehicle && vehicle->VehicleSpecificPrefab.Name == model);
}

bool VehicleMatchesKind(const DrivableVehicle* vehicle, VehicleType kind) {
  return kind == VehicleType::Any || (vehicle && vehicle->GetVehicleType() == kind);
}

// ---- Reach a point on foot ----

void ReachPointTask::TaskStart() {
  StartDialog(DialogData);
  // The radius is added to a base scale of 1, so 0 keeps the scale at 1 and 3 makes it 4 on each
  // axis.
  if (QwestPoint* p = PlaceMissionPoint(GameEventManager::Instance().QwestPointPrefab.Get(), point, PointPosition))
    p->GetTransform().SetLocalScale(Vec3(AdditionalPointRadius + 1));
}

void ReachPointTask::PointReachedEvent(const Vec3& /*position*/, BaseTask* task) {
  if (task != this) return;
  // Forgetting the point before MoveTo keeps Finished from returning a point that is already on
  // its way back to the pool.
  point = nullptr;  // the point returns itself to its pool
  MoveTo(NextTask);
}

void ReachPointTask::Finished() {
  BaseTask::Finished();
  ReturnMissionPoint(point);
}

// ---- Drive to a point ----

void DriveToPointTask::TaskStart() {
  // Checked before anything is set up, so a player on foot is sent back without hearing the dialog
  // or leaving a point behind.
  if (!PlayerDriving()) {
    StepBack();
    return;
  }
  StartDialog(DialogData);
  if (QwestVehiclePoint* p =
          PlaceMissionPoint(GameEventManager::Instance().QwestVehiclePointPrefab.Get(), point, PointPosition))
    p->SetRadius(PointRadius);
}

void DriveToPointTask::PointReachedByVehicleEvent(const Vec3& /*position*/, BaseTask* task,
                                                  DrivableVehicle* vehicle) {
  // A wrong vehicle changes nothing: the point stays in place and can report a later arrival.
  if (task != this || !VehicleMatchesModel(vehicle, SpecificVehicleName) || !VehicleMatchesKind(vehicle, VehicleType))
    return;
  // Unlike the point reached on foot, a vehicle point does not return itself, so the task has to
  // do it.
  ReturnMissionPoint(point);
  MoveTo(NextTask);
}

void DriveToPointTask::GetOutVehicleEvent(DrivableVehicle* /*vehicle*/) { StepBack(); }

void DriveToPointTask::PlayerDeadEvent(DethType /*type*/) { StepBack(); }

void DriveToPointTask::Finished() {
  BaseTask::Finished();
  ReturnMissionPoint(point);
}

// ---- Leave a vehicle at a point ----

void LeaveACarAtPointTask::TaskStart() {
  // The dialog starts before the driving check, so it is started even when the task steps back at
  // once.
  StartDialog(DialogData);
  if (!PlayerDriving()) {
    StepBack();
    return;
  }
  if (QwestVehiclePoint* p =
          PlaceMissionPoint(GameEventManager::Instance().QwestVehiclePointPrefab.Get(), point, PointPosition))
    p->SetRadius(PointRadius);
}

void LeaveACarAtPointTask::PointReachedByVehicleEvent(const Vec3& /*position*/, BaseTask* task,
                                                      DrivableVehicle* vehicle) {
  // Arrival only triggers the second dialog. The task is completed in GetOutVehicleEvent, which
  // measures the distance itself and does not need this event to have come.
  if (task == this && VehicleMatchesModel(vehicle, SpecificVehicleName)) StartDialog(AtPointDialog);
}

void LeaveACarAtPointTask::GetOutVehicleEvent(DrivableVehicle* vehicle) {
  // Measured from the vehicle's main rigidbody to the centre of the point, and strictly below
  // Range: with the default 10, a car left 6 m away counts although the trigger radius is only 2.
  bool near = vehicle && Length(vehicle->MainRigidbodyPosition() - PointPosition) < Range;
  if (near && VehicleMatchesModel(vehicle, SpecificVehicleName) && VehicleMatchesKind(vehicle, VehicleType)) {
    // The wait runs on the interactions manager, not on the task, since the mission moves on right
    // after this line.
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
      interactions->StartRoutine(ReturnVehicleToPool(vehicle));
    MoveTo(NextTask);
    return;
  }
  StepBack();
}

void LeaveACarAtPointTask::PlayerDeadEvent(DethType /*type*/) { StepBack(); }

void LeaveACarAtPointTask::Finished() {
  BaseTask::Finished();
  ReturnMissionPoint(point);
}

// The reference is taken by value so that it lives in the routine across frames. While the player
// is still parented to the vehicle it waits, as removing the vehicle then would take its child
// objects along.
Routine LeaveACarAtPointTask::ReturnVehicleToPool(Ref<DrivableVehicle> vehicle) {
  auto playerInside = [vehicle] {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    Player* player = interactions ? interactions->Player.Get() : nullptr;
    DrivableVehicle* v = vehicle.Get();
    return player && v && player->GetTransform().Parent() == &v->GetTransform();
  };
  while (playerInside()) co_await NextFrame();
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* player = interactions ? interactions->Player.Get() : nullptr;
  // The vehicle may have gone during the wait, so it is checked again. With no player at all it is
  // still removed.
  if (DrivableVehicle* v = vehicle.Get(); v && !(player && player->IsTransformer)) {
    PoolManager* pools = PoolManager::TryInstance();
    // Destroying is the fallback for when there is no pool manager or the pool does not take the
    // vehicle.
    if (!pools || !pools->ReturnToPool(v)) SceneObject::Destroy(v->Owner());
  }
  co_await NextFrame();
}

// ---- Steal a vehicle ----

void StealAVehicleTask::TaskStart() {
  auto search = std::make_shared<SearchProcess<DrivableVehicle>>();
  search->countMarks = countVisualMarks;
  search->markType = markVisualType;
  // The condition captures this task, so the search must not be run after the task is gone;
  // Finished drops the marks. It is the same test as in GetIntoVehicleEvent, so a marked vehicle
  // is one that completes the task.
  search->Condition = [this](const DrivableVehicle& v) { return CheckCondition(&v); };
  MakeSearchMarks("StealAVehicleTask", {search});
  StartDialog(DialogData);
}

bool StealAVehicleTask::CheckCondition(const DrivableVehicle* vehicle) const {
  return VehicleMatchesModel(vehicle, SpecificVehicleName) && VehicleMatchesKind(vehicle, VehicleType);
}

void StealAVehicleTask::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
  if (CheckCondition(vehicle)) MoveTo(NextTask);
}

void StealAVehicleTask::Finished() {
  BaseTask::Finished();
  DestroySearchMarks();
}

// ---- Teleport ----

void TeleportPlayerToPositionTask::TaskStart() {
  StartDialog(DialogData);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // The task advances only when the teleport reports success; without a manager or on a refusal it
  // stays current.
  if (interactions && interactions->TeleportPlayerToPosition(targetPosition, targetRotarion)) MoveTo(NextTask);
}

}  // namespace bay
