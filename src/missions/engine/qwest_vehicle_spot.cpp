#include "missions/engine/qwest_vehicle_spot.h"

#include <algorithm>

#include "hud/marks/mark_for_mini_map.h"
#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

SceneObject* QwestVehicleSpot::Vehicle() const {
  SceneObject* v = vehicle.Get();
  return v && v->ActiveInHierarchy() ? v : nullptr;
}

bool QwestVehicleSpot::Needed() const {
  GameEventManager* events = GameEventManager::TryInstance();
  Qwest* qwest = events ? events->FindQwest(QwestName) : nullptr;
  if (!qwest) return false;
  const auto& available = events->AvailableQwests();
  return std::find(available.begin(), available.end(), qwest) != available.end() || Running();
}

bool QwestVehicleSpot::Running() const {
  GameEventManager* events = GameEventManager::TryInstance();
  Qwest* qwest = events ? events->FindQwest(QwestName) : nullptr;
  return qwest &&
         std::find(events->ActiveQwests.begin(), events->ActiveQwests.end(), qwest) != events->ActiveQwests.end();
}

void QwestVehicleSpot::OnStart() {
  if (Needed()) Park();
}

void QwestVehicleSpot::OnPhysicsStep() {
  PlaceMapMark();
  wait -= Time::Delta();
  if (wait > 0) return;
  wait = kCheckInterval;
  if (Vehicle() || !Needed()) return;
  PlayerInteractionsManager* player = PlayerInteractionsManager::Instance();
  if (player && Length(player->GetPlayerPosition() - GetTransform().Position()) < kPlayerClearance) return;
  if (!Clear()) return;
  Park();
}

bool QwestVehicleSpot::Clear() const {
  const SceneObject* prefab = VehicleTemplate.Get();
  const DrivableVehicle* v = prefab ? prefab->Get<DrivableVehicle>() : nullptr;
  const VehicleSpecific* size = v ? v->VehicleSpecificPrefab.Get() : nullptr;
  if (ClearanceLayers == 0 || !size) return true;
  // The vehicle's own box, standing on the spot, a little off the road so that the road itself never counts.
  const Transform& t = GetTransform();
  const Vec3 half(size->MaxWidth * 0.5f, size->MaxHeight * 0.5f, size->MaxLength * 0.5f);
  const Vec3 centre = t.Position() + t.Up() * (half.y + kClearanceLift);
  return !Physics::CheckBox(centre, half, t.Rotation(), ClearanceLayers, TriggerQuery::Ignore);
}

void QwestVehicleSpot::PlaceMapMark() {
  MarkForMiniMap* mark = MapMark.Get();
  if (!mark) return;
  SceneObject* waiting = Vehicle();
  PlayerInteractionsManager* player = PlayerInteractionsManager::Instance();
  bool taken = waiting && player && player->IsDrivingAVehicle() && player->LastDrivableVehicle &&
               &player->LastDrivableVehicle->Owner() == waiting;
  // Before its mission starts the vehicle waits by the mission's own light, whose mark it would cover.
  bool show = waiting && !taken && Running();
  if (show) mark->GetTransform().SetPosition(waiting->transform.Position());
  if (mark->Owner().ActiveSelf() != show) mark->Owner().SetActive(show);
}

void QwestVehicleSpot::Park() {
  SceneObject* prefab = VehicleTemplate.Get();
  PoolManager* pools = PoolManager::TryInstance();
  if (!prefab || !pools) return;
  vehicle = pools->GetFromPool(*prefab, GetTransform().Position(), GetTransform().Rotation());
  // A vehicle sent back to its pool (out of the player's sectors, say) is no longer this spot's: the pool may hand the
  // same object to the traffic, which drives it off, and the spot would take that car for the one waiting here.
  if (SceneObject* parked = vehicle.Get())
    pools->AddBeforeReturnEvent(parked, PoolEventProcessor::PoolEvent::Of(this, &QwestVehicleSpot::Released));
}

void QwestVehicleSpot::Released(SceneObject& returned) {
  if (vehicle.Get() == &returned) vehicle = nullptr;
}

}  // namespace bay
