#pragma once
/// A mission: a chain of tasks with a title, an optional countdown, start and end dialogs, a reward and a map mark.
/// The current task receives the game events; the mission moves on only through `MoveToTask`.

#include <memory>
#include <string>
#include <vector>

#include "missions/engine/universal_reward.h"
#include "missions/tasks/base_task.h"
#include "platform/math/math.h"

namespace bay {

class MarkForMiniMap;

class Qwest {
 public:
  static constexpr int MinCharDialogLength = 2;  ///< A dialog text starts only when longer than this.

  std::string Name;  ///< Unique; the key of the saved status.
  std::string QwestTitle;
  UniversalReward Rewards;
  bool ShowQwestCompletePanel = false;
  float TimerValue = 0;  ///< Seconds; positive makes the mission timed.
  bool RepeatableQuest = false;
  int MMMarkId = -1;                        ///< Index of the mission's mark among the manager's mark list; -1 for none.
  Ref<bay::MarkForMiniMap> MarkForMiniMap;  ///< Looked up on first use.
  std::vector<std::unique_ptr<BaseTask>> TasksList;
  Qwest* ParentQwest = nullptr;
  std::vector<Qwest*> QwestTree;  ///< The missions that follow this one.
  Vec3 StartPosition{0};
  float AdditionalStartPointRadius = 0;
  std::string StartDialog;
  std::string EndDialog;

  Qwest() = default;
  explicit Qwest(std::vector<std::unique_ptr<BaseTask>> tasksList);
  Qwest(const Qwest&) = delete;

  bool IsTimeQwest() const { return TimerValue > 0; }
  void Init();
  void MoveToTask(BaseTask* task);
  BaseTask* GetCurrentTask() const { return currentTask; }
  void SetCurrentTask(BaseTask* task) { currentTask = task; }
  std::string GetQwestStatus() const;
  SceneObject* GetQwestTarget() const;
  /// Starts a dialog from its text; a text that cannot be played is logged and skipped.
  static void StartDialogText(const std::string& dialog);

 private:
  void StartSelectedDialog(const std::string& dialog);
  void Complete();

  BaseTask* currentTask = nullptr;
};

}  // namespace bay
