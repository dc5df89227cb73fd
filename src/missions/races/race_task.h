#pragma once
/// The mission task that runs a street race: it asks the player to start, follows the race through the state and
/// finisher callbacks, fails the mission once an opponent takes the last winning place before the player, and at
/// the finish pays the reward of the player's place. Out of the race vehicle, a 30 s countdown runs and the vehicle
/// is marked until the player gets back in.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "missions/authoring/task_node.h"
#include "missions/engine/universal_reward.h"
#include "missions/races/race_utils.h"
#include "missions/tasks/base_task.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace bay {

class RaceTask : public BaseTask {
 public:
  static constexpr float kOutOfVehicleSeconds = 30;
  /// Said in the feed as the player leaves the race car, and when the race is lost, with why.
  static constexpr const char* kBackInTheCarText = "Back in your race car within 30 s!";
  static constexpr const char* kLeftTheCarText = "Race lost: out of the race car too long";
  static constexpr const char* kRivalsAheadText = "Race lost: too many rivals finished ahead";

  /// A mission torn down with its scene in the middle of a race leaves no listener behind on the static lists.
  ~RaceTask() override { RemoveCallbacks(); }

  int RaceNumber = 0;
  int MinPlaceForWin = 1;  ///< The worst place that still wins.
  RaceState raceState = RaceState::BeforeStart;
  std::string MarkVisualType;
  int playerPlace = 0;
  std::vector<UniversalReward> Rewards;  ///< Entry i is the reward of place i + 1.

  void TaskStart() override;
  void Cancel() override;
  void Finished() override;
  void PlayerDeadEvent(DethType type) override;
  void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;
  void GetOutVehicleEvent(DrivableVehicle* vehicle) override;

  void CheckForLose(int opponentPlace, int playerPlace);
  void CheckForComplete(RaceState state);
  bool CheckCondition(const DrivableVehicle* vehicle) const;
  /// The running race is the one this task's prompt started. A race task waiting for its prompt while another
  /// mission's race runs takes none of that race's states, finishers or race car as its own.
  bool FollowsTheRace() const;
  /// What the race asks and pays, for its prompt: the task's text and the first place's money and gems.
  std::string Terms() const;

 protected:
  void Release() override;

 private:
  void RemoveCallbacks();
};

class RaceTaskNode : public TaskNode {
 public:
  int raceNumber = 0;
  int minPlaceForWin = 1;
  std::string marksType = "Car";
  std::vector<UniversalReward> rewards;

  std::unique_ptr<BaseTask> ToPo() override;
};

/// Asks whether to start the race, under the mission's title and with what it asks and pays; yes starts it, no
/// cancels the mission and offers it again later.
class QuestToRaceAdapter : public Component {
 public:
  static constexpr float kPromptDelay = 0.1f;  ///< s.

  std::string displayText = "Are you sure you want to start the race?";
  int delayTime = 10;  ///< s before a refused race is offered again.

  /// Throws "QuestToRaceAdapter is not initialized" when none has registered.
  static QuestToRaceAdapter& Instance();

  void OnCreate() { instance = this; }
  void OnDestroy();

  /// Asks for the race once no other race runs; a prompt still waiting for the same mission is dropped.
  void StartUniversalYesNoPanel(int raceNumber, Qwest* qwest);
  void InitQuest(int raceNumber, Qwest* qwest) { StartUniversalYesNoPanel(raceNumber, qwest); }
  Routine Timer(int sec, Qwest* qwest);

  /// Said in the feed when a race is asked for while another runs; its prompt comes once that race is over.
  static constexpr const char* kRaceUnderWayText = "Finish the race under way first";

 private:
  Routine Prompt(int raceNumber, Qwest* qwest);

  std::map<const Qwest*, RoutineHandle> prompts;  ///< The prompt routine of each mission that asks.

  static inline Ref<QuestToRaceAdapter> instance;
};

}  // namespace bay
