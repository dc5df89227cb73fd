#pragma once
/// Asks the player to drive a matching vehicle to a point; getting out or dying steps back.

#include "missions/tasks/base_task.h"
#include "missions/tasks/qwest_point.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

class DriveToPointTask : public BaseTask {
 public:
  Vec3 PointPosition{0};
  VehicleList SpecificVehicleName = VehicleList::None;
  float PointRadius = 2;
  bay::VehicleType VehicleType = VehicleType::Any;

  void TaskStart() override;
  void Release() override;
  void PointReachedByVehicleEvent(const Vec3& position, BaseTask* task, DrivableVehicle* vehicle) override;
  void GetOutVehicleEvent(DrivableVehicle* vehicle) override;
  void PlayerDeadEvent(DethType type) override;

 private:
  Ref<QwestVehiclePoint> point;
};

}  // namespace bay
