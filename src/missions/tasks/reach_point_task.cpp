/*
 * Places a point scaled by the extra radius and moves on when that point reports the player's
 * arrival. The handler drops its reference first, so Release returns only a point that was never
 * reached.
 */
#include "missions/tasks/reach_point_task.h"

#include "missions/events/game_event_manager.h"

namespace bay {

void ReachPointTask::TaskStart() {
  StartDialog(DialogData);
  if (QwestPoint* p = PlaceMissionPoint(GameEventManager::Instance().QwestPointPrefab.Get(), point, PointPosition))
    p->GetTransform().SetLocalScale(Vec3(AdditionalPointRadius + 1));
}

void ReachPointTask::PointReachedEvent(const Vec3& /*position*/, BaseTask* task) {
  if (task != this) return;
  point = nullptr;  // the point returns itself to its pool
  MoveTo(NextTask);
}

void ReachPointTask::Release() { ReturnMissionPoint(point); }

}  // namespace bay
