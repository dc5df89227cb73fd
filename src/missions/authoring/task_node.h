#pragma once
/// Authored task nodes: each copies its settings into a new task, and its links to other task nodes of the same
/// mission become links between the built tasks.

#include <memory>
#include <string>
#include <vector>

#include "combat/weapons/weapon_name_list.h"
#include "missions/tasks/base_task.h"
#include "platform/core/component.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

class QwestVehicleSpot;

class TaskNode : public Component {
 public:
  std::string TaskText;
  Ref<TaskNode> PrevTask;
  Ref<TaskNode> NextTask;
  float AdditionalTimer = 0;
  std::string DialogData;
  std::string EndDialogData;
  bool IsDebug = false;

  virtual ~TaskNode() = default;
  virtual std::unique_ptr<BaseTask> ToPo();
  virtual void ProceedTaskLinks(BaseTask& task, const std::vector<BaseTask*>& tasks,
                                const std::vector<TaskNode*>& nodes);

 protected:
  /// The built task of a node of this mission; none for no node. Throws for a node of another mission.
  BaseTask* GetBaseTask(const TaskNode* node, const std::vector<BaseTask*>& tasks,
                        const std::vector<TaskNode*>& nodes) const;
  void ToPoBase(BaseTask& task) const;
};

class BuyGameItemTaskNode : public TaskNode {
 public:
  int AddMoneyBeforeStartTask = 0;
  int ItemID = 0;
  bool InGems = false;
  std::unique_ptr<BaseTask> ToPo() override;
};

class CollectItemTaskNode : public TaskNode {
 public:
  int ItemCount = 0;
  bay::QwestPickupType QwestPickupType = QwestPickupType::Phone;
  Faction TagetFaction = Faction::NoneFaction;
  int MarksCount = 2;
  std::string MarksTypeNPC = "Kill";
  std::string MarksTypePickUp = "Pickup";
  std::unique_ptr<BaseTask> ToPo() override;
};

class ComboTaskNode : public TaskNode {
 public:
  bool WeaponDependent = true;
  WeaponNameList RequiredWeapon = WeaponNameList::Any;
  int RequiredComboCount = 10;
  int MarksCount = 0;
  std::string MarksTypeNPC = "Kill";
  std::vector<Faction> MarksFactions;
  std::unique_ptr<BaseTask> ToPo() override;
};

class CounterTaskNode : public TaskNode {
 public:
  int Counts = 0;
  Ref<TaskNode> ReturnTask;
  std::unique_ptr<BaseTask> ToPo() override;
  void ProceedTaskLinks(BaseTask& task, const std::vector<BaseTask*>& tasks,
                        const std::vector<TaskNode*>& nodes) override;
};

class DriveToPointTaskNode : public TaskNode {
 public:
  Ref<SceneObject> PointPosition;  ///< None: the node's own position.
  VehicleList VehicleName = VehicleList::None;
  float PointRadius = 2;
  bay::VehicleType VehicleType = VehicleType::Any;
  std::unique_ptr<BaseTask> ToPo() override;

 protected:
  Vec3 Point() const;
};

class LeaveACarAtPointTaskNode : public DriveToPointTaskNode {
 public:
  std::string AtPointDialog;
  float LeaveRange = 10;
  std::unique_ptr<BaseTask> ToPo() override;
};

class MassacreTaskNode : public TaskNode {
 public:
  int WeaponItemID = 0;
  int RequiredVictimsCount = 50;
  int MarksCount = 5;
  std::string MarksTypeNPC = "Kill";
  std::vector<Faction> MarksFactions;
  std::unique_ptr<BaseTask> ToPo() override;
};

class ReachPointTaskNode : public TaskNode {
 public:
  Ref<SceneObject> PointPosition;  ///< None: the node's own position.
  float AdditionalPointRadius = 0;
  std::unique_ptr<BaseTask> ToPo() override;
};

class StealAVehicleTaskNode : public TaskNode {
 public:
  VehicleList VehicleName = VehicleList::None;
  bay::VehicleType VehicleType = VehicleType::Any;
  int MarksCount = 0;
  std::string MarksType;
  Ref<QwestVehicleSpot> VehicleSpot;  ///< Optional: only the vehicle waiting there will do.
  bool MarkFreeVehiclesFirst = false;  ///< Marks vehicles nobody drives while there are any (default off).
  std::unique_ptr<BaseTask> ToPo() override;
};

class TeleportPlayerToPositionTaskNode : public TaskNode {
 public:
  bool m_LoadPositionFromTargetTransform = false;
  Ref<SceneObject> m_TargetPoint;
  bool UpdatePosition = false;  ///< Not used.

  void SetTarget(const Vec3& position, const Quat& rotation) {
    m_TargetPositon = position;
    m_TargetRotation = rotation;
  }
  void UpdatePostions();
  std::unique_ptr<BaseTask> ToPo() override;

 private:
  Vec3 m_TargetPositon{0};
  Quat m_TargetRotation = kQuatIdentity;
};

}  // namespace bay
