#pragma once
/// A mission: a chain of tasks with a title and an optional countdown. The current task receives the game events.

#include <memory>
#include <string>
#include <vector>

#include "missions/tasks/base_task.h"

namespace bay {

class Qwest {
 public:
  static constexpr int MinCharDialogLength = 2;  ///< A dialog text starts only when longer than this.

  std::string Name;        ///< Unique; the key of the saved status.
  std::string QwestTitle;
  float TimerValue = 0;    ///< Seconds; positive makes the mission timed.
  bool RepeatableQuest = false;
  std::vector<std::unique_ptr<BaseTask>> TasksList;

  bool IsTimeQwest() const { return TimerValue > 0; }
  BaseTask* GetCurrentTask() const { return currentTask; }
  void SetCurrentTask(BaseTask* task) { currentTask = task; }

 private:
  BaseTask* currentTask = nullptr;
};

}  // namespace bay
