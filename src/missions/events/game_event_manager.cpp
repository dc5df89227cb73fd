/*
 * Passes gameplay events on to missions and achievements, and keeps the achievement records in
 * step with the stored ones. A raised event enters through the bus object, which wraps the call in
 * a function and gives it to ByPass for missions, to ByByPass for achievements, or to both in that
 * order. The records must go through Init, then loading, and only then saving;
 * `achievementsLoaded` holds that order. One manager at a time registers itself in OnCreate, and
 * `registered` keeps the callbacks of any other idle.
 */
#include "missions/events/game_event_manager.h"

#include <stdexcept>

#include "combat/entities/entity_manager.h"
#include "hud/game/ui_game.h"
#include "hud/marks/mark_for_mini_map.h"
#include "missions/achievements/achievement.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "missions/engine/qwest.h"
#include "missions/tasks/base_task.h"
#include "player/damage/hit_entity.h"
#include "player/managers/player_manager.h"

namespace bay {

GameEventManager::GameEventManager() : event(std::make_unique<GameEvent>(*this)) {}

// Beyond the base, copies just the authored setup: achievement lists, mark list and templates. The
// mission lists and the state flags start empty, so a copy has to go through OnCreate and OnStart
// itself. The bus is made anew because it points back to its manager; a shared or copied one would
// deliver to the other manager's missions.
GameEventManager::GameEventManager(const GameEventManager& other)
    : Component(other),
      activeAchievements(other.activeAchievements),
      allAchievements(other.allAchievements),
      MapMarksListTransform(other.MapMarksListTransform),
      questPickUps(other.questPickUps),
      QwestStartPrefab(other.QwestStartPrefab),
      QwestPointPrefab(other.QwestPointPrefab),
      QwestVehiclePointPrefab(other.QwestVehiclePointPrefab),
      event(std::make_unique<GameEvent>(*this)) {}

GameEventManager& GameEventManager::Instance() {
  GameEventManager* m = instance.Get();
  if (!m) throw std::runtime_error("GameEventManager is not initialized");
  return *m;
}

// Defined here and not in the header, where Qwest is only declared: destroying `ownedQwests` needs
// the complete type.
GameEventManager::~GameEventManager() = default;

namespace {
constexpr int kExitHookTag = 1;
constexpr int kPauseHookTag = 2;
}  // namespace

void GameEventManager::OnCreate() {
  // A second manager stops here and stays unregistered, so its later OnStart, OnPause, OnQuit and
  // OnDestroy do nothing and the first one keeps the instance.
  if (instance) return;
  instance = this;
  registered = true;
  // Progress of achievements and collections is saved wherever the game saves its other progress.
  UIGame::OnExitInMenu.Add(this, kExitHookTag, [this] { SaveAchievements(); });
  UIGame::OnPausePanelOpen.Add(this, kPauseHookTag, [this] { SaveAchievements(); });
  if (SceneObject* marks = MapMarksListTransform.Get()) {
    std::vector<MarkForMiniMap*> found;
    marks->GetAllInChildren<MarkForMiniMap>(found);
    // Marks start out hidden; ToggleQwestMark shows one when its mission's start trigger is
    // placed.
    for (MarkForMiniMap* mark : found) mark->HideIcon();
  }
}

void GameEventManager::OnDestroy() {
  if (!registered) return;
  // Leaving the city without a pause (a level tried again reloads it) must not drop what was earned since.
  SaveAchievements();
  // The subscribed lambdas hold a bare `this`, so they have to be removed before the manager is
  // gone.
  UIGame::OnExitInMenu.RemoveAll(this);
  UIGame::OnPausePanelOpen.RemoveAll(this);
  if (PlayerDieManager* deaths = PlayerDieManager::Instance()) deaths->PlayerDiedEvent.RemoveAll(this);
  if (instance.Get() == this) instance = nullptr;
}

void GameEventManager::OnPause(bool paused) {
  if (registered && paused) SaveAchievements();
}

void GameEventManager::OnQuit() {
  if (registered) SaveAchievements();
}

void GameEventManager::InitAchievements() {
  // A fresh record first, so a missing stored one reads back as the kind's own start; done ones then stop
  // listening, and only afterwards do the collections start up and call the collection kinds back.
  for (Achievement* a : allAchievements) a->Init();
  LoadAchievements();
  // Finished achievements leave only the list that hears events; they stay in `allAchievements`
  // and so are still saved.
  std::erase_if(activeAchievements, [](Achievement* a) { return a->IsDone(); });
  if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance()) collections->StartUp();
  // Set last, so a save asked for while the collections start up is still skipped.
  achievementsLoaded = true;
}

void GameEventManager::SaveAchievements() {
  // Before the stored records are read, the ones in memory are only the authored defaults: writing them would
  // overwrite the player's progress (a quit before the first frame has run, say).
  if (!achievementsLoaded) return;
  for (Achievement* a : allAchievements) a->SaveAchiev();
  if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance()) collections->SaveCollections();
}

void GameEventManager::LoadAchievements() {
  for (Achievement* a : allAchievements) a->LoadAchiev();
}

// Translates the last damage the player took into a cause of death and raises the death event.
// With no player entity, or a damage type not listed here, the event still goes out, carrying
// `DethType::None`.
void GameEventManager::OnPlayerDied(float /*time*/) {
  DethType type = DethType::None;
  if (HitEntity* player = EntityManager::Instance().Player()) {
    switch (player->LastDamageType) {
      case DamageType::Water:
        type = DethType::Drowing;
        break;
      case DamageType::Explosion:
        type = DethType::Explosion;
        break;
      case DamageType::Bullet:
        type = DethType::Shooting;
        break;
      case DamageType::Collision:
        // A blow that nobody dealt is the ground's or a wall's: he fell. A car that runs him down is its driver's.
        type = player->LastHitOwner ? DethType::CarAccident : DethType::Falling;
        break;
      case DamageType::Instant:
        type = DethType::Falling;
        break;
      default:
        break;
    }
  }
  Event().PlayerDeadEvent(type);
}

// Loops over a copy, because a handler may end a mission and so erase from `ActiveQwests` midway.
// With A, B and C running and B timed, only B gets the call; if B ends inside it, C is then
// reached with no timed mission left and gets the call too, while A has already been passed over.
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
// Turns a call on a task into an action on a mission; a mission without a current task is skipped.
template <class Fn>
GameEventManager::QwestAction ToTask(Fn fn) {
  return [fn](Qwest& q) {
    if (BaseTask* t = q.GetCurrentTask()) fn(*t);
  };
}
}  // namespace

// Tasks are told just that the player died; the cause goes to the achievements alone.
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

// Capturing the name by reference works because ByByPass makes its calls before it returns; an
// action kept for later would need a copy.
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

void GameEventManager::ListPooledParts(std::vector<PooledPart>& parts) const {
  for (const Ref<SceneObject>* mark : {&QwestStartPrefab, &QwestPointPrefab, &QwestVehiclePointPrefab})
    parts.push_back({mark->Get()});
  for (const Ref<SceneObject>& item : questPickUps) parts.push_back({item.Get()});
}

}  // namespace bay
