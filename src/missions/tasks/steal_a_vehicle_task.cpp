#include "missions/tasks/steal_a_vehicle_task.h"

#include "missions/engine/qwest_vehicle_spot.h"
#include "missions/tasks/vehicle_match.h"
#include "runtime/utils/search_process.h"

namespace bay {

void StealAVehicleTask::TaskStart() {
  auto search = std::make_shared<SearchProcess<DrivableVehicle>>();
  search->countMarks = countVisualMarks;
  search->markType = markVisualType;
  search->Condition = [this](const DrivableVehicle& v) { return CheckCondition(&v); };
  if (MarkFreeVehiclesFirst) search->Preferred = [](const DrivableVehicle& v) { return FreeToTake(v); };
  MakeSearchMarks("StealAVehicleTask", {search});
  StartDialog(DialogData);
}

bool StealAVehicleTask::CheckCondition(const DrivableVehicle* vehicle) const {
  if (const QwestVehicleSpot* spot = vehicleSpot.Get())
    if (!vehicle || spot->Vehicle() != &vehicle->Owner()) return false;
  return VehicleMatchesModel(vehicle, SpecificVehicleName) && VehicleMatchesKind(vehicle, VehicleType);
}

void StealAVehicleTask::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
  if (CheckCondition(vehicle)) MoveTo(NextTask);
}

SceneObject* StealAVehicleTask::TaskTarget() {
  // The job's own vehicle may stand off the player's line when its giver has done talking (across the road, behind
  // him): its screen mark sits at the view's edge, and a new player walked on up the street.
  if (const QwestVehicleSpot* spot = vehicleSpot.Get())
    if (SceneObject* waiting = spot->Vehicle()) return waiting;
  return BaseTask::TaskTarget();
}

void StealAVehicleTask::Release() { DestroySearchMarks(); }

}  // namespace bay
