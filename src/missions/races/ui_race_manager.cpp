/*
 * Drives the race HUD from the race manager's state event: each state starts or stops the
 * countdown and shows, hides or clears the texts and the result table. The stored state also gates
 * the per-frame update, which rewrites place and lap only while racing. Finishers enter the table
 * one by one through AddItemToResultTable, and the finish state fills in the rest from the
 * standings. Views are looked up through references on each use, so a missing one just leaves its
 * part of the HUD out.
 */
#include "missions/races/ui_race_manager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "missions/races/race_manager.h"
#include "missions/races/race_standings.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace bay {

namespace {
constexpr int kStateListenerTag = 1;
constexpr float kCountdownHold = 1;  ///< s the last countdown frame stays before the graphic goes.
}  // namespace

void Countdown::SetAudio(const std::shared_ptr<const AudioClipData>& clip) {
  AudioSource* source = aSource.Get();
  if (!source || !clip) return;
  // A reference into the map: the first use of a sound inserts an empty pointer, which the next
  // line fills, and later uses find the clip ready.
  std::shared_ptr<AudioClip>& made = clips[clip.get()];
  if (!made) made = AudioClip::Create(*clip);
  source->clip = made;
  source->Play();
}

void Countdown::SetText(const std::string& text) {
  if (Text* t = textSource.Get()) t->SetText(text);
}

UiRaceManager& UiRaceManager::Instance() {
  if (UiRaceManager* ui = instance.Get()) return *ui;
  throw std::runtime_error("UiRaceManager is not initialized");
}

// The latest to be created takes over, so OnDestroy clears the reference only if it is still its
// own.
void UiRaceManager::OnCreate() { instance = this; }

void UiRaceManager::OnStart() {
  // Guards against a second subscription, which would handle each state twice.
  if (listening) return;
  listening = true;
  RaceManager::OnRaceStateChanged().Add(this, kStateListenerTag, [this](RaceState s) { OnRaceStateChanged(s); });
}

void UiRaceManager::OnDestroy() {
  RaceManager::OnRaceStateChanged().Remove(this, kStateListenerTag);
  if (instance.Get() == this) instance = nullptr;
}

float UiRaceManager::CountdownLength() const { return animationCountdown ? animationCountdown->length : 0; }

void UiRaceManager::OnRaceStateChanged(RaceState state) {
  raceState = state;
  ResultTableInfoPanel* table = resultTableInfoPanelView.Get();
  switch (state) {
    case RaceState::BeforeStart:
      StopCountdown();
      ShowRaceTexts(false);
      ShowResultTable(false);
      if (table) table->ClearResultTable();
      break;
    case RaceState::Start:
      // Ends a countdown still running, so that its late reset cannot cut the new one short.
      StopCountdown();
      countdownRoutine = StartRoutine(CountdownRoutine());
      break;
    case RaceState::Race:
      ShowRaceTexts(true);
      // Zeroes the place counter before anyone finishes; CompleteResultTable relies on it to know
      // how many racers are already listed.
      if (table) table->ClearResultTable();
      break;
    case RaceState::Finish:
      ShowRaceTexts(false);
      ShowResultTable(true);
      CompleteResultTable();
      break;
    default:
      // An enum can hold a value outside its named states, and such a value ends up here.
      throw std::out_of_range("raceState: Unsupported type of RaceState");
  }
}

void UiRaceManager::ShowRaceTexts(bool show) {
  if (Text* place = racePositionView.Get()) place->Owner().SetActive(show);
  // A single-lap race leaves the lap text untouched. The race manager is asked only when there is
  // a lap view.
  if (Text* lap = lapNumberView.Get(); lap && RaceManager::Instance().GetLaps() > 1) lap->Owner().SetActive(show);
}

void UiRaceManager::ShowResultTable(bool show) {
  if (ResultTableInfoPanel* table = resultTableInfoPanelView.Get()) table->Owner().SetActive(show);
}

void UiRaceManager::CompleteResultTable() {
  ResultTableInfoPanel* table = resultTableInfoPanelView.Get();
  RacePositionController* standings = RacePositionController::Instance();
  if (!table || !standings) return;
  // The standings were last sorted in the frame before, and the finish came in a physics step after it: a player who
  // has just passed a rival on the line may still stand behind him, and would be listed twice with the rival left out.
  standings->SortTable();
  // A copy of the pointers, so the loop keeps its order even if a listener to the finish event
  // changes the standings.
  std::vector<Racer*> order = standings->GetRaceTable();
  // Skips those already listed, counting on finishers to sort first: with 6 racers and 4 rows,
  // indices 4 and 5 are added as places 5 and 6. They go in as opponents, so the player's place is
  // not changed.
  for (size_t i = static_cast<size_t>(table->GetItemPosition()); i < order.size(); ++i)
    table->AddRaceItem(*order[i], false);
}

void UiRaceManager::AddItemToResultTable(Racer& racer, bool isPlayer) {
  if (ResultTableInfoPanel* table = resultTableInfoPanelView.Get()) table->AddRaceItem(racer, isPlayer);
}

void UiRaceManager::StopCountdown() {
  // A race given up while it counts down leaves no "GO!" over the street.
  StopRoutine(countdownRoutine);
  if (Animator* a = countdown.Get()) a->SetBool(kStartCountdownParameter, false);
}

Routine UiRaceManager::CountdownRoutine() {
  if (Animator* a = countdown.Get()) a->SetBool(kStartCountdownParameter, true);
  // With a 3 s clip the graphic is switched off after 4 s; without a clip, after the hold alone.
  co_await Seconds(CountdownLength());
  co_await Seconds(kCountdownHold);
  if (Animator* a = countdown.Get()) a->SetBool(kStartCountdownParameter, false);
}

void UiRaceManager::OnFrame() {
  if (raceState != RaceState::Race) return;
  RacePositionController* standings = RacePositionController::Instance();
  // The index counts from 0, so the leader of six reads "1/6"; a player missing from the table has
  // index -1 and reads 0.
  if (Text* place = racePositionView.Get(); place && standings)
    place->SetText(fmt::format("{}/{}", standings->GetIndexOfItem(standings->GetPlayerRacer()) + 1,
                               standings->GetRaceTable().size()));
  RaceManager& races = RaceManager::Instance();
  // The current lap also counts from 0: the first of three reads "LAP 1/3".
  if (Text* lap = lapNumberView.Get(); lap && races.GetLaps() > 1)
    lap->SetText(fmt::format("LAP {}/{}", races.GetCurrentLap() + 1, races.GetLaps()));
}

}  // namespace bay
