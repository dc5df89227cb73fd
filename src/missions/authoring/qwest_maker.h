#pragma once
/// The authored mission tree: under a `QwestMaker` lies a container whose children are mission nodes; a mission
/// node holds its task nodes and the mission nodes of its follow-ups, nested to any depth.

#include <memory>
#include <string>
#include <vector>

#include "missions/engine/qwest.h"
#include "platform/core/component.h"

namespace bay {

class MarkForMiniMap;

class QwestNode : public Component {
 public:
  std::string QwestTitle;
  UniversalReward Rewards;
  bool ShowQwestCompletePanel = false;
  float TimerValue = 0;  ///< s; positive makes the mission timed.
  bool RepeatableQuest = false;
  Ref<bay::MarkForMiniMap> MMMark;  ///< One of the children of the manager's mark list.
  std::string StartDialog;
  std::string EndDialog;
  Ref<SceneObject> StartPosition;  ///< None: the node's own position.
  float AdditionalPointRadius = 0;
  bool IsDebug = false;

  /// Builds the mission with its tasks; the links authored on the task nodes replace the order of the children.
  /// Throws for a node without a task node or with a link to another mission's task node.
  std::unique_ptr<Qwest> ToPo();
};

class QwestMaker : public Component {
 public:
  /// Every mission of the tree, parents before their follow-ups, depth first; empty (and logged) when the maker
  /// is not under the event manager or has no container.
  std::vector<std::unique_ptr<Qwest>> Rebuild();

 private:
  void QwestNodeBypass(std::vector<std::unique_ptr<Qwest>>& qwests, QwestNode& node, Qwest& qwest);
  /// Builds the mission of `child`, when it is an active mission node, and its follow-ups after `parent`'s.
  void BuildBranch(std::vector<std::unique_ptr<Qwest>>& qwests, SceneObject& child, Qwest* parent);
};

}  // namespace bay
