#pragma once
/// Asks the player to get into a matching vehicle, with screen marks on the nearest ones.

#include "missions/tasks/base_task.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

class QwestVehicleSpot;

class StealAVehicleTask : public BaseTask {
 public:
  VehicleList SpecificVehicleName = VehicleList::None;
  bay::VehicleType VehicleType = VehicleType::Any;
  int countVisualMarks = 0;
  std::string markVisualType;
  /// When set, only the vehicle waiting at this spot will do: a job that hands the player its own car marks no
  /// stranger's of the same model, which the traffic may drive past nearer to him.
  Ref<QwestVehicleSpot> vehicleSpot;
  /// Marks only vehicles that nobody drives while there are any about, so that a job that takes any car does not
  /// lead the player to pull a driver out (a crime) when a parked one would do; any matching vehicle still counts.
  bool MarkFreeVehiclesFirst = false;

  void TaskStart() override;
  void Release() override;
  /// The vehicle waiting at `vehicleSpot`, while there is one: on foot the arrow leads to it. Without a spot, none.
  SceneObject* TaskTarget() override;
  void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;
  bool CheckCondition(const DrivableVehicle* vehicle) const;
};

}  // namespace bay
