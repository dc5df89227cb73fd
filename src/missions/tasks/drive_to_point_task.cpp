/*
 * Sends the player, who must already be driving, to a mission point that accepts a matching
 * vehicle; getting out or dying on the way steps the mission back.
 */
#include "missions/tasks/drive_to_point_task.h"

#include "missions/events/game_event_manager.h"
#include "missions/tasks/vehicle_match.h"

namespace bay {

void DriveToPointTask::TaskStart() {
  if (!PlayerIsDriving()) {
    StepBack();
    return;
  }
  StartDialog(DialogData);
  if (QwestVehiclePoint* p =
          PlaceMissionPoint(GameEventManager::Instance().QwestVehiclePointPrefab.Get(), point, PointPosition))
    p->SetRadius(PointRadius);
}

void DriveToPointTask::PointReachedByVehicleEvent(const Vec3& /*position*/, BaseTask* task, DrivableVehicle* vehicle) {
  // The event names the task its point belongs to; a vehicle of the wrong model or kind leaves the
  // point in place.
  if (task != this || !VehicleMatchesModel(vehicle, SpecificVehicleName) || !VehicleMatchesKind(vehicle, VehicleType))
    return;
  ReturnMissionPoint(point);
  MoveTo(NextTask);
}

void DriveToPointTask::GetOutVehicleEvent(DrivableVehicle* /*vehicle*/) { StepBack(); }

void DriveToPointTask::PlayerDeadEvent(DethType /*type*/) { StepBack(); }

void DriveToPointTask::Release() { ReturnMissionPoint(point); }

}  // namespace bay
