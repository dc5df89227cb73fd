#pragma once
/// The gameplay scene's game-event bus and mission hub. Raisers call `GameEventManager::Instance().Event()`, which
/// delivers each event to the current task of the active missions (only the timed one while it runs) and to the
/// active achievements, over snapshots, so handlers may end or start missions during delivery. The manager also
/// keeps every mission, which of them may start, run, are marked or timed, and starts, fails, cancels and resolves
/// them; it loads the achievements when the scene starts and saves them wherever the game saves its progress.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "missions/events/i_event.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

class Qwest;
class Achievement;
class GameItem;

class GameEventManager : public Component, public IPooledParts {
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

  /// Starts after the player values and before the collections, which wait for the achievements it sets up.
  static constexpr int kExecutionOrder = -750;
  /// Radius (m) at scale 1 of a start trigger template without a sphere trigger.
  static constexpr float kStartPointClearance = 1.5f;
  /// How far the player's body reaches out from the player's position (m), for standing clear of a trigger.
  static constexpr float kPlayerBodyReach = 1;

  GameEventManager();
  GameEventManager(const GameEventManager& other);
  ~GameEventManager() override;

  /// Throws "GameEventManager is not initialized" when the scene has none.
  static GameEventManager& Instance();
  static GameEventManager* TryInstance() { return instance.Get(); }

  GameEvent& Event() { return *event; }

  void OnCreate();
  void OnStart();
  void OnDestroy();
  void OnPhysicsStep();
  void OnPause(bool paused);
  void OnQuit();

  std::vector<Achievement*> activeAchievements;
  std::vector<Achievement*> allAchievements;
  /// Running missions, in start order, and the timed one.
  std::vector<Qwest*> ActiveQwests;
  Qwest* CurrentTimeQwest = nullptr;
  Qwest* MarkedQwest = nullptr;  ///< Singled out by the direction arrow and the missions panel.
  bool MassacreTaskActive = false;

  Ref<SceneObject> MapMarksListTransform;      ///< Parent of one minimap mark per mission mark.
  std::vector<Ref<SceneObject>> questPickUps;  ///< Quest item templates that collect tasks drop.
  Ref<SceneObject> QwestStartPrefab;
  Ref<SceneObject> QwestPointPrefab;
  Ref<SceneObject> QwestVehiclePointPrefab;
  /// The mission marks and the quest items.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;

  bool TaskSelectionAvailable() const { return !MassacreTaskActive; }
  bool TimeQwestActive() const { return CurrentTimeQwest != nullptr; }

  void StartQwest(Qwest* qwest);
  void QwestFailed(Qwest* qwest);
  void QwestCancel(Qwest* qwest);
  void QwestResolved(Qwest* qwest);
  /// Raised when a mission ends: true when it was completed, false when it failed.
  static inline bay::Event<bool> OnQwestEnded;
  /// The player entered or left a vehicle or switched models.
  void RefreshQwestArrow() {}
  /// A refused race is offered again.
  void ResetQwestCancel(Qwest* qwest) { OfferQwest(qwest); }
  void PlaceQuestOnMap(Qwest* /*qwest*/) {}

  /// Takes over built missions: every one is known, and those not yet resolved whose parent is resolved (or that
  /// have none) are offered.
  void AdoptQwests(std::vector<std::unique_ptr<Qwest>> qwests);
  /// Makes a mission startable and places its start trigger once the player stands clear of it; never twice.
  void OfferQwest(Qwest* qwest);
  const std::vector<Qwest*>& AvailableQwests() const { return availableQwests; }
  const std::vector<Qwest*>& AllQwests() const { return allQwests; }
  Qwest* FindQwest(std::string_view name) const;
  void SaveAchievements();
  void LoadAchievements();
  /// Whether the stored records have been read, so that saving the ones in memory keeps the player's progress.
  bool AchievementsLoaded() const { return achievementsLoaded; }

  using QwestAction = std::function<void(Qwest&)>;
  using AchievementAction = std::function<void(Achievement&)>;
  void ByPass(const QwestAction& action);
  void ByByPass(const AchievementAction& action);

 private:
  void GenerateQwestStartPoint(Qwest* qwest);
  void ToggleQwestMark(Qwest* qwest, bool toggle);
  void EndQwest(Qwest* qwest, bool cancel);
  void MarkFirstActive() { MarkedQwest = ActiveQwests.empty() ? nullptr : ActiveQwests.front(); }
  void StopTimeQuestMusic();
  bool PlayerClearOf(const Qwest& qwest) const;
  void OfferNextQuests();
  void InitAchievements();
  void OnPlayerDied(float time);

  static inline Ref<GameEventManager> instance;
  std::unique_ptr<GameEvent> event;
  std::vector<std::unique_ptr<Qwest>> ownedQwests;
  std::vector<Qwest*> availableQwests;
  std::vector<Qwest*> allQwests;
  std::vector<Qwest*> nextQuests;
  std::vector<Qwest*> pendingStartPoints;  ///< Offered, waiting for the player to stand clear of the trigger.
  bool registered = false;
  bool started = false;
  bool achievementsLoaded = false;  ///< The stored records have been read; only then are they saved back.
};

}  // namespace bay
