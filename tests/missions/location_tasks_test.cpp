/*
 * Checks mission tasks tied to a place or a vehicle by putting each between two plain tasks, so
 * that success shows as index 2, waiting as 1 and a step back as 0. A test starts the mission,
 * moves it to the middle task and then acts on the world by touching points, getting in or out of
 * vehicles or running frames. The current index and the state of the task's point, car or search
 * object give the result. Failing or cancelling a mission ends it before another takes its place.
 */
#include <gtest/gtest.h>

#include "mission_fixture.h"
#include "missions/tasks/drive_to_point_task.h"
#include "missions/tasks/leave_a_car_at_point_task.h"
#include "missions/tasks/reach_point_task.h"
#include "missions/tasks/steal_a_vehicle_task.h"
#include "missions/tasks/teleport_player_to_position_task.h"
#include "player/managers/player_manager.h"

namespace bay {
namespace {

class LocationTasks : public MissionFixture {
 protected:
  /// Starts a mission: a plain task, then `task`, then a plain task; answers the mission.
  Qwest& Start(std::unique_ptr<BaseTask> task) {
    std::vector<std::unique_ptr<BaseTask>> tasks;
    tasks.push_back(std::make_unique<BaseTask>());
    tasks.push_back(std::move(task));
    tasks.push_back(std::make_unique<BaseTask>());
    // The links are raw pointers to heap objects, so they stay valid when the vector moves into
    // the mission. They must be set before that move, while the tasks can still be reached here.
    tasks[0]->NextTask = tasks[1].get();
    tasks[1]->PrevTask = tasks[0].get();
    tasks[1]->NextTask = tasks[2].get();
    auto q = std::make_unique<Qwest>(std::move(tasks));
    // The counter gives each mission of a test its own name, as several tests start more than one.
    q->Name = fmt::format("Q{}", counter++);
    q->StartPosition = Vec3(100, 0, 0);
    Qwest& ref = AdoptOne(std::move(q));
    events->StartQwest(&ref);
    return ref;
  }
  // Compares by identity and answers -1 when the current task is not in the list, for instance
  // when there is none.
  int At(const Qwest& q) const {
    for (size_t i = 0; i < q.TasksList.size(); ++i)
      if (q.TasksList[i].get() == q.GetCurrentTask()) return static_cast<int>(i);
    return -1;
  }
  int counter = 0;
};

// None accepts any model and Any accepts any kind, while a set value must match. The third case
// accepts the van's model but wants a motorbike, so the car fails on kind alone.
TEST_F(LocationTasks, DrivingToAPointNeedsTheRightModelAndKindAndTheWheel) {
  struct Case {
    VehicleList wanted;
    VehicleType wantedKind;
    VehicleList driven;
    VehicleType drivenKind;
    bool done;
  } cases[] = {
      {VehicleList::None, VehicleType::Any, VehicleList::Van, VehicleType::Car, true},
      {VehicleList::Taxi, VehicleType::Any, VehicleList::Van, VehicleType::Car, false},
      {VehicleList::None, VehicleType::Motorbike, VehicleList::Van, VehicleType::Car, false},
      {VehicleList::Bike, VehicleType::Motorbike, VehicleList::Bike, VehicleType::Motorbike, true},
  };
  SceneObject& body = SceneObject::Create("Body");
  body.Add<CharacterSource>();
  for (const Case& c : cases) {
    DrivableVehicle& v = Vehicle(c.driven, c.drivenKind);
    // The player is already at the wheel when the task starts, so the point has to work without a
    // fresh getting-in event.
    GetIn(v);
    auto task = std::make_unique<DriveToPointTask>();
    task->SpecificVehicleName = c.wanted;
    task->VehicleType = c.wantedKind;
    task->PointRadius = 4;
    Qwest& q = Start(std::move(task));
    q.MoveToTask(q.TasksList[1].get());
    auto* point = PointOf<QwestVehiclePoint>(q.TasksList[1].get());
    ASSERT_NE(point, nullptr);
    EXPECT_FLOAT_EQ(point->TriggerRadius(), 4);
    EXPECT_EQ(q.GetQwestTarget(), &point->Owner());
    point->OnTouchedBy(*sensor);  // the foot sensor does not count for vehicle points
    EXPECT_EQ(At(q), 1);
    point->OnTouchedBy(body);
    EXPECT_EQ(At(q), c.done ? 2 : 1);
    if (!c.done) {
      GetOut(v);  // getting out steps back
      EXPECT_EQ(At(q), 0);
      EXPECT_EQ(PointOf<QwestVehiclePoint>(q.TasksList[1].get()), nullptr);
      // The refused case is back at index 0 with its mission still running, so it is failed here
      // before the next case starts its own.
      events->QwestFailed(&q);
    }
    GetOut(v);
  }
}

/// Counts the arrivals its vehicle point reports.
class ArrivalCounter : public BaseTask {
 public:
  int arrivals = 0;
  void TaskStart() override {
    PlaceMissionPoint(GameEventManager::Instance().QwestVehiclePointPrefab.Get(), point, Vec3(0));
  }
  void PointReachedByVehicleEvent(const Vec3& /*position*/, BaseTask* task, DrivableVehicle* /*vehicle*/) override {
    // The event names the task whose point was reached, so arrivals for other tasks are ignored.
    // The task never moves the mission on, which keeps the point in place for several visits.
    if (task == this) ++arrivals;
  }
  QwestVehiclePoint* Point() const { return point.Get(); }

 protected:
  // Gives the point back when the mission leaves this task. The test relies on this to have the
  // point placed anew.
  void Release() override { ReturnMissionPoint(point); }

 private:
  Ref<QwestVehiclePoint> point;
};

// A driver has arrived once any part of his car is in the point, and arrives once however many parts touch it and
// for as long as it stays; it arrives again after leaving, and a point placed round the car counts it at once.
TEST_F(LocationTasks, AVehiclePointHearsAnyPartOfThePlayersCarOncePerVisit) {
  DrivableVehicle& mine = Vehicle(VehicleList::Van);
  // The bumper sits two levels below the vehicle, so the car must be found by walking up the
  // parents and not just from the touched object.
  SceneObject& bumper = SceneObject::Create("Bumper", &SceneObject::Create("Body", &mine.Owner()));
  SceneObject& seated = SceneObject::Create("Seated");
  seated.Add<CharacterSource>();
  DrivableVehicle& other = Vehicle(VehicleList::Taxi);
  SceneObject& othersBumper = SceneObject::Create("Bumper", &other.Owner());
  auto counter = std::make_unique<ArrivalCounter>();
  ArrivalCounter& task = *counter;
  Qwest& q = Start(std::move(counter));
  q.MoveToTask(&task);
  QwestVehiclePoint* point = task.Point();
  ASSERT_NE(point, nullptr);
  // One physics step in which the given objects touch the point.
  auto step = [&](std::initializer_list<SceneObject*> touching) {
    // The step is announced before its touches. A step without touches is how the point learns
    // that the car has left.
    point->OnPhysicsStep();
    for (SceneObject* o : touching) point->OnTouchedBy(*o);
  };

  step({&bumper, &seated});
  EXPECT_EQ(task.arrivals, 0) << "not while he is on foot";
  GetIn(mine);
  step({&othersBumper});
  EXPECT_EQ(task.arrivals, 0) << "another car is not his";
  step({&bumper});
  EXPECT_EQ(task.arrivals, 1) << "his bumper comes in first";
  step({&bumper, &seated});
  // The bumper is gone but the seated body still touches, so the visit goes on and the count stays
  // at 1.
  step({&seated});
  EXPECT_EQ(task.arrivals, 1) << "the car stays in";
  step({});
  step({&seated});
  EXPECT_EQ(task.arrivals, 2) << "out and in again";

  q.MoveToTask(q.TasksList[0].get());  // back in its pool
  q.MoveToTask(&task);                 // and placed round the car where it stands
  ASSERT_NE(task.Point(), nullptr);
  point = task.Point();
  // No empty step came after the second visit, yet the newly placed point counts the car, since it
  // carries nothing over from its earlier use.
  step({&bumper});
  EXPECT_EQ(task.arrivals, 3);
  GetOut(mine);
}

// The range is 10 and the limit itself is outside: 9.9 completes and removes the car, 10 steps
// back and keeps it. In transformer form a distance of 3 completes, but the car stays.
TEST_F(LocationTasks, LeavingACarCountsOnlyStrictlyInsideTheRangeAndKeepsItInTransformerForm) {
  struct Case {
    float distance;
    bool transformer;
    int taskAfter;
    bool carGone;
  } cases[] = {{9.9f, false, 2, true}, {10, false, 0, false}, {3, true, 2, false}};
  for (const Case& c : cases) {
    player->IsTransformer = c.transformer;
    DrivableVehicle& v = Vehicle(VehicleList::Van);
    // This reference reads as none once the object is destroyed, so the car's fate can be checked
    // after the frame that may remove it.
    Ref<SceneObject> car = v.Owner();
    GetIn(v);
    // Removal waits for as long as the player is a child of the car, so the parent link is set by
    // hand here and undone below.
    player->Owner().SetParent(&v.Owner(), true);  // the player sits in it
    auto task = std::make_unique<LeaveACarAtPointTask>();
    task->PointPosition = Vec3(0, 0, 50);
    Qwest& q = Start(std::move(task));
    q.MoveToTask(q.TasksList[1].get());
    // The car must be moved before getting out, because the distance is judged at that moment. For
    // 9.9 it stands at z 40.1, with the point at 50.
    v.GetTransform().SetPosition(Vec3(0, 0, 50 - c.distance));
    GetOut(v);
    EXPECT_EQ(At(q), c.taskAfter) << c.distance;
    Steps(2);
    EXPECT_FALSE(v.Owner().IsPendingDestroy()) << "waits while the player is inside";
    player->Owner().SetParent(nullptr, true);
    engine.Frame(0.02f);
    EXPECT_EQ(car.IsNone() || car->IsPendingDestroy(), c.carGone) << c.distance;
    if (c.taskAfter != 2) events->QwestFailed(&q);
    Steps(1);
  }
}

TEST_F(LocationTasks, AReachPointPlacesANewPointEachTimeItStarts) {
  auto task = std::make_unique<ReachPointTask>();
  task->PointPosition = Vec3(7, 0, 0);
  task->AdditionalPointRadius = 2;
  Qwest& q = Start(std::move(task));
  q.MoveToTask(q.TasksList[1].get());
  auto* first = PointOf<QwestPoint>(q.TasksList[1].get());
  ASSERT_NE(first, nullptr);
  // An additional radius of 2 gives a scale of 3 on each axis.
  EXPECT_EQ(first->GetTransform().LocalScale(), Vec3(3));
  q.MoveToTask(q.TasksList[0].get());  // a later task stepped back past it
  EXPECT_FALSE(first->Owner().ActiveSelf()) << "back in its pool";
  q.MoveToTask(q.TasksList[1].get());
  // Only the presence of a point is checked, since the pool may hand out the same object again.
  EXPECT_NE(PointOf<QwestPoint>(q.TasksList[1].get()), nullptr);
  // The event carries no task, so it must not complete this one, and the mission stays at index 1.
  events->Event().PointReachedEvent(Vec3(0), nullptr);  // another task's point
  EXPECT_EQ(At(q), 1);
}

TEST_F(LocationTasks, TeleportMovesThePlayerAndGoesOn) {
  auto task = std::make_unique<TeleportPlayerToPositionTask>();
  task->targetPosition = Vec3(1, 2, 3);
  Qwest& q = Start(std::move(task));
  q.MoveToTask(q.TasksList[1].get());
  // The task completes within the move itself, while the position is read only after a frame has
  // run.
  EXPECT_EQ(At(q), 2);
  Steps(1);
  EXPECT_EQ(player->GetTransform().Position(), Vec3(1, 2, 3));
  interactions->Player = nullptr;  // no player: the task waits
  q.MoveToTask(q.TasksList[1].get());
  EXPECT_EQ(At(q), 1);
}

TEST_F(LocationTasks, StealingWithoutMarksStillCompletesOnAMatchingVehicle) {
  auto task = std::make_unique<StealAVehicleTask>();
  task->VehicleType = VehicleType::Tank;
  Qwest& q = Start(std::move(task));
  q.MoveToTask(q.TasksList[1].get());
  // The search object exists while the task runs, even though no marks are set up.
  EXPECT_NE(SceneObject::Find("SearchProcessing_StealAVehicleTask"), nullptr);
  GetIn(Vehicle(VehicleList::Van));
  EXPECT_EQ(At(q), 1);
  // The model is left open and only the kind decides: the van before it changed nothing, the tank
  // completes the task.
  GetIn(Vehicle(VehicleList::None, VehicleType::Tank));
  EXPECT_EQ(At(q), 2);
  Steps(1);
  EXPECT_EQ(SceneObject::Find("SearchProcessing_StealAVehicleTask"), nullptr);
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(LocationTasks, ACancelledMissionLeavesNoPointOrMarksBehind) {
  auto reach = std::make_unique<ReachPointTask>();
  BaseTask* task = reach.get();
  Qwest& q = Start(std::move(reach));
  q.MoveToTask(task);
  ASSERT_NE(PointOf<QwestPoint>(task), nullptr);
  events->QwestCancel(&q);
  // The task pointer is still used after the cancel: cancelling releases the point but leaves the
  // mission and its tasks alive.
  EXPECT_EQ(PointOf<QwestPoint>(task), nullptr);
  EXPECT_EQ(q.GetQwestTarget(), nullptr);

  auto steal = std::make_unique<StealAVehicleTask>();
  BaseTask* stealing = steal.get();
  Qwest& other = Start(std::move(steal));
  other.MoveToTask(stealing);
  events->QwestCancel(&other);
  // The search object is looked up only after a frame, which gives its removal time to take
  // effect.
  Steps(1);
  EXPECT_EQ(SceneObject::Find("SearchProcessing_StealAVehicleTask"), nullptr);
}

}  // namespace
}  // namespace bay
