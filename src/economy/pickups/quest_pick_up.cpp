#include "economy/pickups/quest_pick_up.h"

#include "missions/events/game_event_manager.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

void QuestPickUp::Take() {
  GameEventManager::Instance().Event().PickedQwestItemEvent(GetTransform().Position(), PickupType, RelatedTask);
  if (PoolManager* pools = PoolManager::TryInstance(); !pools || !pools->ReturnToPool(this))
    SceneObject::Destroy(Owner());
}

}  // namespace bay
