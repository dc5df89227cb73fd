#pragma once
/// The live standings of a race, re-sorted every frame, and the finishing table: finishers are appended in the
/// order they finish, each with a row, and every append tells the listeners the place just given and the
/// player's place (0 while the player has not finished).

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "vehicles/autopilot/autopilot.h"

namespace bay {

class Text;

class RacePositionController : public Component {
 public:
  std::vector<Racer*> raceTable;  ///< The records belong to the race manager, which keeps them past a race.
  Racer* playerRacer = nullptr;

  /// The cached instance, else the scene's on first use; none when the scene has none.
  static RacePositionController* Instance();

  void OnCreate();
  void OnDestroy();
  void OnFrame() { SortTable(); }

  Racer& AddItem(Racer& racer, bool isPlayer);
  /// Index in the current standings; -1 when absent.
  int GetIndexOfItem(const Racer* racer) const;
  Racer* GetPlayerRacer() const { return playerRacer; }
  std::vector<Racer*>& GetRaceTable() { return raceTable; }
  void ClearTable();
  void SortTable();

 private:
  static inline Ref<RacePositionController> instance;
};

/// One row of the result table.
class RaceItemView : public Component {
 public:
  Ref<Text> position;
  Ref<Text> racerName;

  void SetPosition(int value);
  void SetRacerName(const std::string& value);
};

class ResultTableInfoPanel : public Component {
 public:
  using RacerFinished = Event<int, int>;  ///< (opponentPlace, playerPlace).

  Ref<SceneObject> raceItemViewPrefab;  ///< Template carrying a `RaceItemView`.
  Ref<SceneObject> raceItemViewHolder;  ///< Parent of the rows.
  int itemPosition = 0;
  int playerPosition = 0;

  static RacerFinished& OnRacerFinished() { return onRacerFinished; }

  void OnDestroy() { onRacerFinished.Clear(); }

  void AddRaceItem(Racer& racer, bool isPlayer);
  void ClearResultTable();
  int GetItemPosition() const { return itemPosition; }
  int GetPlayerPosition() const { return playerPosition; }

 private:
  static inline RacerFinished onRacerFinished;
};

}  // namespace bay
