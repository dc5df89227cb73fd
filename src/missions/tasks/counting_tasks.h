#pragma once
/// Tasks that count what the player does: collect quest items dropped by killed NPCs of a faction, kill a number of
/// victims with a lent weapon, reach a kill-combo multiplier, buy an item, repeat a stretch of the mission.

#include "combat/combo/combo_manager.h"
#include "missions/tasks/base_task.h"

namespace bay {

class QuestPickUp;
class HumanoidStatusNPC;

class CollectItemsTask : public BaseTask {
 public:
  int InitialCountToCollect = 0;
  QwestPickupType PickupType = QwestPickupType::Phone;
  Faction TargetFaction = Faction::NoneFaction;
  int MarksCount = 2;
  std::string MarksTypeNPC = "Kill";
  std::string MarksTypePickUp = "Pickup";

  void TaskStart() override;
  void Finished() override;
  void NpcKilledEvent(const Vec3& position, Faction npcFaction, HitEntity* victim, HitEntity* killer) override;
  void PickedQwestItemEvent(const Vec3& position, QwestPickupType pickupType, BaseTask* relatedTask) override;
  void PlayerDeadEvent(DethType type) override;
  std::string TaskStatus() override;
  bool CheckConditionPickUp(const QuestPickUp& pickUp) const;
  bool CheckConditionNPC(const HumanoidStatusNPC& npc) const;
  int ItemsCollected() const { return itemsCollected; }

 private:
  int itemsCollected = 0;
};

class MassacreTask : public BaseTask {
 public:
  static constexpr float kRagdollClearRadius = 100;  ///< m around the player cleared of ragdolls at the end.

  int WeaponItemID = 0;
  int RequiredVictimsCount = 50;
  std::string MarksTypeNPC = "Kill";
  int MarksCount = 5;

  ~MassacreTask() override;
  void TaskStart() override;
  void Finished() override;
  std::string TaskStatus() override;
  void CheckForComplite(HitEntity* enemy);
  int VictimsCount() const { return currVictimsCount; }

 private:
  int currVictimsCount = 0;
  int defaultWeaponID = 0;
  bool setUp = false;       ///< The task's set-up ran and has not been undone.
  bool weaponLent = false;  ///< A weapon was equipped in place of `defaultWeaponID`.
  int lentSlot = -1;
};

class ComboTask : public BaseTask {
 public:
  bool WeaponDependent = true;
  WeaponNameList RequiredWeapon = WeaponNameList::Any;
  int RequiredComboCount = 10;

  ~ComboTask() override;
  void TaskStart() override;
  void Finished() override;
  std::string TaskStatus() override;
  void CheckForComplite(const ComboManager::ComboInfo& comboInfo);

 private:
  void Unsubscribe();
  int maxComboAchieved = 0;
  Ref<ComboManager> subscribedTo;
};

class BuyGameItemTask : public BaseTask {
 public:
  int ItemID = 0;
  int AddMoneyBeforeStartTask = 0;
  bool InGems = false;

  void TaskStart() override;
  void Finished() override;
  void BuyItemEvent(GameItem* item) override;
  void DeactivateHighLights();

 private:
  GameItem* targetItem = nullptr;
};

class CounterTask : public BaseTask {
 public:
  int TaskChecksCount = 0;
  BaseTask* ReturnTask = nullptr;

  void Init(Qwest* qwest) override;
  void TaskStart() override;

 private:
  int checkedCount = 0;
};

}  // namespace bay
