#include "missions/races/race_task.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "hud/log/in_game_log_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_timer_manager.h"
#include "missions/events/game_event_manager.h"
#include "missions/races/race_manager.h"
#include "missions/races/race_standings.h"
#include "runtime/utils/search_process.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

void RaceTask::TaskStart() {
  BaseTask::TaskStart();
  // A rerun starts afresh: a state left at the last race's finish would skip the teardown.
  raceState = RaceState::BeforeStart;
  playerPlace = 0;
  RaceManager::OnRaceStateChanged().Add(this, &RaceTask::CheckForComplete);
  ResultTableInfoPanel::OnRacerFinished().Add(this, &RaceTask::CheckForLose);
  QuestToRaceAdapter::Instance().StartUniversalYesNoPanel(RaceNumber, CurrentQwest);
}

void RaceTask::RemoveCallbacks() {
  RaceManager::OnRaceStateChanged().Remove(this, &RaceTask::CheckForComplete);
  ResultTableInfoPanel::OnRacerFinished().Remove(this, &RaceTask::CheckForLose);
}

void RaceTask::Cancel() {
  BaseTask::Cancel();
  RemoveCallbacks();
}

namespace {
void Say(MessageType type, const char* text) {
  if (InGameLogManager* feed = InGameLogManager::TryInstance()) feed->RegisterNewMessage(type, text);
}
}  // namespace

void RaceTask::Finished() {
  // Read before the task lets its countdown go: that one ran out, and the player is told why the race ended.
  const QwestTimerManager* timer = QwestTimerManager::TryInstance();
  const bool outTooLong =
      timer && timer->Counting() && timer->CurrentQwest() == CurrentQwest && timer->CurrentTimerValue() <= 0;
  BaseTask::Finished();
  // Only its own race: a mission given up while it waited for another's race to end leaves that race running.
  if (raceState != RaceState::Finish && FollowsTheRace()) {
    if (outTooLong) Say(MessageType::QuestItem, kLeftTheCarText);
    if (RaceManager* races = RaceManager::TryInstance()) races->DeInit();
  }
  RemoveCallbacks();
}

bool RaceTask::FollowsTheRace() const {
  const RaceManager* races = RaceManager::TryInstance();
  return races && races->Running() && CurrentQwest && races->RaceQwest() == CurrentQwest;
}

void RaceTask::Release() {
  // A mission lost on foot leaves neither its countdown nor the mark on the race vehicle behind.
  if (QwestTimerManager* timer = QwestTimerManager::TryInstance()) timer->QwestCanceled(CurrentQwest);
  DestroySearchMarks();
}

void RaceTask::PlayerDeadEvent(DethType) {
  if (QwestTimerManager* timer = QwestTimerManager::TryInstance()) timer->EndCountdown();
  GameEventManager::Instance().QwestFailed(CurrentQwest);
}

bool RaceTask::CheckCondition(const DrivableVehicle* vehicle) const {
  return vehicle && vehicle->Owner().CompareTag(RaceUtils::PlayerRacerTag) && FollowsTheRace();
}

void RaceTask::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
  if (!CheckCondition(vehicle)) return;
  DestroySearchMarks();
  if (QwestTimerManager* timer = QwestTimerManager::TryInstance()) timer->EndCountdown();
}

void RaceTask::GetOutVehicleEvent(DrivableVehicle* vehicle) {
  if (!CheckCondition(vehicle)) return;
  QwestTimerManager::Instance().StartCountdown(kOutOfVehicleSeconds, CurrentQwest);
  Say(MessageType::SitInCar, kBackInTheCarText);
  auto search = std::make_shared<SearchProcess<DrivableVehicle>>();
  search->countMarks = 1;
  search->markType = MarkVisualType;
  search->Condition = [this](const DrivableVehicle& v) { return CheckCondition(&v); };
  MakeSearchMarks("RaceTask", {search});
}

void RaceTask::CheckForLose(int opponentPlace, int place) {
  if (!FollowsTheRace()) return;
  playerPlace = place;
  if (playerPlace <= 0 && opponentPlace == MinPlaceForWin) {
    Say(MessageType::QuestItem, kRivalsAheadText);
    GameEventManager::Instance().QwestFailed(CurrentQwest);
  }
}

void RaceTask::CheckForComplete(RaceState state) {
  if (!FollowsTheRace()) return;
  raceState = state;
  if (state != RaceState::Finish || !CurrentQwest) return;
  // A place without an authored reward wins nothing.
  size_t index = static_cast<size_t>(playerPlace - 1);
  CurrentQwest->Rewards = playerPlace > 0 && index < Rewards.size() ? Rewards[index] : UniversalReward{};
  MoveTo(NextTask);
}

std::string RaceTask::Terms() const {
  const UniversalReward* first = Rewards.empty() ? nullptr : &Rewards.front();
  if (!first || first->MoneyReward <= 0) return TaskText;
  const char* unit = first->RewardInGems ? " gems" : "$";
  const char* gap = TaskText.empty() ? "" : ". ";
  return fmt::format("{}{}First place pays {}{}.", TaskText, gap, first->MoneyReward, unit);
}

std::unique_ptr<BaseTask> RaceTaskNode::ToPo() {
  auto task = std::make_unique<RaceTask>();
  task->RaceNumber = raceNumber;
  task->MinPlaceForWin = minPlaceForWin;
  task->MarkVisualType = marksType;
  task->Rewards = rewards;
  ToPoBase(*task);
  return task;
}

QuestToRaceAdapter& QuestToRaceAdapter::Instance() {
  if (QuestToRaceAdapter* a = instance.Get()) return *a;
  throw std::runtime_error("QuestToRaceAdapter is not initialized");
}

void QuestToRaceAdapter::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void QuestToRaceAdapter::StartUniversalYesNoPanel(int raceNumber, Qwest* qwest) {
  // A mission given up and started again while its prompt waited asks once, not twice.
  if (auto waiting = prompts.find(qwest); waiting != prompts.end()) StopRoutine(waiting->second);
  std::erase_if(prompts, [](const auto& p) { return !p.second.IsRunning(); });
  prompts[qwest] = StartRoutine(Prompt(raceNumber, qwest));
}

namespace {
bool RaceRunning() {
  const RaceManager* races = RaceManager::TryInstance();
  return races && races->Running();
}
bool QuestionOpen() {
  const UniversalYesNoPanel* question = UniversalYesNoPanel::Instance();
  return question && question->IsOpen();
}
/// The mission is still running and waiting at a race task.
bool StillAsking(Qwest* qwest) {
  GameEventManager* events = GameEventManager::TryInstance();
  if (!events || !qwest) return false;
  const auto& active = events->ActiveQwests;
  return std::find(active.begin(), active.end(), qwest) != active.end() &&
         dynamic_cast<RaceTask*>(qwest->GetCurrentTask()) != nullptr;
}
}  // namespace

Routine QuestToRaceAdapter::Prompt(int raceNumber, Qwest* qwest) {
  co_await Seconds(kPromptDelay);
  // One race at a time: a race start walked into during another race waits for that race to end. Nor does the
  // prompt take the place of a question on screen: its asker would never hear back.
  if (RaceRunning() || QuestionOpen()) {
    if (RaceRunning())
      if (InGameLogManager* feed = InGameLogManager::TryInstance())
        feed->RegisterNewMessage(MessageType::QuestItem, kRaceUnderWayText);
    co_await Until([] { return !RaceRunning() && !QuestionOpen(); });
    if (!StillAsking(qwest)) co_return;
  }
  UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
  if (!panel) co_return;
  // A bare question left a player who walked into the light by chance asking which race, and what it takes to win.
  const RaceTask* task = qwest ? dynamic_cast<const RaceTask*>(qwest->GetCurrentTask()) : nullptr;
  const std::string terms = task ? task->Terms() : std::string();
  const std::string header = qwest ? qwest->QwestTitle : std::string();
  const std::string message = terms.empty() ? displayText : terms + "\n" + displayText;
  Ref<QuestToRaceAdapter> self(this);
  panel->DisplayOffer(header, message,
                      [raceNumber, qwest] { RaceManager::Instance().InitRace(raceNumber, qwest); },
                      [self, qwest] {
                        if (QuestToRaceAdapter* a = self.Get()) a->StartRoutine(a->Timer(a->delayTime, qwest));
                      },
                      false);
}

Routine QuestToRaceAdapter::Timer(int sec, Qwest* qwest) {
  GameEventManager::Instance().QwestCancel(qwest);
  co_await Seconds(static_cast<float>(sec));
  GameEventManager::Instance().ResetQwestCancel(qwest);
}

}  // namespace bay
