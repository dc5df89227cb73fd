#include "missions/tasks/combo_task.h"

#include "combat/weapons/weapon.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"

namespace bay {

namespace {
/// The weapon as the shop sells it; its name in the list only when no item of the registry is that weapon.
std::string WeaponName(WeaponNameList weapon) {
  if (weapon == WeaponNameList::Any) return "any weapon";
  if (ItemsManager* registry = ItemsManager::Instance())
    for (const auto& [id, ref] : registry->Items) {
      const auto* item = dynamic_cast<const GameItemWeapon*>(ref.Get());
      const Weapon* w = item ? item->Weapon.Get() : nullptr;
      if (w && w->WeaponNameInList == weapon && !item->ShopVariables.Name.empty()) return item->ShopVariables.Name;
    }
  for (const auto& [member, name] : kWeaponNameListNames)
    if (member == weapon) return std::string(name);
  return std::to_string(static_cast<int>(weapon));
}
}  // namespace

ComboTask::~ComboTask() { Unsubscribe(); }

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
  if (MarksCount > 0) MakeVictimMarks("ComboTask", MarksCount, MarksTypeNPC, MarksFactions);
}

void ComboTask::CheckForComplite(const ComboManager::ComboInfo& comboInfo) {
  ComboManager* combos = ComboManager::Instance();
  if (WeaponDependent && RequiredWeapon != WeaponNameList::Any && comboInfo.WeaponNameInList != RequiredWeapon) {
    if (combos) combos->UpdateComboMeter(0, "", true);
    return;
  }
  if (combos) combos->UpdateComboMeter(comboInfo.ComboMultiplier, comboInfo.KilledWith(), false);
  if (comboInfo.ComboMultiplier <= maxComboAchieved) return;
  maxComboAchieved = comboInfo.ComboMultiplier;
  // At or above the goal: a multiplier may jump past it.
  if (maxComboAchieved >= RequiredComboCount) MoveTo(NextTask);
}

void ComboTask::Release() {
  Unsubscribe();
  DestroySearchMarks();
  if (ComboManager* combos = ComboManager::Instance()) combos->UpdateComboMeter(0, "", true);
}

std::string ComboTask::TaskStatus() {
  return TaskText + "\nMax combo achieved with " + WeaponName(RequiredWeapon) + ": X" +
         std::to_string(maxComboAchieved) + "/" + std::to_string(RequiredComboCount);
}

}  // namespace bay
