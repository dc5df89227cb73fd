#include "combat/entities/entity_manager.h"

#include <algorithm>
#include <limits>

#include "camera_input/rig/camera_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/damage/hit_entity.h"
#include "player/managers/player_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/ragdoll/ragdoll_status.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/police/police_siren.h"

namespace bay {

EntityManager& EntityManager::Instance() {
  static EntityManager instance;
  return instance;
}

bool EntityManager::Contains(const std::vector<Ref<HitEntity>>& set, const HitEntity* e) {
  if (!e) return false;
  return std::any_of(set.begin(), set.end(), [&](const Ref<HitEntity>& r) { return r.RawId() == e->Id(); });
}

void EntityManager::Insert(std::vector<Ref<HitEntity>>& set, HitEntity* e) {
  if (!e || Contains(set, e)) return;
  // Drop entries of destroyed entities while here, so the sets do not grow over a long session.
  std::erase_if(set, [](const Ref<HitEntity>& r) { return !r; });
  set.emplace_back(e);
}

void EntityManager::Erase(std::vector<Ref<HitEntity>>& set, const HitEntity* e) {
  if (!e) return;
  std::erase_if(set, [&](const Ref<HitEntity>& r) { return r.RawId() == e->Id(); });
}

HitEntity* EntityManager::Player() const {
  for (auto& p : players)
    if (HitEntity* e = p.Get()) return e;
  return nullptr;
}

void EntityManager::Register(HitEntity* enemy) {
  Insert(enemies, enemy);
  Erase(killedEntities, enemy);
}

void EntityManager::RegisterPlayer(HitEntity* player) { Insert(players, player); }

void EntityManager::OnDeath(HitEntity* enemy) {
  if (!enemy) return;
  HitEntity* player = Player();
  if (!PlayerKillEvent.Empty() && player && enemy->LastHitOwner.Get() == player) PlayerKillEvent.Raise(enemy);
  MarkKilled(enemy);
}

void EntityManager::MarkKilled(HitEntity* entity) {
  if (!entity) return;
  Insert(killedEntities, entity);
  Erase(enemies, entity);
}

bool EntityManager::EntityWasKilled(const HitEntity* entity) const { return Contains(killedEntities, entity); }

HitEntity* EntityManager::Find(const Vec3& pos, float radius, std::string_view ignoreTag) const {
  HitEntity* best = nullptr;
  float bestSq = radius * radius;
  for (auto& r : enemies) {
    HitEntity* e = r.Get();
    if (!e || e->Owner().CompareTag(ignoreTag)) continue;
    float sq = SqrLength(e->GetTransform().Position() - pos);
    if (sq < bestSq) {
      bestSq = sq;
      best = e;
    }
  }
  return best;
}

}  // namespace bay

namespace bay {

void EntityManager::RegisterLivingRagdoll(HitEntity* ragdoll) { Insert(livingRagdolls, ragdoll); }

void EntityManager::UnregisterRagdoll(HitEntity* ragdoll) { Erase(livingRagdolls, ragdoll); }

void EntityManager::ReturnAllLivingRagdollsAroundPoint(const Vec3& point, float radius) {
  lastRagdollSweep = {point, radius};
  PoolManager* pools = PoolManager::TryInstance();
  // A death unregisters the ragdoll, so the walk runs over a copy.
  std::vector<Ref<HitEntity>> lying = livingRagdolls;
  for (const Ref<HitEntity>& ref : lying) {
    HitEntity* e = ref.Get();
    if (!e || !e->Owner().ActiveInHierarchy() || Length(e->Owner().transform.Position() - point) > radius) continue;
    // The player knocked down when a massacre ends gets up again; ending his body would end him as dead.
    if (e->faction == Faction::Player && !e->Dead) continue;
    // The people lying there die a moment later and stay lying as corpses for a while.
    if (auto* ragdoll = dynamic_cast<RagdollStatus*>(e); ragdoll && ragdoll->Owner_())
      ragdoll->DieAfter(kSweptRagdollDeathDelay);
    else if (pools && pools->IsInUse(e->Owner()))
      pools->ReturnToPool(&e->Owner());
  }
}

void EntityManager::ReturnAroundPoint(const Vec3& point, float radius, SceneObject* (*homeOf)(HitEntity&),
                                      void (*callOff)(SceneObject&)) {
  PoolManager* pools = PoolManager::TryInstance();
  // A return can unregister entities, so the walk runs over a copy.
  std::vector<Ref<HitEntity>> nearby = enemies;
  for (const Ref<HitEntity>& ref : nearby) {
    HitEntity* e = ref.Get();
    if (!e || !e->Owner().ActiveSelf() || Contains(players, e)) continue;
    if (Length(e->Owner().transform.Position() - point) > radius) continue;
    SceneObject* back = homeOf(*e);
    if (!back || !pools) continue;
    if (callOff && CameraManager::IsInSight(back->transform.Position()))
      callOff(*back);
    else
      pools->ReturnToPool(back);
  }
  ReturnAllLivingRagdollsAroundPoint(point, radius);
}

void EntityManager::ReturnToPoolAllEnemiesAroundPoint(const Vec3& point, float radius) {
  ReturnAroundPoint(point, radius, [](HitEntity& e) -> SceneObject* {
    if (dynamic_cast<BaseStatusNPC*>(&e)) return &e.Owner();
    // The damage entity sits on a child of the car: the car itself goes home.
    if (auto* status = dynamic_cast<VehicleStatus*>(&e))
      if (DrivableVehicle* vehicle = status->rootDrivableVehicle.Get()) return &vehicle->Owner();
    // Anything else (creatures) is left where it is.
    return nullptr;
  });
}

void EntityManager::ReturnToPoolAllPoliceEnemiesAroundPoint(const Vec3& point, float radius) {
  ReturnAroundPoint(point, radius, [](HitEntity& e) -> SceneObject* {
    if (auto* npc = e.Owner().Get<HumanoidStatusNPC>(); npc && npc == &e)
      return npc->faction == Faction::Police ? &e.Owner() : nullptr;
    if (auto* status = dynamic_cast<VehicleStatus*>(&e)) {
      DrivableVehicle* vehicle = status->rootDrivableVehicle.Get();
      PoliceSiren* siren = vehicle ? vehicle->Owner().Get<PoliceSiren>() : nullptr;
      // The player's own police car stays with him.
      if (siren && !siren->playerIsdDriving) return &vehicle->Owner();
    }
    return nullptr;
  }, [](SceneObject& inSight) {
    // Nobody vanishes before the player's eyes. An officer goes back to his quiet ways and walks off, to go home as
    // any walker does, once out of the waking part and out of sight: near the hero he was gone as soon as the view's
    // cone left him. A car with its crew aboard drives off with the traffic and goes once out of sight.
    if (BaseNPC* officer = inSight.Get<BaseNPC>(); officer && officer->QuietControllerType != NPCControllerType::None) {
      if (TrafficManager* traffic = TrafficManager::TryInstance())
        traffic->CallOffOfficer(*officer);
      else
        officer->ChangeController(officer->QuietControllerType);
      return;
    }
    if (Autopilot* pilot = inSight.GetInChildren<Autopilot>()) pilot->CallOff();
    PoolManager::Instance().ReturnToPoolWithDelay(&inSight, 0, std::numeric_limits<float>::infinity());
  });
}

}  // namespace bay

namespace bay {

std::vector<BaseStatusNPC*> EntityManager::FindAllClosestNPCs(const Vec3& aroundPosition, float radius,
                                                              bool onPlayerSignlineOnly) {
  std::vector<BaseStatusNPC*> found;
  HitEntity* player = Player();
  const int32_t sightMask = PlayerManager::CurrentSignlineMask();
  std::vector<Ref<HitEntity>> walk = enemies;
  for (const Ref<HitEntity>& ref : walk) {
    auto* npc = dynamic_cast<BaseStatusNPC*>(ref.Get());
    if (!npc || !npc->Owner().ActiveSelf() || npc->faction == Faction::Player) continue;
    if (Length(npc->GetTransform().Position() - aroundPosition) > radius) continue;
    if (onPlayerSignlineOnly &&
        (!player || !PlayerManager::SignlineClear(PlayerManager::ShootPoint(*player), PlayerManager::ShootPoint(*npc),
                                                  radius, sightMask)))
      continue;
    found.push_back(npc);
  }
  return found;
}

void EntityManager::OverallAlarm(HitEntity* disturber, HitEntity* victim, const Vec3& position, float range) {
  if (!disturber) return;
  const double now = Time::Now();
  auto it = overallCallers.find(disturber->Id());
  if (it == overallCallers.end()) {
    it = overallCallers.emplace(disturber->Id(), now - CallOverallReloadTime).first;
    // A pooled disturber taken out again is a new one: its entry goes with its return.
    if (PoolManager* pools = PoolManager::TryInstance()) {
      ObjectId id = disturber->Id();
      pools->AddBeforeReturnEvent(&disturber->Owner(),
                                  PoolEventProcessor::PoolEvent::Of(disturber, 0, [this, id](SceneObject&) {
                                    overallCallers.erase(id);
                                  }));
    }
  }
  if (now < it->second + CallOverallReloadTime) return;
  FactionsManager* factions = FactionsManager::TryInstance();
  for (BaseStatusNPC* npc : FindAllClosestNPCs(position, range, true)) {
    if (npc == disturber) continue;
    // Cowards run from any trouble, and the police answer it.
    const BaseNPC* shell = npc->Shell.Get();
    const SpecificNPCLinks* links = shell ? shell->SpecificNpcLinks.Get() : nullptr;
    if (npc->faction == Faction::Police || (links && links->SmartActionType == ActionType::Coward))
      npc->OnStatusAlarm(disturber);
    if (victim && npc != victim && factions &&
        factions->GetRelations(npc->faction, victim->faction) == Relations::Friendly)
      npc->OnStatusAlarm(disturber);
  }
  overallCallers[disturber->Id()] = now;
}

}  // namespace bay
