/*
 * Runs a killing spree: lends the player a weapon, counts victims and puts things back afterwards.
 * TaskStart equips and locks the weapon, listens for kills and for the player's death, and marks
 * targets. Each counted kill goes through CheckForComplite, which reports progress or ends the
 * task and calms the police, while a death fails the mission. Release undoes the set-up, using the
 * flags and slot that TaskStart recorded.
 */
#include "missions/tasks/massacre_task.h"

#include <algorithm>

#include "combat/entities/entity_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "economy/items/game_item.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "missions/engine/qwest_timer_manager.h"
#include "missions/events/game_event_manager.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_die_manager.h"
#include "player/managers/player_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_status_npc.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/utils/search_process.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {
WeaponController* DefaultWeapons() {
  PlayerManager* players = PlayerManager::Instance();
  return players ? players->DefaultWeaponController.Get() : nullptr;
}
}  // namespace

MassacreTask::~MassacreTask() {
  // The entity registry lives for the whole process; a listener left on it would outlive this task.
  EntityManager::Instance().PlayerKillEvent.Remove(this, &MassacreTask::CheckForComplite);
  StopListeningForDeath();
}

// Can be called repeatedly: once the reference is cleared, or if the manager has gone, there is
// nothing to remove.
void MassacreTask::StopListeningForDeath() {
  if (PlayerDieManager* manager = deaths.Get()) manager->PlayerDiedEvent.Remove(this, &MassacreTask::OnPlayerDied);
  deaths = nullptr;
}

void MassacreTask::TaskStart() {
  PlayerManager* players = PlayerManager::Instance();
  // Leaving here keeps setUp false, so Release will not touch the weapons or the global flag. A
  // missing PlayerManager does not stop the task.
  if (players && !players->PlayerIsDefault) return;
  StartDialog(DialogData);
  GameEventManager::Instance().MassacreTaskActive = true;
  setUp = true;
  auto* weapon = dynamic_cast<GameItemWeapon*>(ItemsManager::GetItem(WeaponItemID));
  WeaponController* weapons = DefaultWeapons();
  if (weapon && weapons) {
    int slot = weapons->WeaponSet.FirstSlotOfType(weapons->GetTargetSlot(*weapon));
    int previous = weapons->EquipWeapon(*weapon, slot, true);
    // A negative result means nothing was swapped, so nothing is recorded or locked. Otherwise the
    // result is the item to put back into this slot.
    if (previous >= 0) {
      defaultWeaponID = previous;
      weaponLent = true;
      lentSlot = slot;
      weapons->ChooseSlot(slot);
      weapons->LockWeponSet();
    }
  }
  // Removing before adding keeps a repeated start from counting each kill twice.
  EntityManager::Instance().PlayerKillEvent.Remove(this, &MassacreTask::CheckForComplite);
  EntityManager::Instance().PlayerKillEvent.Add(this, &MassacreTask::CheckForComplite);
  StopListeningForDeath();
  if (PlayerDieManager* manager = PlayerDieManager::Instance()) {
    deaths = manager;
    manager->PlayerDiedEvent.Add(this, &MassacreTask::OnPlayerDied);
  }
  MakeVictimMarks("MassacreTask", MarksCount, MarksTypeNPC, MarksFactions);
}

void MassacreTask::CheckForComplite(HitEntity* enemy) {
  if (!enemy || !CountsAsVictim(*enemy)) return;
  // The count goes up before the comparison: with 50 required, the 49th victim reports 49 of 50
  // and the 50th completes the task.
  if (++currVictimsCount != RequiredVictimsCount) {
    SayProgress(currVictimsCount, RequiredVictimsCount);
    return;
  }
  MoveTo(NextTask);
  // The change is the negative of the current value: a relation of -6 asks for +6, which cancels
  // the standing with the police.
  if (FactionsManager* factions = FactionsManager::TryInstance())
    factions->ChangePlayerRelations(Faction::Police, -factions->GetPlayerRelationsValue(Faction::Police));
  if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->CalmDownCops();
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
    EntityManager::Instance().ReturnAllLivingRagdollsAroundPoint(interactions->GetPlayerPosition(),
                                                                 kRagdollClearRadius);
}

void MassacreTask::Release() {
  // The counter, listeners and marks are cleared before the setUp check, so this part also runs
  // for a task that never set up.
  currVictimsCount = 0;
  EntityManager::Instance().PlayerKillEvent.Remove(this, &MassacreTask::CheckForComplite);
  StopListeningForDeath();
  DestroySearchMarks();
  // Only what the set-up changed is undone: a task that never set up (another player model) leaves the flag and
  // the player's weapons alone.
  if (!setUp) return;
  // Cleared at once so that a second Release cannot take away a weapon the player has equipped
  // since.
  setUp = false;
  GameEventManager::Instance().MassacreTaskActive = false;
  WeaponController* weapons = DefaultWeapons();
  if (weaponLent && weapons) {
    // The set was locked after lending, so it is unlocked before the slot is changed. If the
    // recorded item is not a weapon, the slot stays empty.
    weapons->UnlockWeponSet();
    weapons->UnEquipWeapon(lentSlot);
    if (auto* old = dynamic_cast<GameItemWeapon*>(ItemsManager::GetItem(defaultWeaponID)))
      weapons->EquipWeapon(*old, lentSlot, false);
  }
  weaponLent = false;
  lentSlot = -1;
}

void MassacreTask::OnPlayerDied(float /*time*/) {
  // The timer is told first, then the mission is failed; both calls use this task's own
  // CurrentQwest.
  if (QwestTimerManager* timer = QwestTimerManager::TryInstance()) timer->QwestCanceled(CurrentQwest);
  GameEventManager::Instance().QwestFailed(CurrentQwest);
}

std::string MassacreTask::TaskStatus() {
  // The count goes on a line of its own below the task text, for example 12/50 after twelve
  // victims.
  return TaskText + "\nKilled  " + std::to_string(currVictimsCount) + "/" + std::to_string(RequiredVictimsCount);
}

}  // namespace bay
