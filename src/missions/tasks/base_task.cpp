#include "missions/tasks/base_task.h"

#include <algorithm>

#include <fmt/format.h>

#include "hud/log/in_game_log_manager.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_timer_manager.h"
#include "population/npc/base_status_npc.h"
#include "runtime/utils/search_process.h"
#include "vehicles/damage/vehicle_status.h"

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

bool BaseTask::CountsAsVictim(const HitEntity& entity) { return !dynamic_cast<const VehicleStatus*>(&entity); }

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

void BaseTask::MakeVictimMarks(const std::string& kindName, int count, const std::string& type,
                               std::vector<Faction> factions) {
  auto search = std::make_shared<SearchProcess<HitEntity>>();
  search->countMarks = count;
  search->markType = type;
  // Marks go only on what a fight takes: a wreck or a body already down would point the player at nothing.
  search->Condition = [factions = std::move(factions)](const HitEntity& entity) {
    if (!CountsAsVictim(entity) || entity.IsDead()) return false;
    if (factions.empty()) return true;
    // Of the named factions, only those on their feet in the street: not one seated at a wheel.
    return std::ranges::find(factions, entity.faction) != factions.end() &&
           dynamic_cast<const HumanoidStatusNPC*>(&entity) != nullptr;
  };
  MakeSearchMarks(kindName, {search});
}

void BaseTask::DestroySearchMarks() {
  if (SceneObject* object = searchGo.Get()) SceneObject::Destroy(*object);
  searchGo = nullptr;
}

}  // namespace bay
