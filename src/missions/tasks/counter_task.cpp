#include "missions/tasks/counter_task.h"

namespace bay {

void CounterTask::Init(Qwest* qwest) {
  BaseTask::Init(qwest);
  checkedCount = 0;
}

void CounterTask::TaskStart() {
  if (++checkedCount < TaskChecksCount) {
    StartDialog(DialogData);
    // Without a stretch to run again the mission ends here, and a count would promise more to come.
    if (ReturnTask) SayProgress(checkedCount, TaskChecksCount);
    MoveTo(ReturnTask);
  } else {
    MoveTo(NextTask);
  }
}

}  // namespace bay
