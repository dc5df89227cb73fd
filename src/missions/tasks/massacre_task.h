#pragma once
/// Asks for a number of kills with a lent weapon, which the player gives back afterwards.

#include <vector>

#include "missions/tasks/base_task.h"

namespace bay {

class PlayerDieManager;

class MassacreTask : public BaseTask {
 public:
  static constexpr float kRagdollClearRadius = 100;  ///< m around the player cleared of ragdolls at the end.

  int WeaponItemID = 0;
  int RequiredVictimsCount = 50;
  std::string MarksTypeNPC = "Kill";
  int MarksCount = 5;
  /// Marks go only on the people of these factions who are about on foot; with none, on anything that counts. Every
  /// victim counts all the same.
  std::vector<Faction> MarksFactions;

  ~MassacreTask() override;
  void TaskStart() override;
  void Release() override;
  /// The hero comes round at the hospital, far from the fight, with no car allowed while the task runs: the job is
  /// failed instead, to be tried again from its light. The task hears the death itself, since the missions hear it
  /// only while no timed job runs, and a timed job may run beside this one.
  void OnPlayerDied(float time);
  std::string TaskStatus() override;
  void CheckForComplite(HitEntity* enemy);
  int VictimsCount() const { return currVictimsCount; }

 private:
  void StopListeningForDeath();

  int currVictimsCount = 0;
  int defaultWeaponID = 0;
  bool setUp = false;       ///< The task's set-up ran and has not been undone.
  bool weaponLent = false;  ///< A weapon was equipped in place of `defaultWeaponID`.
  int lentSlot = -1;
  Ref<PlayerDieManager> deaths;  ///< Where `OnPlayerDied` listens while the task runs.
};

}  // namespace bay
