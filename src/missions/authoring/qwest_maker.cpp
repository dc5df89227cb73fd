#include "missions/authoring/qwest_maker.h"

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
      tasks.back()->NextTask = task.get();
      task->PrevTask = tasks.back();
    }
    tasks.push_back(task.get());
    nodes.push_back(node);
    owned.push_back(std::move(task));
  }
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
  for (int i = 0; i < container->ChildCount(); ++i) {
    SceneObject* child = container->Child(i);
    auto* node = child->Get<QwestNode>();
    if (!child->ActiveInHierarchy() || !node) continue;
    try {
      auto qwest = node->ToPo();
      qwest->Name = child->name;
      Qwest& built = *qwest;
      qwests.push_back(std::move(qwest));
      QwestNodeBypass(qwests, *node, built);
    } catch (const std::exception& e) {
      // A mission whose links point out of it cannot be built; the others still are.
      Log::Error("{}", e.what());
    }
  }
  return qwests;
}

void QwestMaker::QwestNodeBypass(std::vector<std::unique_ptr<Qwest>>& qwests, QwestNode& node, Qwest& qwest) {
  for (int i = 0; i < node.Owner().ChildCount(); ++i) {
    SceneObject* child = node.Owner().Child(i);
    auto* childNode = child->Get<QwestNode>();
    if (!child->ActiveInHierarchy() || !childNode) continue;
    auto next = childNode->ToPo();
    next->Name = child->name;
    next->ParentQwest = &qwest;
    qwest.QwestTree.push_back(next.get());
    Qwest& built = *next;
    qwests.push_back(std::move(next));
    QwestNodeBypass(qwests, *childNode, built);
  }
}

}  // namespace bay
