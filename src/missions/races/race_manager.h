#pragma once
/// Runs one street race at a time: lays out the start grid behind the start point, spawns the opponents through
/// the traffic, seats the player in a race vehicle, counts down, hands the opponents to the race autopilot, follows
/// the player through the checkpoints and laps, and ends the race when the player completes the last lap or when
/// the race task tears it down. Its state goes out through one static list of listeners.

#include <deque>
#include <string>
#include <vector>

#include "missions/races/race_utils.h"
#include "missions/races/start_grid.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"
#include "vehicles/autopilot/autopilot.h"

namespace bay {

class ControlableObjectRespawner;
class CutsceneManager;
class Qwest;
class DrivableVehicle;
class VehicleController;

/// One authored race.
class Race : public Component {
 public:
  std::vector<Racer> racers;  ///< Opponent templates: a vehicle template and a driver name each.
  Ref<SceneObject> startPoint;
  Ref<RaceTrackPointClick> raceCheckPoints;
  int lapsCount = 1;
  int playerPlaceOnStartGrid = 1;  ///< 1-based; rewritten with the clamped value at each start.
  Ref<StartGrid> grid;

  const std::vector<Racer>& GetRacers() const { return racers; }
  SceneObject* GetStartPoint() const { return startPoint.Get(); }
  /// The checkpoint objects in track order, as a new array.
  std::vector<Ref<SceneObject>> GetCheckPoints() const;
  int GetLapsCount() const { return lapsCount; }
  int GetPlayerPlaceOnStartGrid() const { return playerPlaceOnStartGrid; }
  void SetPlayerPlaceOnStartGrid(int place) { playerPlaceOnStartGrid = place; }
  StartGrid* GetGrid() const { return grid.Get(); }
};

class RaceManager : public Component {
 public:
  static constexpr float CheckDistance = 30;        ///< A checkpoint nearer than this is reached (units).
  static constexpr float kBeforeSeatDelay = 0.5f;   ///< s from the start to the enter fade.
  static constexpr float kSeatDelay = 1;            ///< s from the enter fade to the seating.
  static constexpr float kHoldSeated = 6;           ///< s the seated player waits before the countdown.
  static constexpr int kTeleportFrames = 30;        ///< Frames the seating waits for the player to reach the door.
  static constexpr float kAtTheDoor = 1;            ///< m from the door that counts as there.

  Ref<SceneObject> nextPointHighlighterPrefab;
  Ref<ControlableObjectRespawner> garage;  ///< Its template carries the player's race vehicle.
  std::vector<Ref<Race>> races;
  Ref<CutsceneManager> enterCutsceneManager, exitCutsceneManager;  ///< Played at the start; the race does not wait.

  RaceState currentRaceState = RaceState::BeforeStart;
  Ref<SceneObject> nextPointHighlighter;
  Ref<DrivableVehicle> playerDrivableVehicle;
  Ref<Race> currentRace;
  std::vector<Racer*> racers;  ///< The spawned opponents; a slot stays empty when its vehicle could not be spawned.
  bool isAutopiloted = false;
  std::vector<Vec3> vehicleSpawnPositions;  ///< The last one is the player's slot.
  std::vector<Ref<SceneObject>> checkPoints;
  int checkpointIndex = 0;
  float distanceToPoint = 0;
  int laps = 0;
  int lapIndex = 0;
  Racer* playerRacer = nullptr;

  /// Throws "RaceManager is not initialized" when none has registered.
  static RaceManager& Instance();
  static RaceManager* TryInstance() { return instance.Get(); }
  static Event<RaceState>& OnRaceStateChanged() { return onRaceStateChanged; }

  void OnCreate() { instance = this; }
  void OnDestroy();
  void OnPhysicsStep();

  /// Prepares and starts race `raceNumber` for the mission `forQwest` (none for a race started otherwise). One race
  /// runs at a time: while one runs, another is refused.
  void InitRace(int raceNumber, const Qwest* forQwest = nullptr);
  /// A race is laid out and not torn down yet: from `InitRace` to `DeInit`, its result screen included.
  bool Running() const { return running; }
  /// The mission the running race was started for; none while no race runs.
  const Qwest* RaceQwest() const { return raceQwest; }
  void SetRaceState(RaceState state);
  void Finish();
  void QuitRace();
  /// Tears the race down from any state; what was not spawned yet is skipped.
  void DeInit();
  int GetLaps() const { return laps; }
  int GetCurrentLap() const { return lapIndex; }
  VehicleController* PlayerController() const;

 private:
  void SpawnRacers();
  void StartCutscenes();
  Routine InitPlayerRacer();
  Routine StartRace();
  void AddAutopilotsForRacers();
  void CheckPointStep();
  /// A racer record that outlives the race: an opponent's autopilot writes to it until it ends its laps.
  Racer& NewRecord(DrivableVehicle* vehicle, const std::string& name);

  std::deque<Racer> records;
  bool running = false;
  bool radioHeld = false;  ///< The countdown silenced the radio and has not given it back yet.
  const Qwest* raceQwest = nullptr;
  static inline Ref<RaceManager> instance;
  static inline Event<RaceState> onRaceStateChanged;
};

}  // namespace bay
