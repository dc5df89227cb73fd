// Street races: grids, standings, the result table, the race manager's checkpoints and laps, the race HUD's texts
// and the race task's outcomes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hud/panels/universal_yes_no_panel.h"
#include "missions/races/race_manager.h"
#include "missions/races/race_standings.h"
#include "missions/races/race_task.h"
#include "missions/races/start_grid.h"
#include "missions/races/ui_race_manager.h"
#include "missions/mission_fixture.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "runtime/session/gameplay_utils.h"

namespace bay {
namespace {

void ExpectOffsets(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_LT(Distance(got[i], want[i]), 1e-4f) << i << ": " << got[i].x << "," << got[i].y << "," << got[i].z;
}

TEST(RaceStandings, OrderIsLapsThenCheckpointThenDistanceWithNotANumberFirst) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int lapA, pointA;
    float distanceA;
    int lapB, pointB;
    float distanceB;
    int sign;  ///< Of A compared with B.
  } cases[] = {
      {1, 3, 50, 1, 4, 200, 1},  {1, 4, 20, 1, 4, 25, -1}, {2, 0, 90, 1, 9, 1, -1},
      {1, 4, 20, 1, 4, 20, 0},   {1, 4, nan, 1, 4, 0, -1}, {1, 4, nan, 1, 4, nan, 0},
  };
  for (const Case& c : cases) {
    Racer a, b;
    a.lap = c.lapA, a.waypointIndex = c.pointA, a.distanceToPoint = c.distanceA;
    b.lap = c.lapB, b.waypointIndex = c.pointB, b.distanceToPoint = c.distanceB;
    int ab = a.CompareTo(b), ba = b.CompareTo(a);
    EXPECT_EQ((ab > 0) - (ab < 0), c.sign) << c.lapA << "/" << c.pointA << "/" << c.distanceA;
    EXPECT_EQ((ba > 0) - (ba < 0), -c.sign);
  }
}

class Races : public MissionFixture {
 protected:
  void BuildScene() override {
    MissionFixture::BuildScene();
    SceneObject& root = SceneObject::Create("Races");
    manager = &root.Add<RaceManager>();
    standings = &root.Add<RacePositionController>();
    root.Add<QuestToRaceAdapter>();
    SceneObject& hud = SceneObject::Create("RaceHud");
    ui = &hud.Add<UiRaceManager>();
    ui->racePositionView = SceneObject::Create("Place", &hud).Add<Text>();
    ui->lapNumberView = SceneObject::Create("Lap", &hud).Add<Text>();
    SceneObject& tableObject = SceneObject::Create("Table", &hud);
    table = &tableObject.Add<ResultTableInfoPanel>();
    SceneObject& row = SceneObject::CreateTemplate("Row");
    RaceItemView& view = row.Add<RaceItemView>();
    view.position = SceneObject::CreateTemplate("Position", &row).Add<Text>();
    view.racerName = SceneObject::CreateTemplate("Name", &row).Add<Text>();
    table->raceItemViewPrefab = row;
    table->raceItemViewHolder = SceneObject::Create("Rows", &tableObject);
    ui->resultTableInfoPanelView = table;

    SceneObject& raceObject = SceneObject::Create("Race", &root);
    race = &raceObject.Add<Race>();
    race->grid = raceObject.Add<OneLineGrid>();
    race->startPoint = SceneObject::Create("Start", &raceObject);
    RaceTrackPointClick& track = SceneObject::Create("Track", &raceObject).Add<RaceTrackPointClick>();
    for (Vec3 p : {Vec3(0, 0, 100), Vec3(100, 0, 100), Vec3(100, 0, 0)}) {
      SceneObject& point = SceneObject::Create("Point", &track.Owner());
      point.transform.SetPosition(p);
      track.raceNodesList.emplace_back(point);
    }
    race->raceCheckPoints = track;
    race->racers.resize(3);
    manager->races.emplace_back(race);
    Steps(1);
  }

  /// A race under way with the player's car at the origin, as the manager has it once the countdown is over; started
  /// for `forQwest` unless a prompt started it already.
  DrivableVehicle& RaceUnderWay(int lapsCount, const Qwest* forQwest = nullptr) {
    race->lapsCount = lapsCount;
    if (!manager->Running()) manager->InitRace(0, forQwest);
    DrivableVehicle& car = Vehicle(VehicleList::Universal);
    car.Owner().tag = RaceUtils::PlayerRacerTag;
    manager->playerDrivableVehicle = &car;
    player = std::make_unique<Racer>(&car, "Player");
    manager->playerRacer = player.get();
    standings->AddItem(*player, true);
    manager->SetRaceState(RaceState::Race);
    return car;
  }
  void DriveTo(DrivableVehicle& car, Vec3 at) {
    car.Owner().transform.SetPosition(at);
    Steps(1);
  }
  std::string TextOf(Ref<Text>& t) const { return t->text; }
  int RowCount() const {
    int n = 0;
    SceneObject* rows = table->raceItemViewHolder.Get();
    for (int i = 0; i < rows->ChildCount(); ++i) n += rows->Child(i)->IsPendingDestroy() ? 0 : 1;
    return n;
  }

  RaceManager* manager = nullptr;
  RacePositionController* standings = nullptr;
  UiRaceManager* ui = nullptr;
  ResultTableInfoPanel* table = nullptr;
  Race* race = nullptr;
  std::unique_ptr<Racer> player;
};

TEST_F(Races, GridSlotsOfBothKindsTurnWithTheStartAndThePlayersSlotMovesLast) {
  SceneObject& o = SceneObject::CreateTemplate("Grid");
  OneLineGrid& line = o.Add<OneLineGrid>();
  TwoLinesGrid& pairs = o.Add<TwoLinesGrid>();
  EXPECT_TRUE(line.CalculateGrid(0).empty());
  ExpectOffsets(line.CalculateGrid(1), {{0, 0, 0}});
  ExpectOffsets(pairs.CalculateGrid(5), {{0, 0, 0}, {4, 0, 0}, {0, 0, -8}, {4, 0, -8}, {0, 0, -16}});

  std::vector<Vec3> slots = line.CalculateGrid(4);
  RaceUtils::CalculateGridAdvanced(slots, kQuatIdentity);
  ExpectOffsets(slots, {{0, 0, 0}, {0, 0, -7}, {0, 0, -14}, {0, 0, -21}});
  RaceUtils::SwapElements(slots, 0, 3);
  ExpectOffsets(slots, {{0, 0, -21}, {0, 0, -7}, {0, 0, -14}, {0, 0, 0}});
  RaceUtils::SwapElements(slots, 1, 1);
  ExpectOffsets(slots, {{0, 0, -21}, {0, 0, -7}, {0, 0, -14}, {0, 0, 0}});

  std::vector<Vec3> turned{{0, 0, -7}};
  RaceUtils::CalculateGridAdvanced(turned, QuatFromEuler(Vec3(0, 90, 0)));
  EXPECT_NEAR(turned[0].x, -7, 1e-4f);
  EXPECT_NEAR(turned[0].z, 0, 1e-4f);
}

TEST_F(Races, StartClampsThePlayersPlaceAndTheLapsAndPutsThePlayerAtTheChosenSlot) {
  for (auto [asked, kept] : {std::pair{0, 1}, std::pair{9, 4}, std::pair{2, 2}}) {
    race->playerPlaceOnStartGrid = asked;
    race->lapsCount = 0;
    manager->InitRace(7);
    EXPECT_EQ(race->playerPlaceOnStartGrid, kept);
    EXPECT_EQ(manager->GetLaps(), 1);
    ASSERT_EQ(manager->vehicleSpawnPositions.size(), 4u);
    EXPECT_NEAR(manager->vehicleSpawnPositions.back().z, -7.0f * static_cast<float>(kept - 1), 1e-4f);
    manager->DeInit();
  }
}

TEST_F(Races, CheckpointsCountInOrderInsideThirtyAndTheLastLapFinishesPausedWithThePlayerListed) {
  DrivableVehicle& car = RaceUnderWay(2);
  Steps(1);
  EXPECT_EQ(TextOf(ui->racePositionView), "1/1");
  EXPECT_EQ(TextOf(ui->lapNumberView), "LAP 1/2");
  DriveTo(car, Vec3(100, 0, 100));  // the second point first: nothing
  EXPECT_EQ(manager->checkpointIndex, 0);
  DriveTo(car, Vec3(0, 0, 70));  // exactly 30 away
  EXPECT_EQ(manager->checkpointIndex, 0);
  DriveTo(car, Vec3(0, 0, 70.1f));
  EXPECT_EQ(manager->checkpointIndex, 1);
  DriveTo(car, Vec3(100, 0, 100));
  DriveTo(car, Vec3(100, 0, 0));
  EXPECT_EQ(manager->GetCurrentLap(), 1);
  EXPECT_EQ(TextOf(ui->lapNumberView), "LAP 2/2");
  for (Vec3 p : {Vec3(0, 0, 100), Vec3(100, 0, 100), Vec3(100, 0, 0)}) DriveTo(car, p);
  EXPECT_EQ(manager->currentRaceState, RaceState::Finish);
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_EQ(table->GetPlayerPosition(), 1);
  EXPECT_EQ(RowCount(), 1);
  EXPECT_TRUE(car.Owner().CompareTag(RaceUtils::UntaggedTag));
  // The result table's close control tears the race down and gives time back.
  manager->DeInit();
  EXPECT_EQ(manager->currentRaceState, RaceState::BeforeStart);
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(table->GetItemPosition(), 0);
}

TEST_F(Races, ResultTableTellsEachPlaceWithThePlayersAndHudCompletesItInStandingsOrder) {
  std::vector<std::pair<int, int>> heard;
  ResultTableInfoPanel::OnRacerFinished().Add(nullptr, 5, [&](int place, int playerPlace) {
    heard.emplace_back(place, playerPlace);
  });
  RaceUnderWay(1);
  Racer rivals[3];
  // The first has finished; the player's car, 100 from the first checkpoint, is ahead of the other two.
  for (int i = 0; i < 3; ++i) {
    rivals[i].driverName = "Rival" + std::to_string(i);
    rivals[i].distanceToPoint = 100.0f + 50.0f * static_cast<float>(i);
    standings->AddItem(rivals[i], false);
  }
  rivals[0].lap = 1;
  table->AddRaceItem(rivals[0], false);
  table->AddRaceItem(*player, true);
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 0}, {2, 2}}));
  Steps(1);  // standings sorted: Rival0, Player, Rival1, Rival2
  manager->SetRaceState(RaceState::Finish);
  EXPECT_EQ(table->GetItemPosition(), 4);
  SceneObject* rows = table->raceItemViewHolder.Get();
  ASSERT_EQ(rows->ChildCount(), 4);
  EXPECT_EQ(rows->Child(1)->Get<RaceItemView>()->racerName->text, "Player");
  EXPECT_EQ(rows->Child(1)->Get<RaceItemView>()->position->text, "2");
  EXPECT_EQ(rows->Child(2)->Get<RaceItemView>()->racerName->text, "Rival1");
  EXPECT_EQ(rows->Child(3)->Get<RaceItemView>()->racerName->text, "Rival2");
  manager->SetRaceState(RaceState::BeforeStart);
  Steps(1);
  EXPECT_EQ(RowCount(), 0);
  EXPECT_EQ(table->GetPlayerPosition(), 0);
  ResultTableInfoPanel::OnRacerFinished().Remove(nullptr, 5);
  GameplayUtils::ResumeGame();
}

TEST_F(Races, APlayerWhoPassesARivalOnTheLineIsListedOnceAndTheRivalAfterHim) {
  DrivableVehicle& car = RaceUnderWay(1);
  Racer rival(nullptr, "Rival");
  standings->AddItem(rival, false);
  DriveTo(car, Vec3(0, 0, 100));
  DriveTo(car, Vec3(100, 0, 100));
  // Both head for the line; at the last sort the rival is 31 from it and the player 35.
  rival.waypointIndex = 2;
  rival.distanceToPoint = 31;
  DriveTo(car, Vec3(100, 0, 35));
  ASSERT_EQ(standings->GetIndexOfItem(&rival), 0);
  DriveTo(car, Vec3(100, 0, 0));
  ASSERT_EQ(manager->currentRaceState, RaceState::Finish);
  SceneObject* rows = table->raceItemViewHolder.Get();
  ASSERT_EQ(rows->ChildCount(), 2);
  EXPECT_EQ(rows->Child(0)->Get<RaceItemView>()->racerName->text, "Player");
  EXPECT_EQ(rows->Child(1)->Get<RaceItemView>()->racerName->text, "Rival");
  EXPECT_EQ(rows->Child(1)->Get<RaceItemView>()->position->text, "2");
  manager->DeInit();
}

class RaceTasks : public Races {
 protected:
  Qwest& StartRaceMission(int minPlace, const std::string& name = "Race") {
    auto task = std::make_unique<RaceTask>();
    task->MinPlaceForWin = minPlace;
    for (int money : {300, 200, 100}) {
      UniversalReward r;
      r.MoneyReward = money;
      task->Rewards.push_back(r);
    }
    raceTask = task.get();
    std::vector<std::unique_ptr<BaseTask>> tasks;
    tasks.push_back(std::move(task));
    auto q = std::make_unique<Qwest>(std::move(tasks));
    q->Name = name;
    q->QwestTitle = name;
    q->RepeatableQuest = true;
    q->StartPosition = Vec3(200, 0, 0);
    Qwest& ref = AdoptOne(std::move(q));
    events->StartQwest(&ref);
    return ref;
  }
  bool Active(const Qwest& q) const {
    return std::find(events->ActiveQwests.begin(), events->ActiveQwests.end(), &q) != events->ActiveQwests.end();
  }
  RaceTask* raceTask = nullptr;
};

TEST_F(RaceTasks, AnOpponentTakingTheLastWinningPlaceFirstFailsTheMissionAndEndsTheRace) {
  Qwest& q = StartRaceMission(2);
  RaceUnderWay(1, &q);
  Racer a, b;
  table->AddRaceItem(a, false);
  EXPECT_TRUE(Active(q));
  table->AddRaceItem(b, false);
  EXPECT_FALSE(Active(q));
  EXPECT_EQ(manager->currentRaceState, RaceState::BeforeStart);
  EXPECT_FALSE(ResultTableInfoPanel::OnRacerFinished().Contains(raceTask, &RaceTask::CheckForLose));
}

TEST_F(RaceTasks, FinishingInAWinningPlacePaysThatPlacesRewardAndLaterFinishersChangeNothing) {
  int before = PlayerInfoManager::Money();
  Qwest& q = StartRaceMission(3);
  DrivableVehicle& car = RaceUnderWay(1, &q);
  Racer a, b;
  table->AddRaceItem(a, false);
  table->AddRaceItem(b, false);
  for (Vec3 p : {Vec3(0, 0, 100), Vec3(100, 0, 100), Vec3(100, 0, 0)}) DriveTo(car, p);
  EXPECT_EQ(table->GetPlayerPosition(), 3);
  EXPECT_FALSE(Active(q));
  EXPECT_EQ(PlayerInfoManager::Money(), before + 100);
  Racer c;
  table->AddRaceItem(c, false);
  EXPECT_EQ(PlayerInfoManager::Money(), before + 100);
  manager->DeInit();
}

TEST_F(RaceTasks, AMissionTornDownMidRaceLeavesNoListenerOnTheStaticLists) {
  Qwest& q = StartRaceMission(1);
  RaceUnderWay(1, &q);
  RaceTask* gone = raceTask;
  ASSERT_TRUE(ResultTableInfoPanel::OnRacerFinished().Contains(gone, &RaceTask::CheckForLose));
  // Leaving the city during a race destroys the missions with the scene; the next race's finishers must not reach
  // the old task.
  SceneObject::DestroyImmediate(events->Owner());
  events = nullptr;
  EXPECT_FALSE(ResultTableInfoPanel::OnRacerFinished().Contains(gone, &RaceTask::CheckForLose));
  EXPECT_FALSE(RaceManager::OnRaceStateChanged().Contains(gone, &RaceTask::CheckForComplete));
}

TEST_F(RaceTasks, OutOfTheRaceCarTheCountdownRunsAndTheCarIsMarkedUntilThePlayerIsBack) {
  Qwest& q = StartRaceMission(1);
  DrivableVehicle& car = RaceUnderWay(1, &q);
  DrivableVehicle& other = Vehicle(VehicleList::Taxi);
  GetOut(other);
  EXPECT_FALSE(timer->Counting());
  GetOut(car);
  EXPECT_TRUE(timer->Counting());
  EXPECT_EQ(timer->CurrentQwest(), &q);
  EXPECT_NE(SceneObject::Find("SearchProcessing_RaceTask"), nullptr);
  GetIn(car);
  Steps(1);
  EXPECT_FALSE(timer->Counting());
  EXPECT_EQ(SceneObject::Find("SearchProcessing_RaceTask"), nullptr);
  // Lost on foot: the mission fails, the race ends and no countdown is left running.
  GetOut(car);
  events->QwestFailed(&q);
  EXPECT_FALSE(timer->Counting());
  EXPECT_EQ(manager->currentRaceState, RaceState::BeforeStart);
}

// Out of the race car between two checkpoints and back in a while later, the race goes on where he left it: the
// feed tells him to get back in, the next checkpoints count, and the finish pays.
TEST_F(RaceTasks, OutOfTheCarMidRaceAndBackInTheRaceGoesOnToAPaidFinish) {
  int before = PlayerInfoManager::Money();
  Qwest& q = StartRaceMission(1);
  DrivableVehicle& car = RaceUnderWay(1, &q);
  DriveTo(car, Vec3(0, 0, 100));
  ASSERT_EQ(manager->checkpointIndex, 1);
  GetOut(car);
  EXPECT_TRUE(Logged(MessageType::SitInCar, RaceTask::kBackInTheCarText));
  Steps(600);
  ASSERT_TRUE(timer->Counting());
  GetIn(car);
  Steps(1);
  EXPECT_FALSE(timer->Counting());
  EXPECT_EQ(manager->currentRaceState, RaceState::Race);
  for (Vec3 p : {Vec3(100, 0, 100), Vec3(100, 0, 0)}) DriveTo(car, p);
  EXPECT_EQ(manager->currentRaceState, RaceState::Finish);
  EXPECT_FALSE(Active(q));
  EXPECT_EQ(PlayerInfoManager::Money(), before + 300);
  manager->DeInit();
}

// A race lost says why in the feed, beside the mission's failed line: the countdown out of the car ran out, or the
// rivals took the winning places.
TEST_F(RaceTasks, ALostRaceSaysWhyItWasLost) {
  Qwest& q = StartRaceMission(1);
  DrivableVehicle& car = RaceUnderWay(1, &q);
  GetOut(car);
  for (int i = 0; i < 3000 && Active(q); ++i) Steps(1);
  EXPECT_FALSE(Active(q));
  EXPECT_TRUE(Logged(MessageType::QuestItem, RaceTask::kLeftTheCarText));
  EXPECT_FALSE(Logged(MessageType::QuestItem, RaceTask::kRivalsAheadText));
  EXPECT_EQ(manager->currentRaceState, RaceState::BeforeStart);

  events->StartQwest(&q);
  ASSERT_TRUE(Active(q));
  RaceUnderWay(1, &q);
  Racer rival;
  table->AddRaceItem(rival, false);
  EXPECT_FALSE(Active(q));
  EXPECT_TRUE(Logged(MessageType::QuestItem, RaceTask::kRivalsAheadText));
}

// The prompt names the race and says what it asks and what first place pays; a race with neither asks the bare
// question.
TEST_F(RaceTasks, ThePromptNamesTheRaceWhatItAsksAndWhatFirstPlacePays) {
  auto& ask = SceneObject::Create("YesNo").Add<UniversalYesNoPanel>();
  auto asked = [&] {
    for (int i = 0; i < 30 && !ask.IsOpen(); ++i) Steps(1);
    return ask.IsOpen();
  };
  Qwest& centre = StartRaceMission(3, "Centre");
  raceTask->TaskText = "Finish in the top three";
  ASSERT_TRUE(asked());
  EXPECT_EQ(ask.Header(), "Centre");
  EXPECT_EQ(ask.Message(), "Finish in the top three. First place pays 300$.\nAre you sure you want to start the race?");
  ask.Answer(false);
  EXPECT_FALSE(Active(centre));

  StartRaceMission(1, "Bare");
  raceTask->Rewards.clear();
  ASSERT_TRUE(asked());
  EXPECT_EQ(ask.Message(), "Are you sure you want to start the race?");
  ask.Answer(false);
}

// Walked into during another mission's race, a race's start waits: no prompt and no race until the first race is
// over, and meanwhile the waiting mission takes none of the first race's outcome as its own.
TEST_F(RaceTasks, ARaceAskedForDuringAnotherWaitsForItAndOnlyTheRunningRacesMissionPays) {
  auto& ask = SceneObject::Create("YesNo").Add<UniversalYesNoPanel>();
  auto asked = [&] {
    for (int i = 0; i < 30 && !ask.IsOpen(); ++i) Steps(1);
    return ask.IsOpen();
  };
  int before = PlayerInfoManager::Money();
  Qwest& centre = StartRaceMission(1, "Centre");
  ASSERT_TRUE(asked());
  ask.Answer(true);
  ASSERT_EQ(manager->RaceQwest(), &centre);
  DrivableVehicle& car = RaceUnderWay(1);

  // Out of the race car and into the coast race's light: its mission starts, its prompt waits.
  Qwest& coast = StartRaceMission(1, "Coast");
  RaceTask* coastTask = raceTask;
  EXPECT_FALSE(asked());
  EXPECT_TRUE(Logged(MessageType::QuestItem, QuestToRaceAdapter::kRaceUnderWayText));
  GetOut(car);
  EXPECT_EQ(timer->CurrentQwest(), &centre) << "the centre race's countdown, not the coast race's";
  GetIn(car);
  // Given up and walked into again while it waits: still one race, and the coast mission asks only once later.
  events->QwestFailed(&coast);
  EXPECT_EQ(manager->currentRaceState, RaceState::Race);
  events->StartQwest(&coast);
  ASSERT_TRUE(Active(coast));
  EXPECT_FALSE(asked());

  // A rival finishes first: that loses the centre race, not the coast race.
  Racer rival;
  table->AddRaceItem(rival, false);
  EXPECT_FALSE(Active(centre));
  EXPECT_TRUE(Active(coast));
  EXPECT_EQ(PlayerInfoManager::Money(), before);
  EXPECT_FALSE(manager->Running());

  // With the centre race torn down, the coast race is asked for once, and its win pays its own reward.
  ASSERT_TRUE(asked());
  int prompts = 0;
  ask.Answer(true);
  EXPECT_EQ(manager->RaceQwest(), &coast);
  for (int i = 0; i < 30; ++i, Steps(1)) prompts += ask.IsOpen() ? 1 : 0;
  EXPECT_EQ(prompts, 0) << "asked twice";
  DrivableVehicle& coastCar = RaceUnderWay(1);
  for (Vec3 p : {Vec3(0, 0, 100), Vec3(100, 0, 100), Vec3(100, 0, 0)}) DriveTo(coastCar, p);
  EXPECT_FALSE(Active(coast));
  EXPECT_EQ(PlayerInfoManager::Money(), before + 300);
  EXPECT_EQ(coastTask->playerPlace, 1);
  manager->DeInit();
}

// A race start that waits behind another race does not take the place of a question on screen when that race ends:
// it waits for the answer, and then asks.
TEST_F(RaceTasks, ARaceStartThatWaitedAsksOnlyOnceTheQuestionOnScreenIsAnswered) {
  auto& ask = SceneObject::Create("YesNo").Add<UniversalYesNoPanel>();
  auto asked = [&] {
    for (int i = 0; i < 30 && !ask.IsOpen(); ++i) Steps(1);
    return ask.IsOpen();
  };
  StartRaceMission(1, "Centre");
  ASSERT_TRUE(asked());
  ask.Answer(true);
  RaceUnderWay(1);
  Qwest& coast = StartRaceMission(1, "Coast");
  EXPECT_FALSE(asked());

  int otherAnswers = 0;
  ask.DisplayOffer("", "Watch a video to repair your vehicle?", [&] { ++otherAnswers; }, [&] { ++otherAnswers; },
                   false);
  Racer rival;
  table->AddRaceItem(rival, false);  // the centre race is lost while the question shows
  ASSERT_FALSE(manager->Running());
  for (int i = 0; i < 30; ++i) Steps(1);
  EXPECT_EQ(ask.Message(), "Watch a video to repair your vehicle?") << "the question being read stays";
  ask.Answer(false);
  EXPECT_EQ(otherAnswers, 1);
  ASSERT_TRUE(asked()) << "the waiting race start asks once the question is answered";
  EXPECT_EQ(ask.Header(), "Coast");
  ask.Answer(true);
  EXPECT_EQ(manager->RaceQwest(), &coast);
  manager->DeInit();
}

}  // namespace
}  // namespace bay
