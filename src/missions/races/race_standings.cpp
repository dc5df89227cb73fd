/*
 * Keeps two separate orders of a race's drivers: a pointer table sorted by `CompareTo`, and a
 * finishing table whose counter gives out places in the order racers are added. Neither class
 * calls the other, so a caller that wants both to agree has to carry racers across. Both start a
 * new race only after their own clear call, which resets the player entry along with the list.
 */
#include "missions/races/race_standings.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace bay {

RacePositionController* RacePositionController::Instance() {
  if (RacePositionController* cached = instance.Get()) return cached;
  instance = SceneObject::FindOfType<RacePositionController>(true);
  return instance.Get();
}

void RacePositionController::OnCreate() {
  if (!instance) instance = this;
}

void RacePositionController::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

Racer& RacePositionController::AddItem(Racer& racer, bool isPlayer) {
  raceTable.push_back(&racer);
  if (isPlayer) playerRacer = &racer;
  return racer;
}

int RacePositionController::GetIndexOfItem(const Racer* racer) const {
  auto it = std::find(raceTable.begin(), raceTable.end(), racer);
  return it == raceTable.end() ? -1 : static_cast<int>(it - raceTable.begin());
}

void RacePositionController::ClearTable() {
  raceTable.clear();
  playerRacer = nullptr;
}

void RacePositionController::SortTable() {
  // A negative `CompareTo` puts a racer ahead. The sort is not stable, so racers that compare
  // equal may trade places from one call to the next.
  std::sort(raceTable.begin(), raceTable.end(), [](const Racer* a, const Racer* b) { return a->CompareTo(*b) < 0; });
}

void RaceItemView::SetPosition(int value) {
  if (Text* t = position.Get()) t->SetText(std::to_string(value));
}

void RaceItemView::SetRacerName(const std::string& value) {
  if (Text* t = racerName.Get()) t->SetText(value);
}

void ResultTableInfoPanel::AddRaceItem(Racer& racer, bool isPlayer) {
  ++itemPosition;
  // Stored before the event, so the player's own finish already carries his place: coming third
  // raises (1, 0), (2, 0), (3, 3).
  if (isPlayer) playerPosition = itemPosition;
  onRacerFinished.Raise(itemPosition, playerPosition);
  SceneObject* prefab = raceItemViewPrefab.Get();
  SceneObject* holder = raceItemViewHolder.Get();
  // Only the row is lost here; the place has been counted and announced.
  if (!prefab || !holder) return;
  RaceItemView* row = Instantiate(*prefab, holder, false).Get<RaceItemView>();
  if (!row) return;
  row->SetPosition(itemPosition);
  row->SetRacerName(racer.GetRacerName());
}

void ResultTableInfoPanel::ClearResultTable() {
  itemPosition = 0;
  playerPosition = 0;
  SceneObject* holder = raceItemViewHolder.Get();
  if (!holder) return;
  // Counts down so that a row leaving the list does not shift those still to be visited.
  for (int i = holder->ChildCount() - 1; i >= 0; --i)
    if (SceneObject* row = holder->Child(i)) SceneObject::Destroy(*row);
}

}  // namespace bay
