#include "missions/tasks/qwest_point.h"

#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "platform/physics/collider.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {
/// While another mission's countdown runs the task would not hear the point, so the contact is left alone and the
/// point stays for later.
bool HeardByItsTask(const BaseTask* task) {
  Qwest* timed = GameEventManager::Instance().CurrentTimeQwest;
  return !timed || (task && task->CurrentQwest == timed);
}
}  // namespace

/// Marks the time an arrival is told, through to its end whichever way the tasks leave it.
struct QwestVehiclePoint::Telling {
  Telling() { tellingAnArrival = true; }
  ~Telling() { tellingAnArrival = false; }
};

void QwestPoint::OnTouchedBy(SceneObject& touching) {
  if (!touching.Get<CharacterSensor>() || !HeardByItsTask(Task)) return;
  GameEventManager::Instance().Event().PointReachedEvent(GetTransform().Position(), Task);
  Task = nullptr;
  if (PoolManager* pools = PoolManager::TryInstance(); !pools || !pools->ReturnToPool(this))
    SceneObject::Destroy(Owner());
}

void QwestPoint::OnTriggerEnter(Collider& other) { OnTouchedBy(other.Owner()); }

void QwestVehiclePoint::SetRadius(float triggerRadius) {
  if (auto* sphere = Owner().Get<SphereCollider>()) sphere->SetRadius(triggerRadius);
}

float QwestVehiclePoint::TriggerRadius() const {
  auto* sphere = Owner().Get<SphereCollider>();
  return sphere ? sphere->Radius() : 0;
}

void QwestVehiclePoint::OnTriggerEnter(Collider& other) { OnTouchedBy(other.Owner()); }

void QwestVehiclePoint::OnTriggerStay(Collider& other) { OnTouchedBy(other.Owner()); }

// Contacts come after the step's callbacks, so what they found in the last step is read here before this step's.
void QwestVehiclePoint::OnPhysicsStep() {
  inside = touched;
  touched = false;
  placed = false;
}

void QwestVehiclePoint::OnEnable() {
  inside = touched = false;
  placed = tellingAnArrival;
}

void QwestVehiclePoint::OnDisable() { inside = touched = false; }

bool QwestVehiclePoint::PlayersPresence(const SceneObject& touching) const {
  if (touching.Get<CharacterSource>()) return true;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  DrivableVehicle* vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
  return vehicle && touching.transform.IsChildOf(vehicle->GetTransform());
}

void QwestVehiclePoint::OnTouchedBy(SceneObject& touching) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (placed || !interactions || !interactions->IsDrivingAVehicle() || !PlayersPresence(touching)) return;
  // One arrival however many of the car's colliders come in, and none again while it stays.
  const bool arrives = !inside && !touched;
  touched = true;
  if (!arrives) return;
  const Telling telling;
  GameEventManager::Instance().Event().PointReachedByVehicleEvent(GetTransform().Position(), Task,
                                                                  interactions->LastDrivableVehicle.Get());
}

}  // namespace bay
