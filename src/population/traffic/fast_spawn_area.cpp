#include "population/traffic/fast_spawn_area.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace bay {

bool FastSpawnArea::PlayerInArea() {
  // A report from a later time than now was made on a clock since restarted.
  const double since = Time::Now() - lastTimeTriggerStay;
  return lastTimeTriggerStay != 0 && since >= 0 && since < dt;
}

void FastSpawnArea::OnTriggerStay(Collider& other) {
  if (DebugLog) Log::Info("{}", other.Owner().name);
  if (!other.Owner().CompareTag("Player")) return;
  if (DebugLog) Log::Info("Игрок в зоне.");
  lastTimeTriggerStay = Time::Now();
}

}  // namespace bay
