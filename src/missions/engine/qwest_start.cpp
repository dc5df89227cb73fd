/*
 * Turns a trigger contact with an object carrying a `CharacterSensor` into a mission start, then
 * gives the trigger up.
 */
#include "missions/engine/qwest_start.h"

#include "missions/events/game_event_manager.h"
#include "platform/physics/collider.h"
#include "player/character/player.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

void QwestStart::OnTriggerEnter(Collider& other) { OnTouchedBy(other.Owner()); }

void QwestStart::OnTouchedBy(SceneObject& touching) {
  GameEventManager& events = GameEventManager::Instance();
  // During a timed mission the touch is ignored and the trigger stays for later.
  if (events.TimeQwestActive() || !touching.Get<CharacterSensor>()) return;
  events.StartQwest(Qwest);
  if (PoolManager* pools = PoolManager::TryInstance(); !pools || !pools->ReturnToPool(this))
    SceneObject::Destroy(Owner());
}

}  // namespace bay
