#pragma once
/// Tasks about where the player is and what the player drives: reach a point on foot, drive to a point, leave a
/// vehicle at a point, get into a matching vehicle, be moved to a position.

#include "missions/tasks/base_task.h"
#include "missions/tasks/qwest_point.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

/// A vehicle matches when the model is unset or equal and the kind is `Any` or equal.
bool VehicleMatchesModel(const DrivableVehicle* vehicle, VehicleList model);
bool VehicleMatchesKind(const DrivableVehicle* vehicle, VehicleType kind);

class ReachPointTask : public BaseTask {
 public:
  Vec3 PointPosition{0};
  float AdditionalPointRadius = 0;

  void TaskStart() override;
  void Finished() override;
  void PointReachedEvent(const Vec3& position, BaseTask* task) override;

 private:
  Ref<QwestPoint> point;
};

class DriveToPointTask : public BaseTask {
 public:
  Vec3 PointPosition{0};
  VehicleList SpecificVehicleName = VehicleList::None;
  float PointRadius = 2;
  bay::VehicleType VehicleType = VehicleType::Any;

  void TaskStart() override;
  void Finished() override;
  void PointReachedByVehicleEvent(const Vec3& position, BaseTask* task, DrivableVehicle* vehicle) override;
  void GetOutVehicleEvent(DrivableVehicle* vehicle) override;
  void PlayerDeadEvent(DethType type) override;

 private:
  Ref<QwestVehiclePoint> point;
};

class LeaveACarAtPointTask : public BaseTask {
 public:
  Vec3 PointPosition{0};
  VehicleList SpecificVehicleName = VehicleList::None;
  bay::VehicleType VehicleType = VehicleType::Any;
  float Range = 10;  ///< The vehicle must be left closer than this (m).
  float PointRadius = 2;
  std::string AtPointDialog;

  void TaskStart() override;
  void Finished() override;
  void PointReachedByVehicleEvent(const Vec3& position, BaseTask* task, DrivableVehicle* vehicle) override;
  void GetOutVehicleEvent(DrivableVehicle* vehicle) override;
  void PlayerDeadEvent(DethType type) override;
  /// Takes the left vehicle away once the player is out of it, unless the player is in transformer form.
  static Routine ReturnVehicleToPool(Ref<DrivableVehicle> vehicle);

 private:
  Ref<QwestVehiclePoint> point;
};

class StealAVehicleTask : public BaseTask {
 public:
  VehicleList SpecificVehicleName = VehicleList::None;
  bay::VehicleType VehicleType = VehicleType::Any;
  int countVisualMarks = 0;
  std::string markVisualType;

  void TaskStart() override;
  void Finished() override;
  void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;
  bool CheckCondition(const DrivableVehicle* vehicle) const;
};

class TeleportPlayerToPositionTask : public BaseTask {
 public:
  Vec3 targetPosition{0};
  Quat targetRotarion = kQuatIdentity;

  void TaskStart() override;
};

}  // namespace bay
