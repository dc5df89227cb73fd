#include "missions/engine/qwest.h"

#include "hud/log/in_game_log_manager.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest_complete_panel.h"
#include "missions/engine/qwest_timer_manager.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/log.h"
#include "platform/math/math.h"
#include "runtime/profile/base_profile.h"

namespace bay {

Qwest::Qwest(std::vector<std::unique_ptr<BaseTask>> tasksList) : TasksList(std::move(tasksList)) {
  currentTask = TasksList.empty() ? nullptr : TasksList.front().get();
}

void Qwest::Init() {
  StartSelectedDialog(StartDialog);
  for (auto& task : TasksList) task->Init(this);
  if (IsTimeQwest()) QwestTimerManager::Instance().StartCountdown(TimerValue, this);
  InGameLogManager::Instance().RegisterNewMessage(MessageType::QuestStart, QwestTitle);
  currentTask = TasksList.empty() ? nullptr : TasksList.front().get();
  if (currentTask) currentTask->TaskStart();
}

void Qwest::MoveToTask(BaseTask* task) {
  if (currentTask) currentTask->Finished();
  if (!task) {
    Complete();
    return;
  }
  currentTask = task;
  if (IsTimeQwest() && task->AdditionalTimer > 0) {
    QwestTimerManager::Instance().AddAdditionalTime(task->AdditionalTimer);
    InGameLogManager::Instance().RegisterNewMessage(MessageType::AddQuestTime,
                                                    std::to_string(FloatToInt(task->AdditionalTimer)));
  }
  task->TaskStart();
}

void Qwest::Complete() {
  StartSelectedDialog(EndDialog);
  InGameLogManager::Instance().RegisterNewMessage(MessageType::QuestFinished, QwestTitle);
  if (IsTimeQwest()) QwestTimerManager::Instance().EndCountdown();
  // The reward and the mark that the mission is done land in one save: a game killed in between would otherwise
  // come back with the reward paid and the mission open, to be played and paid again.
  BaseProfile::SaveTogether oneSave;
  Rewards.GiveReward();
  if (ShowQwestCompletePanel) QwestCompletePanel::Instance().ShowCompletedQwestInfo("Mission complete", Rewards);
  GameEventManager::Instance().QwestResolved(this);
}

std::string Qwest::GetQwestStatus() const {
  return QwestTitle + ": " + (currentTask ? currentTask->TaskStatus() : std::string());
}

SceneObject* Qwest::GetQwestTarget() const { return currentTask ? currentTask->TaskTarget() : nullptr; }

void Qwest::StartSelectedDialog(const std::string& dialog) {
  if (static_cast<int>(dialog.size()) > MinCharDialogLength) StartDialogText(dialog);
}

void Qwest::StartDialogText(const std::string& dialog) {
  // A broken dialog text is the author's fault, not the player's: it is logged and the mission goes on.
  try {
    DialogManager::Instance().StartDialog(dialog);
  } catch (const std::exception& e) {
    Log::Error("Dialog text not played: {}", e.what());
  }
}

}  // namespace bay
