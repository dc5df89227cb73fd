/*
 * Plays missions through the event manager and checks what each run leaves behind: the current
 * task, the active and available lists, points in the scene, log messages, money and the stored
 * profile. Missions come in by two routes: authored node trees that a QwestMaker turns into
 * missions on a later step, or task lists built in code and handed over by Adopt. From there a
 * test touches a start point or calls StartQwest, then moves the chain on by touches, vehicle
 * events or MoveToTask. A chain ends when the next task is null, and fails when a task steps back
 * with no previous one. Time passes only through Steps, so countdown results depend on how many
 * steps a test runs.
 */
#include <gtest/gtest.h>

#include "hud/marks/mark_for_mini_map.h"
#include "mission_fixture.h"
#include "missions/levels/level_select.h"
#include "missions/qwest/qwest_profile.h"
#include "missions/tasks/buy_game_item_task.h"
#include "missions/tasks/collect_items_task.h"
#include "missions/tasks/combo_task.h"
#include "missions/tasks/counter_task.h"
#include "missions/tasks/drive_to_point_task.h"
#include "missions/tasks/leave_a_car_at_point_task.h"
#include "missions/tasks/massacre_task.h"
#include "missions/tasks/reach_point_task.h"
#include "missions/tasks/steal_a_vehicle_task.h"
#include "missions/tasks/teleport_player_to_position_task.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "runtime/profile/base_profile.h"
#include "services/ads/helpfull_ads_manager.h"
#include "support/log_guard.h"

namespace bay {
namespace {

// Adds helpers for building missions in code, so that a test can skip the authoring nodes. The
// event manager owns what Adopt hands over, and tests keep plain pointers into it.
class MissionEngine : public MissionFixture {
 protected:
  /// A mission named `name` with the given tasks linked in order.
  Qwest* Adopt(const std::string& name, std::vector<std::unique_ptr<BaseTask>> tasks, float timer = 0,
               Vec3 start = Vec3(100, 0, 0)) {
    // Links run both ways because a task can step back as well as forward. The first PrevTask and
    // the last NextTask keep their defaults, and a list of one task gets no links. The raw
    // pointers survive the move below, since moving a unique_ptr leaves its task where it is.
    for (size_t i = 1; i < tasks.size(); ++i) {
      tasks[i - 1]->NextTask = tasks[i].get();
      tasks[i]->PrevTask = tasks[i - 1].get();
    }
    auto q = std::make_unique<Qwest>(std::move(tasks));
    q->Name = name;
    q->QwestTitle = name;
    q->TimerValue = timer;
    q->StartPosition = start;
    return &AdoptOne(std::move(q));
  }
  // Builds the list by pushing because an initializer list would have to copy its elements, and a
  // unique_ptr cannot be copied. The fold over the comma keeps the argument order, which becomes
  // the task order.
  template <class... T>
  static std::vector<std::unique_ptr<BaseTask>> Tasks(std::unique_ptr<T>... t) {
    std::vector<std::unique_ptr<BaseTask>> v;
    (v.push_back(std::move(t)), ...);
    return v;
  }
  // Compares pointers, not names, so two missions with the same name would still be told apart.
  bool Active(const Qwest* q) const {
    return std::find(events->ActiveQwests.begin(), events->ActiveQwests.end(), q) != events->ActiveQwests.end();
  }
};

// Makes an object with one authoring component and returns the component; its Owner() then serves
// as the parent of nested nodes. The position is a world position: Reach sits at x = 10 under a
// mission at x = 50, and its point is expected at 10.
template <class N>
N& Node(const std::string& name, SceneObject* parent, Vec3 at = Vec3(0)) {
  SceneObject& o = SceneObject::Create(name, parent);
  o.transform.SetPosition(at);
  return o.Add<N>();
}

TEST_F(MissionEngine, AnAuthoredChainStartsStepsBackCompletesAndOffersItsFollowUp) {
  // The maker has to hang under the event manager's object, and the missions under a child of the
  // maker named Container; without either it builds nothing, as the last maker test shows.
  SceneObject& maker = SceneObject::Create("Maker", eventsObject);
  maker.Add<QwestMaker>();
  SceneObject& container = SceneObject::Create("Container", &maker);
  auto& delivery = Node<QwestNode>("Delivery", &container, Vec3(50, 0, 0));
  delivery.QwestTitle = "Delivery";
  delivery.Rewards.MoneyReward = 500;
  delivery.StartDialog = R"({"DialogName":"Go","Replics":[{"Actor":"Boss","Replica":"Go."}]})";
  auto& reach = Node<ReachPointTaskNode>("Reach", &delivery.Owner(), Vec3(10, 0, 0));
  auto& steal = Node<StealAVehicleTaskNode>("Steal", &delivery.Owner());
  steal.VehicleName = VehicleList::Taxi;
  auto& leave = Node<LeaveACarAtPointTaskNode>("Leave", &delivery.Owner(), Vec3(30, 0, 0));
  auto& extra = Node<ReachPointTaskNode>("NeverReached", &delivery.Owner());  // no link leads here
  // Authored links are set by hand in both directions. The forward links give Reach, Steal, Leave,
  // and the back link of Leave is what returns the player to stealing when the taxi is left too
  // early.
  reach.NextTask = &steal;
  steal.PrevTask = &reach;
  steal.NextTask = &leave;
  leave.PrevTask = &steal;
  (void)extra;
  auto& followUp = Node<QwestNode>("FollowUp", &delivery.Owner(), Vec3(60, 0, 0));
  Node<ReachPointTaskNode>("Go", &followUp.Owner());
  auto& off = Node<QwestNode>("Switched off", &container);
  off.Owner().SetActive(false);
  // The maker builds on this step, so the nodes and their links must be complete before it.
  Steps(1);

  // Three mission nodes were authored, but the inactive one is passed over, which leaves Delivery
  // and its nested FollowUp.
  ASSERT_EQ(events->AllQwests().size(), 2u);
  Qwest* first = events->FindQwest("Delivery");
  Qwest* next = events->FindQwest("FollowUp");
  ASSERT_TRUE(first && next);
  EXPECT_EQ(next->ParentQwest, first);
  // Tasks are gathered from the node's children, not by following links, so NeverReached counts as
  // the fourth. The task under FollowUp belongs to that mission and is not counted here.
  EXPECT_EQ(first->TasksList.size(), 4u);
  EXPECT_EQ(first->TasksList[2]->NextTask, nullptr);  // an unset link ends the mission
  // A follow-up is not offered until its parent is done, so FollowUp exists but stays out of this
  // list.
  EXPECT_EQ(events->AvailableQwests(), std::vector<Qwest*>{first});
  ASSERT_NE(StartPointOf(first), nullptr);
  EXPECT_EQ(StartPointOf(first)->GetTransform().Position(), Vec3(50, 0, 0));

  // The start point reacts to the child object that carries the CharacterSensor, so the touch is
  // played with the sensor and not with the hero.
  StartPointOf(first)->OnTouchedBy(*sensor);
  EXPECT_TRUE(Active(first));
  EXPECT_EQ(StartPointOf(first), nullptr);  // spent
  EXPECT_EQ(dialogs->Queue().size(), 1u);
  auto* reachPoint = PointOf<QwestPoint>(first->GetCurrentTask());
  ASSERT_NE(reachPoint, nullptr);
  EXPECT_EQ(reachPoint->GetTransform().Position(), Vec3(10, 0, 0));
  reachPoint->OnTouchedBy(player->Owner());  // not the sensor: nothing
  EXPECT_EQ(first->GetCurrentTask(), first->TasksList[0].get());
  reachPoint->OnTouchedBy(*sensor);
  EXPECT_EQ(first->GetCurrentTask(), first->TasksList[1].get());

  DrivableVehicle& van = Vehicle(VehicleList::Van);
  // Getting in raises the vehicle event that the steal task listens to. A Van does not match the
  // Taxi asked for, so the chain stays at its second task.
  GetIn(van);
  EXPECT_EQ(first->GetCurrentTask(), first->TasksList[1].get()) << "wrong model";
  GetOut(van);
  DrivableVehicle& taxi = Vehicle(VehicleList::Taxi);
  GetIn(taxi);
  EXPECT_EQ(first->GetCurrentTask(), first->TasksList[2].get());
  EXPECT_NE(PointOf<QwestVehiclePoint>(first->GetCurrentTask()), nullptr);
  GetOut(taxi);  // far from the goal: back to stealing, the point gone
  EXPECT_EQ(first->GetCurrentTask(), first->TasksList[1].get());
  EXPECT_EQ(PointOf<QwestVehiclePoint>(first->TasksList[2].get()), nullptr);

  GetIn(taxi);
  // Puts the taxi 9.9 units from the goal at (30, 0, 0), which still counts as being there.
  // Getting out now completes the last task instead of stepping back.
  taxi.GetTransform().SetPosition(Vec3(30, 0, 9.9f));
  // Read before getting out, because the reward is paid inside that call.
  int money = PlayerInfoManager::Money();
  GetOut(taxi);
  EXPECT_FALSE(Active(first));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 500);
  EXPECT_TRUE(Logged(MessageType::QuestFinished, "Delivery"));
  EXPECT_TRUE(QwestProfile::QwestStatus().at("Delivery"));
  EXPECT_EQ(LevelsProfile::GetLevelInfo(1).StarsCount(), 1) << "a first completion earns the level a star";
  EXPECT_TRUE(LevelsProfile::GetLevelInfo(2).IsAvailable()) << "and opens the next level";
  EXPECT_TRUE(taxi.Owner().IsPendingDestroy());  // the left car goes
  EXPECT_EQ(events->AvailableQwests(), std::vector<Qwest*>{next});
  EXPECT_NE(StartPointOf(next), nullptr);
}

TEST_F(MissionEngine, AResolvedMissionStaysResolvedAndItsFollowUpIsOfferedAfterARelaunch) {
  // Stands in for a profile from an earlier launch. It must be set before the missions are
  // adopted, since adopting is when the manager decides which ones to offer.
  QwestProfile::SetQwestStatus({{"Parent", true}});
  auto parent = std::make_unique<Qwest>(Tasks(std::make_unique<BaseTask>()));
  parent->Name = "Parent";
  auto child = std::make_unique<Qwest>(Tasks(std::make_unique<BaseTask>()));
  child->Name = "Child";
  // Parent and child know each other through two separate fields, and code that builds missions
  // without a maker has to fill both.
  child->ParentQwest = parent.get();
  parent->QwestTree.push_back(child.get());
  // Taken before the move, after which child is null while the mission lives on in the manager.
  Qwest* c = child.get();
  std::vector<std::unique_ptr<Qwest>> list;
  list.push_back(std::move(parent));
  list.push_back(std::move(child));
  // Parent is already marked done, so it is not offered again, and its child takes its place in
  // the available list without being started or completed by anyone.
  events->AdoptQwests(std::move(list));
  EXPECT_EQ(events->AvailableQwests(), std::vector<Qwest*>{c});
}

// A mission's reward and its done mark (with the level's star) land in one save: a game killed at any moment of
// the completion comes back with the mission open and nothing paid, or done and paid, never paid and open again.
TEST_F(MissionEngine, AKilledCompletionKeepsTheRewardWithTheDoneMark) {
  constexpr int kMoney = 5000, kGems = 40;
  struct Case {
    const char* why;
    bool inGems;
  };
  // Money and gems are separate stored values, so each currency gets its own full round of kills.
  for (Case c : {Case{"money", false}, Case{"gems", true}}) {
    SCOPED_TRACE(c.why);
    // Shared between the steps by reference: each run builds a new scene and adopts a new mission,
    // so the pointer from the previous run is dead until the preparing step sets it again.
    Qwest* q = nullptr;
    KillAtEverySave(
        [] {
          // The starting sums go into the store before the scene exists, so that after any kill
          // the balance can be compared with a known number.
          BaseProfile::StoreValue(int32_t{kMoney}, PlayerInfoManager::Key(PlayerInfoType::Money));
          BaseProfile::StoreValue(int32_t{kGems}, PlayerInfoManager::Key(PlayerInfoType::Gems));
        },
        [&] {
          // Preparing and starting happen while saves still reach the disk; only the saves made by
          // the completion itself are counted and cut.
          q = Adopt("Delivery", Tasks(std::make_unique<BaseTask>()));
          q->Rewards.MoneyReward = 700;
          q->Rewards.RewardInGems = c.inGems;
          events->StartQwest(q);
          ASSERT_TRUE(Active(q));
        },
        [&] { q->MoveToTask(nullptr); },
        [&](bool cutShort) {
          // The stored done mark decides what the balance must be. With gems as the reward, a done
          // mission means 5000 money and 740 gems, an open one 5000 and 40; with money it is 5700
          // and 40 against 5000 and 40.
          const bool done = QwestProfile::QwestStatus().contains("Delivery");
          if (!cutShort) {
            // When the cut came after the completion had finished, an open mission is no longer an
            // acceptable outcome.
            EXPECT_TRUE(done) << "a completion that had ended is kept";
          }
          const int paid = done ? 700 : 0;
          EXPECT_EQ(PlayerInfoManager::Money(), kMoney + (c.inGems ? 0 : paid)) << (done ? "done" : "open");
          EXPECT_EQ(PlayerInfoManager::Gems(), kGems + (c.inGems ? paid : 0)) << (done ? "done" : "open");
          // The star is tied to the same mark, so a star without a done mission, or the reverse,
          // fails here.
          EXPECT_EQ(LevelsProfile::GetLevelInfo(1).StarsCount(), done ? 1 : 0);
        });
  }
}

TEST_F(MissionEngine, SteppingBackWithoutAPreviousTaskFailsTheMissionAndOffersItAgain) {
  auto drive = std::make_unique<DriveToPointTask>();
  Qwest* q = Adopt("Drive", Tasks(std::move(drive)));
  q->Rewards.MoneyReward = 100;
  int money = PlayerInfoManager::Money();
  // The whole failure runs inside StartQwest: the task steps back, finds no previous task, and the
  // mission is over before the call returns.
  events->StartQwest(q);  // on foot: the drive task steps back at once
  EXPECT_FALSE(Active(q));
  EXPECT_EQ(PlayerInfoManager::Money(), money);
  EXPECT_TRUE(Logged(MessageType::QuestFailed, "Drive"));
  // Stops the test here if no sound was played, because back() on an empty list is undefined.
  ASSERT_FALSE(sounds->PlayedSounds().empty());
  EXPECT_EQ(sounds->PlayedSounds().back().clip, "QwestFailed");
  EXPECT_EQ(events->AvailableQwests(), std::vector<Qwest*>{q});
  EXPECT_EQ(events->MarkedQwest, nullptr);
}

TEST_F(MissionEngine, ATimedMissionThatEndsDuringItsStartNeitherBlocksNorStaysTimed) {
  Qwest* timed = Adopt("Timed", Tasks(std::make_unique<DriveToPointTask>()), 60);
  Qwest* other = Adopt("Other", Tasks(std::make_unique<BaseTask>()));
  // The mission fails inside its own start, so the countdown must not be left running for a
  // mission that has already ended.
  events->StartQwest(timed);
  EXPECT_EQ(events->CurrentTimeQwest, nullptr);
  EXPECT_FALSE(timer->Counting());
  EXPECT_FALSE(music->TimeQuestClipPlaying());
  // A mission left in CurrentTimeQwest would refuse this start, because nothing can start during a
  // countdown.
  events->StartQwest(other);
  EXPECT_TRUE(Active(other));
}

TEST_F(MissionEngine, DuringACountdownOnlyTheTimedMissionHearsAndOthersStillResolve) {
  Qwest* plain = Adopt("Plain", Tasks(std::make_unique<ReachPointTask>(), std::make_unique<CounterTask>()));
  Qwest* timed = Adopt("Timed", Tasks(std::make_unique<ReachPointTask>()), 120);
  // The order matters: the plain mission must be running before the timed one, as the countdown
  // would keep it from starting.
  events->StartQwest(plain);
  events->StartQwest(timed);
  EXPECT_EQ(events->CurrentTimeQwest, timed);
  EXPECT_TRUE(music->TimeQuestClipPlaying());
  EXPECT_EQ(timer->DisplayedText(), "02:00");
  Adopt("Late", Tasks(std::make_unique<BaseTask>()));
  events->StartQwest(events->FindQwest("Late"));
  EXPECT_FALSE(Active(events->FindQwest("Late"))) << "no start during a countdown";

  // The plain mission's point is left alone while it could not hear it.
  auto* point = PointOf<QwestPoint>(plain->GetCurrentTask());
  ASSERT_NE(point, nullptr);
  // The touch comes from the right object but during the countdown, so the plain mission does not
  // hear it. The same point must remain, or the task could not be finished later.
  point->OnTouchedBy(*sensor);
  EXPECT_EQ(PointOf<QwestPoint>(plain->GetCurrentTask()), point);

  // A task that moves on by itself completes the plain mission during the countdown: it is resolved all the same.
  plain->MoveToTask(plain->TasksList[1].get());
  EXPECT_FALSE(Active(plain));
  EXPECT_TRUE(QwestProfile::QwestStatus().contains("Plain"));
  EXPECT_EQ(events->CurrentTimeQwest, timed);
}

TEST_F(MissionEngine, TheCountdownShowsItsTimeOffersHelpAndFailsAtZero) {
  AllowLoggedErrors allow;  // the bare help manager has no Time offer
  auto& help = SceneObject::Create("Help").Add<HelpfullAdsManager>();
  // Six seconds leaves room to watch the display cross the five second mark, where help is
  // offered.
  Qwest* timed = Adopt("Timed", Tasks(std::make_unique<ReachPointTask>()), 6);
  events->StartQwest(timed);
  EXPECT_EQ(timer->DisplayedText(), "00:06");
  // A step is 0.02 s, so 49 of them take 0.98 s from 6. The display drops the fraction, so 5.02
  // shows as 00:05, and help is not offered yet.
  Steps(49);  // 5.02 s left
  EXPECT_EQ(help.Offers(), 0);
  EXPECT_EQ(timer->DisplayedText(), "00:05");
  // Two more steps bring it to 4.98 s, below five, and the offer comes once.
  Steps(2);
  EXPECT_EQ(help.Offers(), 1);
  EXPECT_EQ(help.LastType(), HelpfullAdsType::Time);
  // A quarter of the 6 s maximum is 1.5 s, and the message drops the fraction, so it reads 1.
  timer->AddAdditionalTimeOfProcentMaxTime(0.25f);
  EXPECT_TRUE(Logged(MessageType::AddQuestTime, "1"));
  // 400 steps are 8 s, more than the 6.48 s that remain after the bonus, so the countdown surely
  // runs out.
  Steps(400);
  EXPECT_FALSE(Active(timed));
  EXPECT_FALSE(timer->Counting());
  EXPECT_EQ(timer->DisplayedText(), "");
  EXPECT_EQ(events->CurrentTimeQwest, nullptr);
  EXPECT_FALSE(music->TimeQuestClipPlaying());
  EXPECT_EQ(events->AvailableQwests().back(), timed) << "a failed mission can be tried again";
  // A minus sign in a message would mean that a negative amount of time reached the player's log.
  for (auto& m : log->Messages()) EXPECT_EQ(m.text.find('-'), std::string::npos) << m.text;
}

TEST_F(MissionEngine, TheLastStepShowsNoNegativeTime) {
  // Shorter than one 0.02 s step, so the remaining time passes zero within that step and would be
  // -0.01 if shown as it is.
  timer->StartCountdown(0.01f, nullptr);
  Steps(1);
  EXPECT_EQ(timer->DisplayedText(), "00:00");
  timer->EndCountdown();
}

TEST_F(MissionEngine, ExtraTimeOfATaskIsAddedEachTimeItStarts) {
  auto counter = std::make_unique<CounterTask>();
  auto reach = std::make_unique<BaseTask>();
  // A fractional bonus tells the exact time added apart from the whole number shown in the
  // message.
  reach->AdditionalTimer = 10.7f;
  counter->TaskChecksCount = 3;
  // Set before the task is moved into the list; the pointer stays valid because the task itself
  // does not move.
  counter->ReturnTask = reach.get();
  Qwest* q = Adopt("Loop", Tasks(std::make_unique<BaseTask>(), std::move(reach), std::move(counter)), 30);
  events->StartQwest(q);
  BaseTask* second = q->TasksList[1].get();
  // The opening task carries no bonus, so this first start of the second task lifts the clock from
  // 30 to 40.7.
  q->MoveToTask(second);
  EXPECT_FLOAT_EQ(timer->CurrentTimerValue(), 40.7f);
  // Each pass enters the counter, which returns to the second task and so starts it again. With
  // the first start that makes three bonuses: 30 + 32.1 = 62.1.
  for (int i = 0; i < 2; ++i) q->MoveToTask(second->NextTask);  // counter sends it back twice
  EXPECT_FLOAT_EQ(timer->CurrentTimerValue(), 30 + 3 * 10.7f);
  // Bonuses lengthen the remaining time only. The maximum stays at the authored 30, which matters
  // for bonuses given as a share of it.
  EXPECT_FLOAT_EQ(timer->MaxTimerValue(), 30);
  q->MoveToTask(second->NextTask);  // third pass: completes
  EXPECT_FALSE(Active(q));
  EXPECT_TRUE(Logged(MessageType::AddQuestTime, "10"));
}

TEST_F(MissionEngine, CancelAndMarks) {
  Qwest* a = Adopt("A", Tasks(std::make_unique<BaseTask>()));
  Qwest* b = Adopt("B", Tasks(std::make_unique<BaseTask>()));
  Qwest* c = Adopt("C", Tasks(std::make_unique<BaseTask>()));
  // Each start takes the mark over, so it ends on the last mission started.
  for (Qwest* q : {a, b, c}) events->StartQwest(q);
  EXPECT_EQ(events->MarkedQwest, c);
  events->QwestFailed(c);
  // When the marked mission ends, the mark passes to the first one still active: a after c, then b
  // after a.
  EXPECT_EQ(events->MarkedQwest, a);
  events->QwestCancel(a);
  EXPECT_TRUE(Logged(MessageType::QuestItem, "A canceled"));
  EXPECT_EQ(events->MarkedQwest, b);
  events->QwestCancel(a);  // not active: nothing
  EXPECT_EQ(events->ActiveQwests, std::vector<Qwest*>{b});
}

TEST_F(MissionEngine, ARetriedMissionsTriggerWaitsUntilThePlayerIsClearOfIt) {
  // The start lies at the origin, exactly where the fixture puts the player. A trigger placed
  // there at once would restart the failing mission again and again.
  Qwest* q = Adopt("Here", Tasks(std::make_unique<DriveToPointTask>()), 0, Vec3(0));
  EXPECT_EQ(StartPointOf(q), nullptr) << "the player stands in it";
  events->StartQwest(q);   // fails at once, offered again where the player stands
  events->QwestFailed(q);  // not active: not offered twice
  Steps(2);
  EXPECT_EQ(StartPointOf(q), nullptr);
  // Five units is clear of the start, and the next step puts the waiting trigger into the scene.
  player->GetTransform().SetPosition(Vec3(5, 0, 0));
  Steps(1);
  EXPECT_NE(StartPointOf(q), nullptr);
  // The mission failed once and was reported failed a second time while inactive, yet it must
  // stand in the list only once.
  EXPECT_EQ(std::count(events->AvailableQwests().begin(), events->AvailableQwests().end(), q), 1);
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(MissionEngine, AMissionsMarkShowsAtItsStartWhileOfferedAndHidesOnceStarted) {
  SceneObject& marks = SceneObject::Create("Marks");
  // Takes the first place among the marks, so that an id of 1 has to pick the second child and not
  // simply the first one found.
  SceneObject::Create("Other", &marks).Add<MarkForMiniMap>();
  auto& mark = SceneObject::Create("Mark", &marks).Add<MarkForMiniMap>();
  events->MapMarksListTransform = marks;
  auto q = std::make_unique<Qwest>();
  q->TasksList.push_back(std::make_unique<BaseTask>());
  q->Name = "Marked";
  q->MMMarkId = 1;
  q->StartPosition = Vec3(40, 0, 0);
  // The mark is placed while the mission is being adopted, so the list of marks has to be set
  // before this.
  Qwest* raw = &AdoptOne(std::move(q));
  EXPECT_TRUE(mark.IconShown());
  EXPECT_TRUE(mark.Owner().ActiveSelf());
  EXPECT_EQ(mark.GetTransform().Position(), Vec3(40, 0, 0));
  StartPointOf(raw)->OnTouchedBy(*sensor);
  EXPECT_FALSE(mark.IconShown());
  EXPECT_FALSE(mark.Owner().ActiveSelf());
}

TEST_F(MissionEngine, ALinkToAnotherMissionsTaskStopsOnlyThatMission) {
  AllowLoggedErrors allow;  // the broken link is reported
  SceneObject& maker = SceneObject::Create("Maker", eventsObject);
  maker.Add<QwestMaker>();
  SceneObject& container = SceneObject::Create("Container", &maker);
  auto& broken = Node<QwestNode>("Broken", &container);
  auto& fine = Node<QwestNode>("Fine", &container);
  auto& own = Node<TaskNode>("Own", &broken.Owner());
  auto& foreign = Node<TaskNode>("Foreign", &fine.Owner());
  // Both missions are whole by themselves; only this link leaves its own mission, so Broken is
  // dropped and Fine is still built.
  own.NextTask = &foreign;
  Steps(1);
  EXPECT_EQ(events->FindQwest("Broken"), nullptr);
  EXPECT_NE(events->FindQwest("Fine"), nullptr);
  ASSERT_EQ(CountLevel(LogLevel::Error), 1);
  // The message names both nodes with their slot numbers, which depend on what was created before,
  // so the text is put together at run time. The space at its end is part of it.
  std::string expected =
      fmt::format("TaskNode-Task corresponding failed Broken->Own({})-Foreign({}) ", own.Id().slot, foreign.Id().slot);
  EXPECT_EQ(CountLogged(LogLevel::Error, expected), 1);
}

TEST_F(MissionEngine, AFollowUpThatCannotBeBuiltIsLeftOutWithItsOwnFollowUpsAndNotItsSiblings) {
  AllowLoggedErrors allow;  // each mission left out is reported
  SceneObject& maker = SceneObject::Create("Maker", eventsObject);
  maker.Add<QwestMaker>();
  SceneObject& container = SceneObject::Create("Container", &maker);
  auto& root = Node<QwestNode>("Root", &container);
  Node<TaskNode>("RootTask", &root.Owner());
  auto& empty = Node<QwestNode>("Empty", &root.Owner());  // no task node
  // UnderEmpty has a task and could be built by itself. It is left out only because its parent
  // mission is.
  Node<TaskNode>("UnderEmptyTask", &Node<QwestNode>("UnderEmpty", &empty.Owner()).Owner());
  auto& broken = Node<QwestNode>("BrokenLink", &root.Owner());
  // Foreign belongs to Root, the parent mission. A link up to the parent's task breaks the mission
  // just as a link to an unrelated one does.
  Node<TaskNode>("BrokenTask", &broken.Owner()).NextTask = &Node<TaskNode>("Foreign", &root.Owner());
  Node<TaskNode>("LaterTask", &Node<QwestNode>("Later", &root.Owner()).Owner());
  Steps(1);

  for (const char* gone : {"Empty", "UnderEmpty", "BrokenLink"}) EXPECT_EQ(events->FindQwest(gone), nullptr) << gone;
  Qwest* built = events->FindQwest("Root");
  Qwest* later = events->FindQwest("Later");
  ASSERT_TRUE(built && later);
  // Left-out missions must not stay in the parent's tree either, or finishing Root would try to
  // offer them.
  EXPECT_EQ(built->QwestTree, std::vector<Qwest*>{later});
  EXPECT_EQ(CountLogged(LogLevel::Error, "Mission Empty has no task"), 1);
  // One error for Empty and one for the broken link; UnderEmpty falls with its parent and adds
  // none of its own.
  EXPECT_EQ(CountLevel(LogLevel::Error), 2);
}

TEST_F(MissionEngine, AMakerOutsideTheManagerBuildsNothing) {
  AllowLoggedErrors allow;  // the missing manager is reported
  auto& maker = SceneObject::Create("Loose").Add<QwestMaker>();
  EXPECT_TRUE(maker.Rebuild().empty());
  EXPECT_EQ(CountLogged(LogLevel::Error, "GameEventManager not found"), 1);
  // This maker does sit under the manager, so it passes the first check and stops at the next one,
  // the absent container.
  auto& inside = SceneObject::Create("Inside", eventsObject).Add<QwestMaker>();
  EXPECT_TRUE(inside.Rebuild().empty());
  EXPECT_EQ(CountLogged(LogLevel::Error, "QwestContainer not found"), 1);
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

// Runs the same missions with real collision, so that touches come from moving bodies and not from
// direct calls to OnTouchedBy.
class MissionsWithPhysics : public MissionEngine {
 protected:
  void SetUp() override {
    // The physics module has to be in the engine before the base class builds the scene.
    engine.AddModule(&world);
    MissionEngine::SetUp();
  }
  PhysicsWorld world;
};

TEST_F(MissionsWithPhysics, WalkingIntoTheStartTriggerAndThePointStartsAndAdvancesTheMission) {
  // The fixture's templates for these two points have no collider. They get one before the mission
  // is adopted, because points are made as copies of the templates.
  events->QwestStartPrefab->Add<SphereCollider>(1.5f).SetTrigger(true);
  events->QwestPointPrefab->Add<SphereCollider>(1.0f).SetTrigger(true);
  auto& body = player->Owner().Add<Rigidbody>(70.0f);
  body.SetKinematic(true);
  sensor->Add<SphereCollider>(0.5f).SetTrigger(true);
  auto reach = std::make_unique<ReachPointTask>();
  reach->PointPosition = Vec3(20, 0, 0);
  Qwest* q = Adopt("Walk", Tasks(std::move(reach), std::make_unique<BaseTask>()), 0, Vec3(10, 0, 0));
  // With the player at 0 and the start at 10, nothing overlaps, so the mission must not start by
  // itself.
  Steps(2);
  EXPECT_FALSE(Active(q));
  // Walks one unit per step. The sensor's 0.5 and the trigger's 1.5 overlap once the player is
  // within 2 of x = 10, and the point's 1.0 within 1.5 of x = 20, so x = 19 is close enough. The
  // bound ends the walk even if no touch is reported.
  for (int x = 1; x <= 20 && q->GetCurrentTask() != q->TasksList[1].get(); ++x) {
    body.MovePosition(Vec3(float(x), 0, 0));
    Steps(1);
  }
  EXPECT_TRUE(Active(q));
  EXPECT_EQ(q->GetCurrentTask(), q->TasksList[1].get());
  EXPECT_EQ(StartPointOf(q), nullptr);
}

}  // namespace
}  // namespace bay
