#pragma once
/// The gameplay scene's game-event bus: raisers call `GameEventManager::Instance().Event()`, which delivers each
/// event to the current task of the active missions (only the timed one while it runs) and to the active
/// achievements, over snapshots, so handlers may end or start missions during delivery.

#include <functional>
#include <memory>
#include <vector>

#include "missions/events/i_event.h"
#include "platform/core/component.h"

namespace bay {

class Qwest;
class Achievement;
class GameItem;

class GameEventManager : public Component {
 public:
  /// The bus: the IEvent that raisers call, plus the purchase event that only mission tasks hear.
  class GameEvent : public IEvent {
   public:
    explicit GameEvent(GameEventManager& manager) : manager(&manager) {}
    void PlayerDeadEvent(DethType type) override;
    void NpcKilledEvent(const Vec3& position, Faction npcFaction, HitEntity* victim, HitEntity* killer) override;
    void PickedQwestItemEvent(const Vec3& position, QwestPickupType pickupType, BaseTask* relatedTask) override;
    void PointReachedEvent(const Vec3& position, BaseTask* task) override;
    void PointReachedByVehicleEvent(const Vec3& position, BaseTask* task, DrivableVehicle* vehicle) override;
    void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;
    void GetOutVehicleEvent(DrivableVehicle* vehicle) override;
    void PickUpCollectionEvent(const std::string& collectionName) override;
    void GetLevelEvent(int level) override;
    void GetShopEvent() override;
    void VehicleDrawingEvent(DrivableVehicle* vehicle) override;
    void BuyItemEvent(GameItem* item);

   private:
    GameEventManager* manager;
  };

  GameEventManager();
  GameEventManager(const GameEventManager& other);

  /// Throws "GameEventManager is not initialized" when the scene has none.
  static GameEventManager& Instance();
  static GameEventManager* TryInstance() { return instance.Get(); }

  GameEvent& Event() { return *event; }

  void OnCreate();
  void OnDestroy();

  std::vector<Achievement*> activeAchievements;
  std::vector<Achievement*> allAchievements;
  /// Running missions and the timed one; kept by the mission engine.
  std::vector<Qwest*> ActiveQwests;
  Qwest* CurrentTimeQwest = nullptr;

  using QwestAction = std::function<void(Qwest&)>;
  using AchievementAction = std::function<void(Achievement&)>;
  void ByPass(const QwestAction& action);
  void ByByPass(const AchievementAction& action);

 private:
  static inline Ref<GameEventManager> instance;
  std::unique_ptr<GameEvent> event;
};

}  // namespace bay
