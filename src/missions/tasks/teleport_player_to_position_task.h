#pragma once
/// Moves the player to a position and goes on.

#include "missions/tasks/base_task.h"

namespace bay {

class TeleportPlayerToPositionTask : public BaseTask {
 public:
  Vec3 targetPosition{0};
  Quat targetRotarion = kQuatIdentity;

  void TaskStart() override;
};

}  // namespace bay
