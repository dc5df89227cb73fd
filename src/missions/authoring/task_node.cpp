/*
 * Builds runtime tasks from authored nodes in two passes. ToPo first makes a task of the matching
 * type, with its settings but no links, and hands ownership to the caller. ProceedTaskLinks then
 * turns node references into task pointers, which needs the referenced nodes to have their tasks
 * already. The two passes meet in two lists that must keep the same order: a node's position in
 * one is its task's position in the other.
 */
#include "missions/authoring/task_node.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "missions/tasks/buy_game_item_task.h"
#include "missions/tasks/collect_items_task.h"
#include "missions/tasks/combo_task.h"
#include "missions/tasks/counter_task.h"
#include "missions/tasks/drive_to_point_task.h"
#include "missions/tasks/leave_a_car_at_point_task.h"
#include "missions/tasks/massacre_task.h"
#include "missions/tasks/reach_point_task.h"
#include "missions/tasks/steal_a_vehicle_task.h"
#include "missions/tasks/teleport_player_to_position_task.h"
#include "platform/core/scene_object.h"

namespace bay {

std::unique_ptr<BaseTask> TaskNode::ToPo() {
  auto task = std::make_unique<BaseTask>();
  ToPoBase(*task);
  return task;
}

// Copies the settings that all kinds of task share. NextTask and PrevTask are left out, because
// the tasks they lead to may not exist yet.
void TaskNode::ToPoBase(BaseTask& task) const {
  task.TaskText = TaskText;
  task.DialogData = DialogData;
  task.EndDialogData = EndDialogData;
  task.AdditionalTimer = AdditionalTimer;
}

// Finds the node by pointer identity and returns the task at the same index: the third entry of
// nodes gives tasks[2]. tasks must be at least as long as nodes, because the index isn't checked
// against it. The returned pointer doesn't own the task.
BaseTask* TaskNode::GetBaseTask(const TaskNode* node, const std::vector<BaseTask*>& tasks,
                                const std::vector<TaskNode*>& nodes) const {
  if (!node) return nullptr;
  auto it = std::find(nodes.begin(), nodes.end(), node);
  if (it == nodes.end()) {
    const TaskNode* next = NextTask.Get();
    SceneObject* parent = Owner().Parent();
    // The placeholders are numbered because the parent, passed last, is printed first: parent M,
    // node A in slot 3 and next node B in slot 4 read M->A(3)-B(4).
    throw std::runtime_error(fmt::format("TaskNode-Task corresponding failed {4}->{0}({1})-{2}({3}) ", Owner().name,
                                         Id().slot, next ? next->Owner().name : std::string("null"),
                                         next ? next->Id().slot : 0u, parent ? parent->name : std::string()));
  }
  return tasks[static_cast<size_t>(it - nodes.begin())];
}

void TaskNode::ProceedTaskLinks(BaseTask& task, const std::vector<BaseTask*>& tasks,
                                const std::vector<TaskNode*>& nodes) {
  task.NextTask = GetBaseTask(NextTask.Get(), tasks, nodes);
  task.PrevTask = GetBaseTask(PrevTask.Get(), tasks, nodes);
}

std::unique_ptr<BaseTask> BuyGameItemTaskNode::ToPo() {
  auto task = std::make_unique<BuyGameItemTask>();
  task->AddMoneyBeforeStartTask = AddMoneyBeforeStartTask;
  task->ItemID = ItemID;
  task->InGems = InGems;
  ToPoBase(*task);
  return task;
}

std::unique_ptr<BaseTask> CollectItemTaskNode::ToPo() {
  auto task = std::make_unique<CollectItemsTask>();
  task->InitialCountToCollect = ItemCount;
  task->PickupType = QwestPickupType;
  task->TargetFaction = TagetFaction;
  task->MarksCount = MarksCount;
  task->MarksTypeNPC = MarksTypeNPC;
  task->MarksTypePickUp = MarksTypePickUp;
  ToPoBase(*task);
  return task;
}

std::unique_ptr<BaseTask> ComboTaskNode::ToPo() {
  auto task = std::make_unique<ComboTask>();
  task->WeaponDependent = WeaponDependent;
  task->RequiredWeapon = RequiredWeapon;
  task->RequiredComboCount = RequiredComboCount;
  task->MarksCount = MarksCount;
  task->MarksTypeNPC = MarksTypeNPC;
  task->MarksFactions = MarksFactions;
  ToPoBase(*task);
  return task;
}

std::unique_ptr<BaseTask> CounterTaskNode::ToPo() {
  auto task = std::make_unique<CounterTask>();
  task->TaskChecksCount = Counts;
  ToPoBase(*task);
  return task;
}

void CounterTaskNode::ProceedTaskLinks(BaseTask& task, const std::vector<BaseTask*>& tasks,
                                       const std::vector<TaskNode*>& nodes) {
  TaskNode::ProceedTaskLinks(task, tasks, nodes);
  // The cast is unchecked, so task must be the CounterTask that this node's own ToPo made.
  static_cast<CounterTask&>(task).ReturnTask = GetBaseTask(ReturnTask.Get(), tasks, nodes);
}

// The position is read when the task is built, so moving the point later doesn't change a task
// already made.
Vec3 DriveToPointTaskNode::Point() const {
  SceneObject* point = PointPosition.Get();
  return point ? point->transform.Position() : GetTransform().Position();
}

std::unique_ptr<BaseTask> DriveToPointTaskNode::ToPo() {
  auto task = std::make_unique<DriveToPointTask>();
  task->PointPosition = Point();
  task->SpecificVehicleName = VehicleName;
  task->PointRadius = PointRadius;
  task->VehicleType = VehicleType;
  ToPoBase(*task);
  return task;
}

// Repeats the parent's copying instead of calling its ToPo, which would create a DriveToPointTask.
std::unique_ptr<BaseTask> LeaveACarAtPointTaskNode::ToPo() {
  auto task = std::make_unique<LeaveACarAtPointTask>();
  task->PointPosition = Point();
  task->SpecificVehicleName = VehicleName;
  task->PointRadius = PointRadius;
  task->VehicleType = VehicleType;
  task->AtPointDialog = AtPointDialog;
  task->Range = LeaveRange;
  ToPoBase(*task);
  return task;
}

std::unique_ptr<BaseTask> MassacreTaskNode::ToPo() {
  auto task = std::make_unique<MassacreTask>();
  task->WeaponItemID = WeaponItemID;
  task->RequiredVictimsCount = RequiredVictimsCount;
  task->MarksCount = MarksCount;
  task->MarksTypeNPC = MarksTypeNPC;
  task->MarksFactions = MarksFactions;
  ToPoBase(*task);
  return task;
}

std::unique_ptr<BaseTask> ReachPointTaskNode::ToPo() {
  auto task = std::make_unique<ReachPointTask>();
  SceneObject* point = PointPosition.Get();
  task->PointPosition = point ? point->transform.Position() : GetTransform().Position();
  task->AdditionalPointRadius = AdditionalPointRadius;
  ToPoBase(*task);
  return task;
}

std::unique_ptr<BaseTask> StealAVehicleTaskNode::ToPo() {
  auto task = std::make_unique<StealAVehicleTask>();
  task->SpecificVehicleName = VehicleName;
  task->VehicleType = VehicleType;
  task->countVisualMarks = MarksCount;
  task->markVisualType = MarksType;
  // The spot isn't a task node, so it is passed on directly and needs no lookup in the linking
  // pass.
  task->vehicleSpot = VehicleSpot;
  task->MarkFreeVehiclesFirst = MarkFreeVehiclesFirst;
  ToPoBase(*task);
  return task;
}

// Without the flag or a target, the stored position and rotation remain, whether from SetTarget,
// an earlier refresh or the defaults.
void TeleportPlayerToPositionTaskNode::UpdatePostions() {
  SceneObject* target = m_TargetPoint.Get();
  if (!m_LoadPositionFromTargetTransform || !target) return;
  m_TargetPositon = target->transform.Position();
  m_TargetRotation = target->transform.Rotation();
}

std::unique_ptr<BaseTask> TeleportPlayerToPositionTaskNode::ToPo() {
  // Must come before the copying below, or the task would get the target's earlier position.
  // Building the task can therefore change the node.
  UpdatePostions();
  auto task = std::make_unique<TeleportPlayerToPositionTask>();
  task->targetPosition = m_TargetPositon;
  task->targetRotarion = m_TargetRotation;
  ToPoBase(*task);
  return task;
}

}  // namespace bay
