#pragma once
/// Repeats a stretch of its mission a number of times.

#include "missions/tasks/base_task.h"

namespace bay {

class CounterTask : public BaseTask {
 public:
  int TaskChecksCount = 0;
  BaseTask* ReturnTask = nullptr;

  void Init(Qwest* qwest) override;
  void TaskStart() override;

 private:
  int checkedCount = 0;
};

}  // namespace bay
