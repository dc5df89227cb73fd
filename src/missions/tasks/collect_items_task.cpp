/*
 * Runs a mission task that turns kills into quest items and counts the ones picked up. The start
 * puts up two searches for screen marks, one for matching pick-ups and one for NPCs of the target
 * faction. A kill in that faction then takes a pick-up from the pool, ties it to this task and
 * drops it near the body; picking it up raises the count until the mission moves on.
 */
#include "missions/tasks/collect_items_task.h"

#include "economy/pickups/quest_pick_up.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/random.h"
#include "population/npc/base_npc.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/utils/search_process.h"

namespace bay {

void CollectItemsTask::TaskStart() {
  auto pickUps = std::make_shared<SearchProcess<QuestPickUp>>();
  pickUps->countMarks = MarksCount;
  pickUps->markType = MarksTypePickUp;
  // Both conditions capture this task by raw pointer, so the marks must be gone before the task
  // is; `Release` destroys them.
  pickUps->Condition = [this](const QuestPickUp& p) { return CheckConditionPickUp(p); };
  auto npcs = std::make_shared<SearchProcess<HumanoidStatusNPC>>();
  npcs->countMarks = MarksCount;
  npcs->markType = MarksTypeNPC;
  npcs->Condition = [this](const HumanoidStatusNPC& n) { return CheckConditionNPC(n); };
  MakeSearchMarks("CollectItemsTask", {pickUps, npcs});
  StartDialog(DialogData);
  itemsCollected = 0;
}

bool CollectItemsTask::CheckConditionPickUp(const QuestPickUp& pickUp) const { return pickUp.PickupType == PickupType; }

bool CollectItemsTask::CheckConditionNPC(const HumanoidStatusNPC& npc) const { return npc.faction == TargetFaction; }

void CollectItemsTask::NpcKilledEvent(const Vec3& position, Faction npcFaction, HitEntity* /*victim*/,
                                      HitEntity* /*killer*/) {
  if (npcFaction != TargetFaction) return;
  GameEventManager& events = GameEventManager::Instance();
  SceneObject* prefab = nullptr;
  // The first prefab of the wanted type wins; empty entries are skipped, and without a match the
  // kill drops nothing.
  for (const Ref<SceneObject>& candidate : events.questPickUps) {
    auto* pickUp = candidate ? candidate->Get<QuestPickUp>() : nullptr;
    if (pickUp && pickUp->PickupType == PickupType) {
      prefab = candidate.Get();
      break;
    }
  }
  if (!prefab) return;
  PoolManager& pools = PoolManager::Instance();
  SceneObject* object = pools.GetFromPool(*prefab);
  QuestPickUp* item = object ? object->Get<QuestPickUp>() : nullptr;
  if (!item) return;
  pools.AddBeforeReturnEvent(object, PoolEventProcessor::PoolEvent::Of(nullptr, 0, [](SceneObject& o) {
                               if (auto* p = o.Get<QuestPickUp>()) p->DeInit();
                             }));
  object->SetParent(&events.Owner(), true);
  item->RelatedTask = this;
  Vec2 r = Random::Shared().InsideUnitCircle();
  // Scattered within 1 m on the ground plane and lifted by 1: a death at (10, 0, 5) with r = (0.5,
  // -0.25) gives (10.5, 1, 4.75).
  object->transform.SetPosition(Vec3(position.x + r.x, position.y + 1, position.z + r.y));
}

void CollectItemsTask::PickedQwestItemEvent(const Vec3& /*position*/, QwestPickupType pickupType,
                                            BaseTask* relatedTask) {
  // Items dropped for another task carry that task's pointer and do not count here.
  if (relatedTask != this || pickupType != PickupType) return;
  if (++itemsCollected == InitialCountToCollect)
    MoveTo(NextTask);
  else
    SayProgress(itemsCollected, InitialCountToCollect);
}

void CollectItemsTask::PlayerDeadEvent(DethType /*type*/) { itemsCollected = 0; }

std::string CollectItemsTask::TaskStatus() {
  return TaskText + "\nItem collected " + std::to_string(itemsCollected) + "/" + std::to_string(InitialCountToCollect);
}

void CollectItemsTask::Release() { DestroySearchMarks(); }

}  // namespace bay
