#include "missions/tasks/base_task.h"

#include <fmt/format.h>

#include "hud/log/in_game_log_manager.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_timer_manager.h"
#include "runtime/utils/search_process.h"

namespace bay {

BaseTask::~BaseTask() = default;

void BaseTask::TaskStart() { StartDialog(DialogData); }

void BaseTask::Init(Qwest* qwest) { CurrentQwest = qwest; }

void BaseTask::Cancel() {
  Target = nullptr;
  Release();
}

void BaseTask::Finished() {
  StartDialog(EndDialogData);
  Target = nullptr;
  Release();
}

std::string BaseTask::TaskStatus() { return TaskText; }

SceneObject* BaseTask::TaskTarget() { return Target.Get(); }

void BaseTask::SayProgress(int done, int needed) const {
  if (done <= 0 || done >= needed) return;
  // Without it the count showed only in the missions panel, and a player in a fight saw nothing come of a knock-down.
  if (InGameLogManager* feed = InGameLogManager::TryInstance())
    feed->RegisterNewMessage(MessageType::QuestItem,
                             fmt::format("{}{}{}/{}", TaskText, TaskText.empty() ? "" : ": ", done, needed));
}

void BaseTask::StartDialog(const std::string& dialog) {
  if (static_cast<int>(dialog.size()) > Qwest::MinCharDialogLength) Qwest::StartDialogText(dialog);
}

void BaseTask::MoveTo(BaseTask* task) {
  if (CurrentQwest) CurrentQwest->MoveToTask(task);
}

void BaseTask::StepBack() {
  if (PrevTask) {
    MoveTo(PrevTask);
    return;
  }
  if (!CurrentQwest) return;
  Qwest* qwest = CurrentQwest;
  GameEventManager::Instance().QwestFailed(qwest);
  if (QwestTimerManager* timer = QwestTimerManager::TryInstance()) timer->QwestCanceled(qwest);
}

SceneObject* BaseTask::MakeSearchMarks(const std::string& kindName,
                                       std::vector<std::shared_ptr<ISeachProcess>> processes) {
  DestroySearchMarks();
  SceneObject& object = SceneObject::Create("SearchProcessing_" + kindName);
  for (auto& process : processes) {
    auto& search = object.Add<SearchProcessing>();
    search.process = std::move(process);
    search.Init();
  }
  searchGo = object;
  return &object;
}

void BaseTask::DestroySearchMarks() {
  if (SceneObject* object = searchGo.Get()) SceneObject::Destroy(*object);
  searchGo = nullptr;
}

}  // namespace bay
