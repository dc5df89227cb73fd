#pragma once
/// The achievement kinds: kills, deaths, levels, purchases, time in a taxi, a sunk tank, a list of stolen models,
/// the three collectible sets, and a list of ways to die.

#include <vector>

#include "missions/achievements/achievement.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

class KillAchievement : public Achievement {
 public:
  static constexpr int ACHIEVTARGERT = 50;
  void Init() override { achiveParams = {false, 0, ACHIEVTARGERT}; }
  void NpcKilledEvent(const Vec3& position, Faction npcFaction, HitEntity* victim, HitEntity* killer) override;
};

class DieAchievment : public Achievement {
 public:
  static constexpr int ACHIEVTARGERT = 20;
  void Init() override { achiveParams = {false, 0, ACHIEVTARGERT}; }
  void PlayerDeadEvent(DethType type) override;
};

class GetLevellAchievement : public Achievement {
 public:
  static constexpr int ACHIEVTARGERT = 20;
  void Init() override { achiveParams = {false, 0, ACHIEVTARGERT}; }
  void GetLevelEvent(int level) override;
};

class GetStoreAchievement : public Achievement {
 public:
  static constexpr int ACHIEVTARGERT = 10;
  void Init() override { achiveParams = {false, 0, ACHIEVTARGERT}; }
  void GetShopEvent() override;
};

class TaxiDriverAchievement : public Achievement {
 public:
  static constexpr float StartTime = 600;  ///< s at the wheel of a taxi.

  void Init() override;
  void SaveAchiev() override;
  void LoadAchiev() override;
  void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;
  void GetOutVehicleEvent(DrivableVehicle* /*vehicle*/) override { isTimerOn = false; }
  void PlayerDeadEvent(DethType /*type*/) override { isTimerOn = false; }
  void OnLateFrame();
  void OnDestroy() override {
    isTimerOn = false;
    Achievement::OnDestroy();
  }
  float TimeLeft() const { return timeLeft; }

 private:
  float timeLeft = StartTime;
  bool isTimerOn = false;
};

class DrownTankAchievement : public Achievement {
 public:
  void VehicleDrawingEvent(DrivableVehicle* vehicle) override;
};

class CarThiefAchievement : public Achievement {
 public:
  std::vector<VehicleList> carsYouNeed;  ///< Authored: the models still to be entered.

  void Init() override;
  void SaveAchiev() override;
  void LoadAchiev() override;
  void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;

 private:
  std::vector<VehicleList> vehicleList;
};

/// Completes when the collectible set of `collectionType` is complete.
class CollectionAchievement : public Achievement {
 public:
  using CollectionTypes = CollectionPickUpsManager::CollectionTypes;
  CollectionTypes collectionType = CollectionTypes::Hook;

  void Init() override;
  void PickUpCollectionEvent(const std::string& collectionName) override;
  void OnElementTaken(CollectionTypes type);
  void OnManagerInit();
  void OnDestroy() override;
};

class GetOrnatelCollectionAchievement : public CollectionAchievement {
 public:
  GetOrnatelCollectionAchievement() { collectionType = CollectionTypes::Hook; }
};

class GetZavrikCollectionAchievement : public CollectionAchievement {
 public:
  GetZavrikCollectionAchievement() { collectionType = CollectionTypes::Biceps; }
};

class GetPellatronCollectionAchievement : public CollectionAchievement {
 public:
  GetPellatronCollectionAchievement() { collectionType = CollectionTypes::Rope; }
};

/// Earned once the player has died in every way of `deathYouNeed`, over any number of runs.
class SuicideAchievment : public Achievement {
 public:
  std::vector<DethType> DeathList;     ///< The ways of `deathYouNeed` met so far, each once.
  std::vector<DethType> deathYouNeed;  ///< Authored: every way to be met.
  void Init() override;
  void SaveAchiev() override;
  void LoadAchiev() override;
  void PlayerDeadEvent(DethType type) override;
};

}  // namespace bay
