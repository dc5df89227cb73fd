#pragma once
/// Asks the player to reach a point on foot.

#include "missions/tasks/base_task.h"
#include "missions/tasks/qwest_point.h"

namespace bay {

class ReachPointTask : public BaseTask {
 public:
  Vec3 PointPosition{0};
  float AdditionalPointRadius = 0;

  void TaskStart() override;
  void Release() override;
  void PointReachedEvent(const Vec3& position, BaseTask* task) override;

 private:
  Ref<QwestPoint> point;
};

}  // namespace bay
