/*
 * Builds the run-time missions from the authored tree of scene objects. Rebuild walks the
 * container's children, and BuildBranch and QwestNodeBypass call each other to go down through the
 * follow-ups. QwestNode::ToPo makes one mission with its tasks, and BuildBranch links it to its
 * parent. The returned vector owns the missions, while ParentQwest and QwestTree are plain
 * pointers between them, so it has to outlive their use.
 */
#include "missions/authoring/qwest_maker.h"

#include <stdexcept>

#include <fmt/format.h>

#include "hud/marks/mark_for_mini_map.h"
#include "missions/authoring/task_node.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace bay {

std::unique_ptr<Qwest> QwestNode::ToPo() {
  std::vector<std::unique_ptr<BaseTask>> owned;
  std::vector<BaseTask*> tasks;
  std::vector<TaskNode*> nodes;
  for (int i = 0; i < Owner().ChildCount(); ++i) {
    auto* node = Owner().Child(i)->Get<TaskNode>();
    if (!node) continue;
    auto task = node->ToPo();
    if (!tasks.empty()) {
      // Tasks are first chained in the order of the children; this is the default that authored
      // links may replace below.
      tasks.back()->NextTask = task.get();
      task->PrevTask = tasks.back();
    }
    tasks.push_back(task.get());
    nodes.push_back(node);
    owned.push_back(std::move(task));
  }
  // A mission without a task would start and then wait for ever with nothing to do.
  if (tasks.empty()) throw std::runtime_error(fmt::format("Mission {} has no task", Owner().name));
  // A second pass, because a link may point to a task further down that did not exist in the
  // first. It needs tasks[i] and nodes[i] to belong together, which is why both are filled side by
  // side.
  for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->ProceedTaskLinks(*tasks[i], tasks, nodes);
  auto qwest = std::make_unique<Qwest>(std::move(owned));
  MarkForMiniMap* mark = MMMark.Get();
  qwest->MMMarkId = mark ? mark->GetTransform().SiblingIndex() : -1;
  qwest->QwestTitle = QwestTitle;
  qwest->Rewards = Rewards;
  qwest->ShowQwestCompletePanel = ShowQwestCompletePanel;
  qwest->TimerValue = TimerValue;
  qwest->RepeatableQuest = RepeatableQuest;
  qwest->StartDialog = StartDialog;
  qwest->EndDialog = EndDialog;
  SceneObject* start = StartPosition.Get();
  qwest->StartPosition = start ? start->transform.Position() : GetTransform().Position();
  qwest->AdditionalStartPointRadius = AdditionalPointRadius;
  return qwest;
}

std::vector<std::unique_ptr<Qwest>> QwestMaker::Rebuild() {
  std::vector<std::unique_ptr<Qwest>> qwests;
  if (!GetInParent<GameEventManager>()) {
    Log::Error("GameEventManager not found");
    return qwests;
  }
  SceneObject* container = Owner().Child(0);
  if (!container) {
    Log::Error("QwestContainer not found");
    return qwests;
  }
  for (int i = 0; i < container->ChildCount(); ++i) BuildBranch(qwests, *container->Child(i), nullptr);
  return qwests;
}

void QwestMaker::QwestNodeBypass(std::vector<std::unique_ptr<Qwest>>& qwests, QwestNode& node, Qwest& qwest) {
  for (int i = 0; i < node.Owner().ChildCount(); ++i) BuildBranch(qwests, *node.Owner().Child(i), &qwest);
}

void QwestMaker::BuildBranch(std::vector<std::unique_ptr<Qwest>>& qwests, SceneObject& child, Qwest* parent) {
  auto* node = child.Get<QwestNode>();
  // An inactive node drops its whole branch, since its follow-ups are reached only through it.
  // Task nodes among the children have no QwestNode and are passed over here.
  if (!child.ActiveInHierarchy() || !node) return;
  std::unique_ptr<Qwest> qwest;
  try {
    qwest = node->ToPo();
  } catch (const std::exception& e) {
    // A mission that cannot be built is left out with the missions that follow it; its siblings still are built.
    Log::Error("{}", e.what());
    return;
  }
  qwest->Name = child.name;
  if (parent) {
    qwest->ParentQwest = parent;
    parent->QwestTree.push_back(qwest.get());
  }
  // Taken before the move, which leaves qwest empty. The mission itself stays at its address even
  // when the vector grows, so the reference and the parent links remain valid.
  Qwest& built = *qwest;
  qwests.push_back(std::move(qwest));
  // Going down before the next sibling gives the order: A with follow-up B, then sibling C, comes
  // out as A, B, C.
  QwestNodeBypass(qwests, *node, built);
}

}  // namespace bay
