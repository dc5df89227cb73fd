/*
 * Carries a race from layout to teardown. `InitRace` resets the race's values and works out the
 * slots, `SpawnRacers` fills them with opponents, and two routines in turn seat the player and run
 * the countdown. From then on the physics step follows the player's checkpoints until `Finish`,
 * and `DeInit` makes room for the next race. The opponents' and the player's entries are pointers
 * into `records`, and listeners learn of each change through `SetRaceState`.
 */
#include "missions/races/race_manager.h"

#include <algorithm>
#include <stdexcept>

#include "missions/cutscenes/cutscene_manager.h"
#include "missions/races/race_standings.h"
#include "missions/races/start_grid.h"
#include "missions/races/ui_race_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/motor/animation_controller.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/session/gameplay_utils.h"
#include "runtime/sound/radio_manager.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

// Without a track the list is empty, and `CheckPointStep` then does nothing.
std::vector<Ref<SceneObject>> Race::GetCheckPoints() const {
  RaceTrackPointClick* track = raceCheckPoints.Get();
  return track ? track->GetRaceNodesList() : std::vector<Ref<SceneObject>>{};
}

RaceManager& RaceManager::Instance() {
  if (RaceManager* m = instance.Get()) return *m;
  throw std::runtime_error("RaceManager is not initialized");
}

void RaceManager::OnDestroy() {
  onRaceStateChanged.Clear();
  // A newer manager may have registered meanwhile; its registration is left alone.
  if (instance.Get() == this) instance = nullptr;
}

void RaceManager::SetRaceState(RaceState state) {
  // Stored before the event goes out, so a listener that reads `currentRaceState` sees the new
  // value.
  currentRaceState = state;
  onRaceStateChanged.Raise(state);
}

VehicleController* RaceManager::PlayerController() const {
  DrivableVehicle* vehicle = playerDrivableVehicle.Get();
  return vehicle ? vehicle->controller.Get() : nullptr;
}

Racer& RaceManager::NewRecord(DrivableVehicle* vehicle, const std::string& name) {
  // Adding to the end of a deque leaves references to its elements valid, which the `Racer`
  // pointers held elsewhere rely on. A vector could move the records when it grows.
  return records.emplace_back(vehicle, name);
}

void RaceManager::InitRace(int raceNumber, const Qwest* forQwest) {
  if (races.empty()) throw std::runtime_error("RaceManager has no races");
  // A second race laid over the first would take its grid, its standings and its finish, and both races' missions
  // would hear that finish as their own.
  if (running) {
    Log::Warning("Race {} is not started: another race is running", raceNumber);
    return;
  }
  running = true;
  raceQwest = forQwest;
  // With three races, 7 becomes 2 and -1 becomes 0.
  raceNumber = std::clamp(raceNumber, 0, static_cast<int>(races.size()) - 1);
  Race* race = races[static_cast<size_t>(raceNumber)].Get();
  currentRace = race;
  laps = race->GetLapsCount();
  lapIndex = 0;
  checkPoints = race->GetCheckPoints();
  checkpointIndex = 0;
  if (RacePositionController* standings = RacePositionController::Instance()) standings->ClearTable();
  // `CheckPointStep` ends the race when the raised lap count equals `laps`, which a count of 0 or
  // less would never meet.
  if (laps < 2) laps = 1;
  racers.assign(race->GetRacers().size(), nullptr);
  isAutopiloted = false;
  playerDrivableVehicle = nullptr;
  playerRacer = nullptr;

  StartGrid* grid = race->GetGrid();
  SceneObject* start = race->GetStartPoint();
  // One slot more than there are opponents, for the player. Without a grid all offsets start at
  // zero.
  std::vector<Vec3> offsets = grid ? grid->CalculateGrid(static_cast<int>(racers.size()) + 1)
                                   : std::vector<Vec3>(racers.size() + 1, Vec3(0));
  RaceUtils::CalculateGridAdvanced(offsets, start ? start->transform.Rotation() : kQuatIdentity);
  int place = std::clamp(race->GetPlayerPlaceOnStartGrid(), 1, static_cast<int>(offsets.size()));
  race->SetPlayerPlaceOnStartGrid(place);
  // Moves the player's slot to the end, so opponents can use their own index. With three opponents
  // and place 2, slots 1 and 3 change places: the player gets the second slot and the last
  // opponent the fourth. The clamp above keeps `place - 1` from going below zero.
  RaceUtils::SwapElements(offsets, static_cast<size_t>(place - 1), offsets.size() - 1);
  vehicleSpawnPositions = offsets;
  SpawnRacers();
}

void RaceManager::SpawnRacers() {
  Race* race = currentRace.Get();
  SceneObject* start = race->GetStartPoint();
  Vec3 origin = start ? start->transform.Position() : Vec3(0);
  Quat rotation = start ? start->transform.Rotation() : kQuatIdentity;
  TrafficManager* traffic = TrafficManager::TryInstance();
  // Ordinary traffic stays held back until the countdown ends or `DeInit` runs.
  if (traffic) traffic->AllowSpawnTraffic(false);
  const std::vector<Racer>& templates = race->GetRacers();
  for (size_t i = 0; i < templates.size(); ++i) {
    DrivableVehicle* prefab = templates[i].GetDrivableVehicle();
    // A skipped opponent leaves its entry null, so the indices of templates, slots and `racers`
    // still agree.
    if (!traffic || !prefab) continue;
    DrivableVehicle* vehicle =
        traffic->SpawnConcreteVehicleForRace(prefab->Owner(), origin + vehicleSpawnPositions[i], RaceUtils::RacerTag, true);
    if (!vehicle) continue;
    racers[i] = &NewRecord(vehicle, templates[i].GetRacerName());
    vehicle->GetTransform().SetRotation(rotation);
  }
  StartRoutine(InitPlayerRacer());
}

void RaceManager::StartCutscenes() {
  // The enter cutscene hands over to the exit one however it ends.
  CutsceneManager* enter = enterCutsceneManager.Get();
  if (!enter) return;
  // Held as a `Ref` and looked up only when the enter cutscene ends, since the exit manager may be
  // gone by then.
  Ref<CutsceneManager> exit = exitCutsceneManager;
  auto next = [exit] {
    if (CutsceneManager* x = exit.Get()) x->Init([] { Log::Info("Callback"); }, [] { Log::Info("Callback"); });
  };
  enter->Init(next, next);
}

// Runs over many frames, so whatever may disappear during a wait is looked up or checked again
// after it. Only once the player sits in the vehicle does it start the countdown routine.
Routine RaceManager::InitPlayerRacer() {
  co_await Seconds(kBeforeSeatDelay);
  StartCutscenes();
  co_await Seconds(kSeatDelay);
  Race* race = currentRace.Get();
  ControlableObjectRespawner* respawner = garage.Get();
  SceneObject* prefab = respawner ? respawner->ObjectPrefab.Get() : nullptr;
  DrivableVehicle* prefabVehicle = prefab ? prefab->Get<DrivableVehicle>() : nullptr;
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (!race || !prefabVehicle || !traffic) co_return;
  SceneObject* start = race->GetStartPoint();
  Vec3 origin = start ? start->transform.Position() : Vec3(0);
  Quat rotation = start ? start->transform.Rotation() : kQuatIdentity;
  // The last slot is the player's, put there by the swap in `InitRace`.
  DrivableVehicle* vehicle = traffic->SpawnConcreteVehicleForRace(*prefab, origin + vehicleSpawnPositions.back(),
                                                                  RaceUtils::PlayerRacerTag, false);
  if (!vehicle) co_return;
  vehicle->GetTransform().SetRotation(rotation);
  playerDrivableVehicle = vehicle;
  Ref<DrivableVehicle> seat(vehicle);
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance()) {
    const Vec3 door = vehicle->GetExitPosition(false);
    interactions->TeleportPlayerToPosition(door, rotation);
    // The move lands a frame or more later, and he stands on his feet a moment after. Boarding at once would
    // start the walk to the door from where he accepted the race, which is given up beyond its reach, or be
    // refused in mid-air, and the race would wait for a seat for ever.
    for (int frame = 0; frame < kTeleportFrames; ++frame) {
      PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance();
      Player* player = hands ? hands->CurrentPlayer() : nullptr;
      AnimationController* motor = player ? player->animController.Get() : nullptr;
      // Leaves early once he is within 1 m of the door and on the ground; without a motor the
      // distance alone decides. After 30 frames boarding is tried anyway.
      if (!hands || !seat ||
          (Distance(hands->GetPlayerPosition(), door) < kAtTheDoor && (!motor || motor->AnimOnGround)))
        break;
      co_await NextFrame();
    }
    if (!seat) co_return;
    if (PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance()) {
      hands->LastDrivableVehicle = seat.Get();
      hands->GetIntoVehicle();
    }
  }
  // A controller on the vehicle is the sign that he is seated. A lost vehicle ends the wait too,
  // and the next line then stops the routine.
  co_await Until([seat] { return !seat || seat->controller; });
  if (!seat) co_return;
  // The controls stay blocked through the hold and the countdown, until `StartRace` or `DeInit`
  // frees them.
  RaceUtils::BlockVehicleControl(PlayerController(), true);
  co_await Seconds(kHoldSeated);
  playerRacer = &NewRecord(vehicle, "Player");
  if (RacePositionController* standings = RacePositionController::Instance()) standings->AddItem(*playerRacer, true);
  StartRoutine(StartRace());
}

namespace {
// True also means that the radio manager exists, so callers use it without another check.
bool RadioInRaceVehicle(VehicleController* controller) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  VehicleSpecific* specific = controller ? controller->VehicleSpecific.Get() : nullptr;
  return RadioManager::Instance() && interactions && interactions->IsDrivingAVehicle() && specific &&
         specific->HasRadio;
}
}  // namespace

Routine RaceManager::StartRace() {
  SetRaceState(RaceState::Start);
  if (RadioInRaceVehicle(PlayerController())) {
    RadioManager::Instance()->DisableRadio();
    radioHeld = true;
  }
  // Without the race UI there is no countdown to show, and the race starts without that delay.
  co_await Seconds(UiRaceManager::Exists() ? UiRaceManager::Instance().CountdownLength() : 0);
  radioHeld = false;
  // Asked again because he may have left the vehicle during the countdown.
  if (RadioInRaceVehicle(PlayerController())) RadioManager::Instance()->EnableRadio();
  // Must come before the checkpoint arrow is refreshed below, which reads the state; the physics
  // step also waits for it.
  SetRaceState(RaceState::Race);
  if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->AllowSpawnTraffic(true);
  RaceUtils::BlockVehicleControl(PlayerController(), false);
  AddAutopilotsForRacers();
  if (SceneObject* marker = nextPointHighlighterPrefab.Get(); marker && !checkPoints.empty() && checkPoints[0]) {
    Vec3 at = checkPoints[0]->transform.Position();
    nextPointHighlighter = &Instantiate(*marker, at, kQuatIdentity);
  }
  if (!checkPoints.empty())
    RaceUtils::RefreshCheckPointArrow(checkPoints[static_cast<size_t>(checkpointIndex)].Get(),
                                      currentRaceState == RaceState::Race);
}

void RaceManager::AddAutopilotsForRacers() {
  // Done once per race, either at the start or in `DeInit` if the race never got that far;
  // `InitRace` resets the flag.
  if (isAutopiloted) return;
  if (TrafficManager* traffic = TrafficManager::TryInstance())
    for (Racer* racer : racers)
      if (racer) traffic->AddAutopilotForRacer(*racer, checkPoints, laps);
  isAutopiloted = true;
}

void RaceManager::OnPhysicsStep() {
  DrivableVehicle* vehicle = playerDrivableVehicle.Get();
  // `QuitRace` takes the tag off the vehicle, which stops checkpoint tracking as well.
  if (!vehicle || !vehicle->Owner().CompareTag(RaceUtils::PlayerRacerTag) || currentRaceState != RaceState::Race)
    return;
  CheckPointStep();
}

void RaceManager::CheckPointStep() {
  if (checkPoints.empty() || !playerRacer) return;
  SceneObject* target = checkPoints[static_cast<size_t>(checkpointIndex)].Get();
  if (!target) return;
  distanceToPoint = Distance(playerDrivableVehicle->MainRigidbodyPosition(), target->transform.Position());
  // Written before the index advances, so on the step that reaches a checkpoint the record still
  // shows the old one.
  playerRacer->SetLap(lapIndex);
  playerRacer->SetWaypointIndex(checkpointIndex);
  playerRacer->SetDistanceToPoint(distanceToPoint);
  if (distanceToPoint >= CheckDistance) return;
  // With four checkpoints, index 3 goes back to 0.
  checkpointIndex = (checkpointIndex + 1) % static_cast<int>(checkPoints.size());
  SceneObject* next = checkPoints[static_cast<size_t>(checkpointIndex)].Get();
  if (SceneObject* marker = nextPointHighlighter.Get(); marker && next)
    marker->transform.SetPosition(next->transform.Position());
  // A lap counts when the last checkpoint is reached and the index wraps, not on passing the
  // first. Two laps of four checkpoints end at the eighth one reached.
  if (checkpointIndex == 0 && ++lapIndex == laps) {
    playerRacer->finished = true;
    UiRaceManager::Instance().resultTableInfoPanelView->AddRaceItem(*playerRacer, true);
    Finish();
  }
  // After `Finish` the state is no longer `Race`, so this call passes false for the arrow.
  RaceUtils::RefreshCheckPointArrow(next, currentRaceState == RaceState::Race);
}

void RaceManager::Finish() {
  // The pause lasts through the result screen; `DeInit` lifts it when it finds the state at
  // `Finish`.
  GameplayUtils::PauseGame();
  QuitRace();
  SetRaceState(RaceState::Finish);
  RaceUtils::BlockVehicleControl(PlayerController(), true);
}

// Clears the race's marks from the world: the arrow, the marker and the tags. The vehicles and
// their records stay.
void RaceManager::QuitRace() {
  RaceUtils::RefreshCheckPointArrow(nullptr, false);
  if (SceneObject* marker = nextPointHighlighter.Get()) SceneObject::Destroy(*marker);
  nextPointHighlighter = nullptr;
  for (Racer* racer : racers)
    if (DrivableVehicle* v = racer ? racer->GetDrivableVehicle() : nullptr) v->Owner().tag = RaceUtils::UntaggedTag;
  if (DrivableVehicle* v = playerDrivableVehicle.Get()) v->Owner().tag = RaceUtils::UntaggedTag;
}

void RaceManager::DeInit() {
  if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->AllowSpawnTraffic(true);
  // Read before the state is reset below. A finished race has already been through `QuitRace` and
  // only needs the game resumed.
  if (currentRaceState == RaceState::Finish)
    GameplayUtils::ResumeGame();
  else
    QuitRace();
  SetRaceState(RaceState::BeforeStart);
  RaceUtils::BlockVehicleControl(PlayerController(), false);
  // Stops a seating or countdown still under way, which would otherwise go on to start a race
  // already torn down.
  StopAllRoutines();
  // Torn down during the countdown, the race gives back the radio that it silenced for it.
  if (radioHeld && RadioInRaceVehicle(PlayerController())) RadioManager::Instance()->EnableRadio();
  radioHeld = false;
  // Opponents of a race that never started get their autopilot here; after a start this does
  // nothing.
  AddAutopilotsForRacers();
  // Cleared last, so listeners told of `BeforeStart` above can still ask which mission the race
  // belonged to, and `InitRace` refuses a new race until the teardown is done.
  running = false;
  raceQwest = nullptr;
}

}  // namespace bay
