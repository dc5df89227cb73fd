#include "missions/events/game_event_manager.h"

#include <stdexcept>

#include "missions/achievements/achievement.h"
#include "missions/engine/qwest.h"
#include "missions/tasks/base_task.h"

namespace bay {

GameEventManager::GameEventManager() : event(std::make_unique<GameEvent>(*this)) {}

GameEventManager::GameEventManager(const GameEventManager& other)
    : Component(other),
      activeAchievements(other.activeAchievements),
      allAchievements(other.allAchievements),
      event(std::make_unique<GameEvent>(*this)) {}

GameEventManager& GameEventManager::Instance() {
  GameEventManager* m = instance.Get();
  if (!m) throw std::runtime_error("GameEventManager is not initialized");
  return *m;
}

void GameEventManager::OnCreate() {
  if (!instance) instance = this;
}

void GameEventManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void GameEventManager::ByPass(const QwestAction& action) {
  auto snapshot = ActiveQwests;
  for (Qwest* q : snapshot) {
    Qwest* timed = CurrentTimeQwest;  // read anew: a handler may start or end the timed mission
    if (!timed || timed == q) action(*q);
  }
}

void GameEventManager::ByByPass(const AchievementAction& action) {
  auto snapshot = activeAchievements;
  for (Achievement* a : snapshot) action(*a);
}

namespace {
template <class Fn>
GameEventManager::QwestAction ToTask(Fn fn) {
  return [fn](Qwest& q) {
    if (BaseTask* t = q.GetCurrentTask()) fn(*t);
  };
}
}  // namespace

void GameEventManager::GameEvent::PlayerDeadEvent(DethType type) {
  manager->ByPass(ToTask([](BaseTask& t) { t.PlayerDeadEvent(DethType::None); }));
  manager->ByByPass([type](Achievement& a) { a.PlayerDeadEvent(type); });
}

void GameEventManager::GameEvent::NpcKilledEvent(const Vec3& position, Faction npcFaction, HitEntity* victim,
                                                 HitEntity* killer) {
  manager->ByPass(ToTask([=](BaseTask& t) { t.NpcKilledEvent(position, npcFaction, victim, killer); }));
  manager->ByByPass([=](Achievement& a) { a.NpcKilledEvent(position, npcFaction, victim, killer); });
}

void GameEventManager::GameEvent::PickedQwestItemEvent(const Vec3& position, QwestPickupType pickupType,
                                                       BaseTask* relatedTask) {
  manager->ByPass(ToTask([=](BaseTask& t) { t.PickedQwestItemEvent(position, pickupType, relatedTask); }));
  manager->ByByPass([=](Achievement& a) { a.PickedQwestItemEvent(position, pickupType, relatedTask); });
}

void GameEventManager::GameEvent::PointReachedEvent(const Vec3& position, BaseTask* task) {
  manager->ByPass(ToTask([=](BaseTask& t) { t.PointReachedEvent(position, task); }));
  manager->ByByPass([=](Achievement& a) { a.PointReachedEvent(position, task); });
}

void GameEventManager::GameEvent::PointReachedByVehicleEvent(const Vec3& position, BaseTask* task,
                                                             DrivableVehicle* vehicle) {
  manager->ByPass(ToTask([=](BaseTask& t) { t.PointReachedByVehicleEvent(position, task, vehicle); }));
  manager->ByByPass([=](Achievement& a) { a.PointReachedByVehicleEvent(position, task, vehicle); });
}

void GameEventManager::GameEvent::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
  manager->ByPass(ToTask([=](BaseTask& t) { t.GetIntoVehicleEvent(vehicle); }));
  manager->ByByPass([=](Achievement& a) { a.GetIntoVehicleEvent(vehicle); });
}

void GameEventManager::GameEvent::GetOutVehicleEvent(DrivableVehicle* vehicle) {
  manager->ByPass(ToTask([=](BaseTask& t) { t.GetOutVehicleEvent(vehicle); }));
  manager->ByByPass([=](Achievement& a) { a.GetOutVehicleEvent(vehicle); });
}

void GameEventManager::GameEvent::PickUpCollectionEvent(const std::string& collectionName) {
  manager->ByByPass([&](Achievement& a) { a.PickUpCollectionEvent(collectionName); });
}

void GameEventManager::GameEvent::GetLevelEvent(int level) {
  manager->ByByPass([=](Achievement& a) { a.GetLevelEvent(level); });
}

void GameEventManager::GameEvent::GetShopEvent() {
  manager->ByByPass([](Achievement& a) { a.GetShopEvent(); });
}

void GameEventManager::GameEvent::VehicleDrawingEvent(DrivableVehicle* vehicle) {
  manager->ByByPass([=](Achievement& a) { a.VehicleDrawingEvent(vehicle); });
}

void GameEventManager::GameEvent::BuyItemEvent(GameItem* item) {
  manager->ByPass(ToTask([=](BaseTask& t) { t.BuyItemEvent(item); }));
}

}  // namespace bay
