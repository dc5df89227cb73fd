#pragma once
/// Asks for a kill-combo multiplier, with one weapon or any.

#include <string>
#include <vector>

#include "combat/combo/combo_manager.h"
#include "missions/tasks/base_task.h"

namespace bay {

class ComboTask : public BaseTask {
 public:
  bool WeaponDependent = true;
  WeaponNameList RequiredWeapon = WeaponNameList::Any;
  int RequiredComboCount = 10;
  /// Marks on the nearest people the streak could be made on; none by default. A streak with nobody in sight left a
  /// player at its light with no idea whom to go for.
  int MarksCount = 0;
  std::string MarksTypeNPC = "Kill";
  std::vector<Faction> MarksFactions;  ///< As the kill-count task's: on foot of these, or anyone when empty.

  ~ComboTask() override;
  void TaskStart() override;
  void Release() override;
  std::string TaskStatus() override;
  void CheckForComplite(const ComboManager::ComboInfo& comboInfo);

 private:
  void Unsubscribe();
  int maxComboAchieved = 0;
  Ref<ComboManager> subscribedTo;
};

}  // namespace bay
