/*
 * Carries out five kinds of mission task that advance on a count or a purchase: collecting dropped
 * items, killing with a lent weapon, reaching a combo multiplier, buying an item and repeating a
 * stretch. `TaskStart` prepares what a task needs, event handlers or listeners then follow the
 * player's progress, and reaching the goal calls `MoveTo` with the next task. The repeating task
 * has no handler and decides within its start. Where a start leaves marks, listeners, highlights
 * or a lent weapon behind, `Finished` takes them away again.
 */
#include "missions/tasks/counting_tasks.h"

#include <fmt/format.h>

#include "combat/entities/entity_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "economy/items/game_item.h"
#include "economy/pickups/quest_pick_up.h"
#include "economy/shop/shop_manager.h"
#include "hud/highlights/ui_highlights_manager.h"
#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/random.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/utils/search_process.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

// ---- Collect quest items ----

void CollectItemsTask::TaskStart() {
  auto pickUps = std::make_shared<SearchProcess<QuestPickUp>>();
  pickUps->countMarks = MarksCount;
  pickUps->markType = MarksTypePickUp;
  // The two conditions read this task's fields through a raw `this`, so the search marks must not
  // outlive the task; `Finished` destroys them.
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

// Turns a kill in the target faction into a pick-up lying near the body. It leaves quietly when no
// prefab has the wanted type or the pool gives no usable object.
void CollectItemsTask::NpcKilledEvent(const Vec3& position, Faction npcFaction, HitEntity* /*victim*/,
                                      HitEntity* /*killer*/) {
  if (npcFaction != TargetFaction) return;
  GameEventManager& events = GameEventManager::Instance();
  SceneObject* prefab = nullptr;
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
  // The callback captures nothing and looks the component up again, so it does not rely on this
  // task still existing when the object goes back to its pool.
  pools.AddBeforeReturnEvent(object, PoolEventProcessor::PoolEvent::Of(nullptr, 0, [](SceneObject& o) {
    if (auto* p = o.Get<QuestPickUp>()) p->DeInit();
  }));
  object->SetParent(&events.Owner(), true);
  // This pointer comes back in `PickedQwestItemEvent`, which uses it to tell this task's drops
  // from those of another.
  item->RelatedTask = this;
  Vec2 r = Random::Shared().InsideUnitCircle();
  // The circle's second axis goes to z, so the scatter is horizontal: with r = (0.5, -0.25), a
  // death at (10, 0, 5) drops the item at (10.5, 1, 4.75).
  object->transform.SetPosition(Vec3(position.x + r.x, position.y + 1, position.z + r.y));
}

void CollectItemsTask::PickedQwestItemEvent(const Vec3& /*position*/, QwestPickupType pickupType,
                                            BaseTask* relatedTask) {
  if (relatedTask != this || pickupType != PickupType) return;
  if (++itemsCollected == InitialCountToCollect) MoveTo(NextTask);
}

// Death costs the collected items but not the task, which carries on from 0.
void CollectItemsTask::PlayerDeadEvent(DethType /*type*/) { itemsCollected = 0; }

std::string CollectItemsTask::TaskStatus() {
  return TaskText + "\nItem collected " + std::to_string(itemsCollected) + "/" + std::to_string(InitialCountToCollect);
}

void CollectItemsTask::Finished() {
  BaseTask::Finished();
  DestroySearchMarks();
}

// ---- Massacre ----

namespace {
// Null when there is no player manager or it holds no default controller; callers then skip the
// weapon loan and its return.
WeaponController* DefaultWeapons() {
  PlayerManager* players = PlayerManager::Instance();
  return players ? players->DefaultWeaponController.Get() : nullptr;
}
}  // namespace

MassacreTask::~MassacreTask() {
  // The entity registry lives for the whole process; a listener left on it would outlive this task.
  EntityManager::Instance().PlayerKillEvent.Remove(this, &MassacreTask::CheckForComplite);
}

void MassacreTask::TaskStart() {
  PlayerManager* players = PlayerManager::Instance();
  // With another player model nothing is set up, and `setUp` stays false so that `Finished` has
  // nothing to undo.
  if (players && !players->PlayerIsDefault) return;
  StartDialog(DialogData);
  GameEventManager::Instance().MassacreTaskActive = true;
  setUp = true;
  auto* weapon = dynamic_cast<GameItemWeapon*>(ItemsManager::GetItem(WeaponItemID));
  WeaponController* weapons = DefaultWeapons();
  if (weapon && weapons) {
    int slot = weapons->WeaponSet.FirstSlotOfType(weapons->GetTargetSlot(*weapon));
    int previous = weapons->EquipWeapon(*weapon, slot, true);
    // A negative result records no loan, so the set is not locked here and `Finished` leaves the
    // slot alone.
    if (previous >= 0) {
      defaultWeaponID = previous;
      weaponLent = true;
      lentSlot = slot;
      weapons->ChooseSlot(slot);
      weapons->LockWeponSet();
    }
  }
  // Removing before adding keeps a repeated start from registering twice, which would count each
  // kill double.
  EntityManager::Instance().PlayerKillEvent.Remove(this, &MassacreTask::CheckForComplite);
  EntityManager::Instance().PlayerKillEvent.Add(this, &MassacreTask::CheckForComplite);
  auto search = std::make_shared<SearchProcess<HitEntity>>();
  search->countMarks = MarksCount;
  search->markType = MarksTypeNPC;
  search->Condition = nullptr;
  MakeSearchMarks("MassacreTask", {search});
}

void MassacreTask::CheckForComplite(HitEntity* enemy) {
  if (dynamic_cast<VehicleStatus*>(enemy)) return;
  // Equality lets the end run once: with a goal of 50, kill 49 returns here, kill 50 goes on, and
  // a later 51 would return again.
  if (++currVictimsCount != RequiredVictimsCount) return;
  // The steps after this call use shared managers and a constant, not the task's counters, so they
  // do not depend on what ending the task resets.
  MoveTo(NextTask);
  if (FactionsManager* factions = FactionsManager::TryInstance())
    factions->ChangePlayerRelations(Faction::Police, -factions->GetPlayerRelationsValue(Faction::Police));
  if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->CalmDownCops();
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
    EntityManager::Instance().ReturnAllLivingRagdollsAroundPoint(interactions->GetPlayerPosition(),
                                                                 kRagdollClearRadius);
}

void MassacreTask::Finished() {
  BaseTask::Finished();
  // `TaskStart` does not clear the count, so a second run starts from 0 because of this line.
  currVictimsCount = 0;
  EntityManager::Instance().PlayerKillEvent.Remove(this, &MassacreTask::CheckForComplite);
  DestroySearchMarks();
  // Only what the set-up changed is undone: a task that never set up (another player model) leaves the flag and
  // the player's weapons alone.
  if (!setUp) return;
  setUp = false;
  GameEventManager::Instance().MassacreTaskActive = false;
  WeaponController* weapons = DefaultWeapons();
  if (weaponLent && weapons) {
    // The loan is undone in reverse: unlock the set, empty the slot, then put the old weapon back.
    // If the remembered id gives no weapon, the slot is left without a replacement.
    weapons->UnlockWeponSet();
    weapons->UnEquipWeapon(lentSlot);
    if (auto* old = dynamic_cast<GameItemWeapon*>(ItemsManager::GetItem(defaultWeaponID)))
      weapons->EquipWeapon(*old, lentSlot, false);
  }
  weaponLent = false;
  lentSlot = -1;
}

std::string MassacreTask::TaskStatus() {
  return TaskText + "\nKilled  " + std::to_string(currVictimsCount) + "/" + std::to_string(RequiredVictimsCount);
}

// ---- Combo ----

namespace {
// A value that the name table lacks is shown as its number, so the text is never blank for want of
// an entry.
std::string WeaponName(WeaponNameList weapon) {
  for (const auto& [member, name] : kWeaponNameListNames)
    if (member == weapon) return std::string(name);
  return std::to_string(static_cast<int>(weapon));
}
}  // namespace

ComboTask::~ComboTask() { Unsubscribe(); }

// Works on the manager that was subscribed to, which need not be the current instance. Both events
// are cleared because `WeaponDependent` is public and may have changed since the start; calling
// this again does nothing.
void ComboTask::Unsubscribe() {
  if (ComboManager* combos = subscribedTo.Get()) {
    combos->WeaponComboEvent.Remove(this, &ComboTask::CheckForComplite);
    combos->OverallComboEvent.Remove(this, &ComboTask::CheckForComplite);
  }
  subscribedTo = nullptr;
}

void ComboTask::TaskStart() {
  StartDialog(DialogData);
  // Each run counts from nothing, so a second run or a replayed stretch can complete again.
  maxComboAchieved = 0;
  Unsubscribe();
  if (ComboManager* combos = ComboManager::Instance()) {
    (WeaponDependent ? combos->WeaponComboEvent : combos->OverallComboEvent).Add(this, &ComboTask::CheckForComplite);
    subscribedTo = combos;
  }
}

// A combo with the wrong weapon clears the meter but keeps the best multiplier so far. Otherwise
// the meter is updated first, even when the multiplier sets no new best: after a best of 6, a
// combo of 4 is shown but leaves 6 standing.
void ComboTask::CheckForComplite(const ComboManager::ComboInfo& comboInfo) {
  ComboManager* combos = ComboManager::Instance();
  if (WeaponDependent && RequiredWeapon != WeaponNameList::Any && comboInfo.WeaponNameInList != RequiredWeapon) {
    if (combos) combos->UpdateComboMeter(0, "", true);
    return;
  }
  if (combos) combos->UpdateComboMeter(comboInfo.ComboMultiplier, WeaponName(comboInfo.WeaponNameInList),
                                       false);
  if (comboInfo.ComboMultiplier <= maxComboAchieved) return;
  maxComboAchieved = comboInfo.ComboMultiplier;
  // At or above the goal: a multiplier may jump past it.
  if (maxComboAchieved >= RequiredComboCount) MoveTo(NextTask);
}

void ComboTask::Finished() {
  BaseTask::Finished();
  Unsubscribe();
  // Clears the meter, which this task was feeding, so its last multiplier does not stay on screen.
  if (ComboManager* combos = ComboManager::Instance()) combos->UpdateComboMeter(0, "", true);
}

std::string ComboTask::TaskStatus() {
  return TaskText + "\nMax combo achieved with " + WeaponName(RequiredWeapon) + ": X" +
         std::to_string(maxComboAchieved) + "/" + std::to_string(RequiredComboCount);
}

// ---- Buy an item ----

void BuyGameItemTask::TaskStart() {
  StartDialog(DialogData);
  targetItem = ItemsManager::GetItem(ItemID);
  // An item that can be owned once and already is could not be bought again, so the task passes
  // straight on, before any money or highlight. With a larger `MaxAmount` a new purchase is still
  // asked for.
  if (targetItem && ShopManager::BoughtAlredy(targetItem) && targetItem->ShopVariables.MaxAmount == 1) {
    MoveTo(NextTask);
    return;
  }
  if (AddMoneyBeforeStartTask > 0) {
    UniversalReward grant;
    grant.MoneyReward = AddMoneyBeforeStartTask;
    grant.RewardInGems = InGems;
    grant.GiveMoneyPart();
  }
  if (UIHighlightsManager* highlights = UIHighlightsManager::Instance()) {
    highlights->SetTargetItem(targetItem);
    highlights->ActivateShopButtonsHighlights(true);
  }
}

void BuyGameItemTask::BuyItemEvent(GameItem* item) {
  // Matched by id, so the event need not carry the same object as `targetItem`; other purchases
  // leave the task waiting.
  if (!item || item->ID != ItemID) return;
  DeactivateHighLights();
  MoveTo(NextTask);
}

void BuyGameItemTask::DeactivateHighLights() {
  if (UIHighlightsManager* highlights = UIHighlightsManager::Instance()) {
    highlights->ActivateShopButtonsHighlights(false);
    highlights->SetTargetItem(nullptr);
    highlights->ActivateExitShopButtonsHighlights(true);
  }
}

void BuyGameItemTask::Finished() {
  DeactivateHighLights();
  BaseTask::Finished();
}

// ---- Counter ----

void CounterTask::Init(Qwest* qwest) {
  BaseTask::Init(qwest);
  // Reset here and not in `TaskStart`, since each start is itself one step of the count.
  checkedCount = 0;
}

void CounterTask::TaskStart() {
  // With `TaskChecksCount` 3, the first and second starts go back to `ReturnTask` and the third
  // goes on. With 0 or 1 the first start already goes on.
  if (++checkedCount < TaskChecksCount) {
    StartDialog(DialogData);
    MoveTo(ReturnTask);
  } else {
    MoveTo(NextTask);
  }
}

}  // namespace bay
