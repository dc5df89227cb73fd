#include "missions/tasks/counter_task.h"

namespace bay {

void CounterTask::Init(Qwest* qwest) {
  BaseTask::Init(qwest);
  checkedCount = 0;
}

void CounterTask::TaskStart() {
  if (++checkedCount < TaskChecksCount) {
    StartDialog(DialogData);
    MoveTo(ReturnTask);
  } else {
    MoveTo(NextTask);
  }
}

}  // namespace bay
