/*
 * Declares a mission task driven by events: a kill in the target faction puts a pick-up into the
 * world, and collecting it raises a count towards the goal, where the mission moves on.
 */
#pragma once
/// Asks for quest items that killed NPCs of a faction drop.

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
  void Release() override;
  void NpcKilledEvent(const Vec3& position, Faction npcFaction, HitEntity* victim, HitEntity* killer) override;
  void PickedQwestItemEvent(const Vec3& position, QwestPickupType pickupType, BaseTask* relatedTask) override;
  void PlayerDeadEvent(DethType type) override;
  std::string TaskStatus() override;
  bool CheckConditionPickUp(const QuestPickUp& pickUp) const;
  bool CheckConditionNPC(const HumanoidStatusNPC& npc) const;
  int ItemsCollected() const { return itemsCollected; }

 private:
  // Zeroed at each start and when the player dies, so the goal has to be reached within one life.
  int itemsCollected = 0;
};

}  // namespace bay
