#pragma once

#include "missions/events/game_event_manager.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

template <class P>
P* BaseTask::PlaceMissionPoint(SceneObject* prefab, Ref<P>& holder, const Vec3& position) {
  if (!prefab) return nullptr;
  PoolManager& pools = PoolManager::Instance();
  SceneObject* object = pools.GetFromPool(*prefab);
  P* point = object ? object->Get<P>() : nullptr;
  if (!point) return nullptr;
  Ref<P>* held = &holder;
  pools.AddBeforeReturnEvent(object, PoolEventProcessor::PoolEvent::Of(nullptr, 0, [this, held](SceneObject& o) {
                               Target = nullptr;
                               if (P* p = o.Get<P>()) p->Task = nullptr;
                               *held = nullptr;
                             }));
  point->Task = this;
  object->SetParent(&GameEventManager::Instance().Owner(), true);
  object->transform.SetPosition(position);
  Target = object;
  holder = point;
  return point;
}

template <class P>
void BaseTask::ReturnMissionPoint(Ref<P>& holder) {
  P* point = holder.Get();
  if (!point) return;
  PoolManager* pools = PoolManager::TryInstance();
  if (!pools || !pools->ReturnToPool(point)) SceneObject::Destroy(point->Owner());
  holder = nullptr;
}

}  // namespace bay
