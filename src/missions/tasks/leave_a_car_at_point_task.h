#pragma once
/// Asks the player to leave a matching vehicle near a point, which then takes the vehicle away.

#include "missions/tasks/base_task.h"
#include "missions/tasks/qwest_point.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

class LeaveACarAtPointTask : public BaseTask {
 public:
  Vec3 PointPosition{0};
  VehicleList SpecificVehicleName = VehicleList::None;
  bay::VehicleType VehicleType = VehicleType::Any;
  float Range = 10;  ///< The vehicle must be left closer than this (m).
  float PointRadius = 2;
  std::string AtPointDialog;

  void TaskStart() override;
  void Release() override;
  void PointReachedByVehicleEvent(const Vec3& position, BaseTask* task, DrivableVehicle* vehicle) override;
  void GetOutVehicleEvent(DrivableVehicle* vehicle) override;
  void PlayerDeadEvent(DethType type) override;
  /// Takes the left vehicle away once the player is out of it, unless the player is in transformer form.
  static Routine ReturnVehicleToPool(Ref<DrivableVehicle> vehicle);

 private:
  Ref<QwestVehiclePoint> point;
};

}  // namespace bay
