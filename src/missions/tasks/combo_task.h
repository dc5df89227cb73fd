#pragma once
/// Asks for a kill-combo multiplier, with one weapon or any.

#include "combat/combo/combo_manager.h"
#include "missions/tasks/base_task.h"

namespace bay {

class ComboTask : public BaseTask {
 public:
  bool WeaponDependent = true;
  WeaponNameList RequiredWeapon = WeaponNameList::Any;
  int RequiredComboCount = 10;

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
