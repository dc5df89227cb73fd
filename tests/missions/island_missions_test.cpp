// The authored first mission driven through the mission engine in the real gameplay scene. Vehicle entry raises
// its events from the vehicle itself; here the test seats and unseats the player through the vehicle, and stands
// in for the car's body touching the goal.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <fmt/format.h>

#include "../support/log_guard.h"
#include "app/game_driver.h"
#include "content/missions/island_missions.h"
#include "content/scenes/scenes.h"
#include "content/population/city_traffic.h"
#include "missions/achievements/achievement_kinds.h"
#include "missions/dialogs/dialog.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_complete_panel.h"
#include "missions/engine/qwest_start.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "missions/events/game_event_manager.h"
#include "missions/panel/direction_arrow.h"
#include "missions/qwest/qwest_profile.h"
#include "combat/combo/combo_manager.h"
#include "missions/cutscenes/cutscene_steps.h"
#include "runtime/metro/metro_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "economy/pickups/quest_pick_up.h"
#include "missions/tasks/buy_game_item_task.h"
#include "missions/tasks/collect_items_task.h"
#include "missions/tasks/combo_task.h"
#include "missions/tasks/counter_task.h"
#include "missions/tasks/massacre_task.h"
#include "missions/tasks/qwest_point.h"
#include "missions/tasks/reach_point_task.h"
#include "missions/tasks/teleport_player_to_position_task.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/npc/base_status_npc.h"
#include "runtime/utils/search_process.h"
#include "runtime/player_values/player_info_manager.h"
#include "vehicle_seat.h"
#include "hud/marks/ui_mark_manager.h"
#include "missions/races/race_task.h"
#include "missions/tasks/steal_a_vehicle_task.h"
#include "population/traffic/traffic_manager.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {
namespace {

// Runs the real game on a profile folder of its own. Launch can be called again within a test to
// play a relaunch on the same profile; the other helpers look up missions, lights and cars in the
// scene that is currently running. Pointers into the scene, missions included, belong to one
// launch and have to be looked up again after the next.
class IslandMissions : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: the suite's tests run side by side.
    profile = fmt::format("{}/island_missions_{}_{}", ::testing::TempDir(),
                          ::testing::UnitTest::GetInstance()->current_test_info()->name(), ::getpid());
    // Clears what an earlier run that broke off may have left behind, so the first launch starts
    // with a new profile.
    std::filesystem::remove_all(profile);
  }
  void TearDown() override {
    // The game goes first, so it is no longer running on the folder when that is deleted.
    driver.reset();
    std::filesystem::remove_all(profile);
  }
  void Launch() {
    // Ends the previous game before the next one boots on the same profile, so two never share the
    // folder. A failed ASSERT in here leaves this helper but not the calling test.
    driver.reset();
    RegisterScenes();
    DriverOptions o;
    o.scene = "Game";
    o.profileDir = profile;
    driver = std::make_unique<GameDriver>(o);
    ASSERT_TRUE(driver->Boot());
    driver->Step(3);
    // Fetched anew at each launch, because the previous manager went with its game.
    events = GameEventManager::TryInstance();
    ASSERT_NE(events, nullptr);
  }
  bool Offered(std::string_view name) const {
    for (Qwest* q : events->AvailableQwests())
      if (q->Name == name) return true;
    return false;
  }
  // Finds the light that starts the mission, or null if it has none in the active scene. Lights
  // that exist but are switched off do not count.
  QwestStart* StartOf(const Qwest* qwest) const {
    for (QwestStart* s : SceneObject::FindAllOfType<QwestStart>())
      if (s->Qwest == qwest && s->Owner().ActiveInHierarchy()) return s;
    return nullptr;
  }
  // Finds the goal light for driving, or null while no task is using one. The tests rely on that
  // null to see that the light has gone.
  QwestVehiclePoint* VehiclePoint() const {
    for (QwestVehiclePoint* p : SceneObject::FindAllOfType<QwestVehiclePoint>())
      if (p->Task && p->Owner().ActiveInHierarchy()) return p;
    return nullptr;
  }
  std::string Task(const Qwest& q) const { return q.GetCurrentTask() ? q.GetCurrentTask()->TaskText : ""; }
  void TapThroughDialogs() {
    // Each pass moves one dialog on and gives the game a frame to follow. The limit of 200 keeps a
    // dialog that never ends from hanging the test.
    for (int i = 0; i < 200 && DialogManager::Instance().Playing(); ++i) {
      DialogManager::Instance().Continue();
      driver->Step();
    }
    ASSERT_FALSE(DialogManager::Instance().Playing());
  }
  // Finds the car that waits for the first mission through its spot, and gives null when the spot
  // holds none, as it does once the job is done.
  SceneObject* Pickup() const {
    for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
      if (spot->QwestName == missions::kFirstWheels && spot->Vehicle()) return spot->Vehicle();
    return nullptr;
  }
  void GetIn(SceneObject& car) {
    vehicle_seat::GetIn(car);
    driver->Step();
  }
  // Waits up to 5 s for the mission to notice that the player has left the car: either the current
  // task changes or the mission ends. The task is noted beforehand, since the change may come at
  // once. Returns false if neither happens.
  bool GetOut(SceneObject& car, Qwest& q) {
    BaseTask* before = q.GetCurrentTask();
    vehicle_seat::GetOut(car);
    return driver->WaitUntil([&] { return q.GetCurrentTask() != before || !Active(q); }, 5);
  }
  // Compares addresses, so the mission passed in has to come from the current launch.
  bool Active(const Qwest& q) const {
    return std::find(events->ActiveQwests.begin(), events->ActiveQwests.end(), &q) != events->ActiveQwests.end();
  }

  std::string profile;
  std::unique_ptr<GameDriver> driver;
  GameEventManager* events = nullptr;
};

TEST_F(IslandMissions, FirstWheelsStepsThroughTakeDriveAndLeavePaysOnceAndStaysDoneAfterARelaunch) {
  Launch();
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Offered(missions::kFirstWheels));
  EXPECT_TRUE(Offered(missions::kCoastCruise));
  EXPECT_FALSE(Offered(missions::kParkParcel)) << "a follow-up waits for the first job";
  // Kept as the base for the checks on pay, so the test does not depend on what a new profile
  // starts with.
  int money = PlayerInfoManager::Money();

  SceneObject* hero = SceneObject::Find("Hero");
  ASSERT_TRUE(hero && StartOf(first));
  // Stands in for the hero walking into the light, which offers the mission and starts its opening
  // dialog.
  StartOf(first)->OnTouchedBy(*hero);
  ASSERT_TRUE(Active(*first));
  EXPECT_TRUE(DialogManager::Instance().Playing());
  EXPECT_EQ(DialogManager::Instance().CurrentDialog().DialogName, "FirstWheelsStart");
  TapThroughDialogs();
  EXPECT_EQ(Task(*first), "Take the marked pickup");

  SceneObject* pickup = Pickup();
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(vehicle_seat::Model(*pickup), VehicleList::Jeep);
  EXPECT_LT(Length(pickup->transform.Position() - missions::FirstWheelsCarSpot()), 1.5f);
  // On foot the arrow leads to the waiting pickup: from where Marco's lines end it stands off the hero's way.
  auto* arrow = SceneObject::FindOfType<DirectionArrow>(true);
  ASSERT_NE(arrow, nullptr);
  // True when the arrow is shown and its forward direction lies within about 8 degrees of the
  // target, as the cosine of 8 degrees is roughly 0.99. The target is read at the time of the
  // call, so the same check serves the car and the goal.
  auto pointsAt = [&](const Vec3& target) {
    const Vec3 to = target - arrow->GetTransform().Position();
    return arrow->Owner().ActiveInHierarchy() && Dot(Normalize(to), arrow->GetTransform().Forward()) > 0.99f;
  };
  // Gives the arrow a moment to turn before it is measured.
  driver->Wait(0.2f);
  EXPECT_TRUE(pointsAt(pickup->transform.Position())) << "the arrow points at the pickup";

  // In: the light round the first corner appears and the arrow points at it. Out early: back to taking the pickup,
  // the light goes.
  GetIn(*pickup);
  EXPECT_EQ(Task(*first), "Drive to the hospital");
  const std::vector<Vec3> corners = missions::FirstWheelsCorners();
  QwestVehiclePoint* goal = VehiclePoint();
  ASSERT_NE(goal, nullptr);
  EXPECT_LT(Length(goal->GetTransform().Position() - corners.front()), 0.01f);
  EXPECT_FLOAT_EQ(goal->TriggerRadius(), missions::kCornerRadius);
  driver->Wait(0.2f);
  EXPECT_TRUE(pointsAt(goal->GetTransform().Position())) << "the arrow points at the goal";
  // Leaving before the goal sends the mission back a step instead of ending it; the checks below
  // expect the first task's text, no goal light and the arrow on the pickup again.
  ASSERT_TRUE(GetOut(*pickup, *first));
  EXPECT_EQ(Task(*first), "Take the marked pickup");
  EXPECT_EQ(VehiclePoint(), nullptr);
  driver->Wait(0.2f);
  EXPECT_TRUE(pointsAt(pickup->transform.Position())) << "out early, the arrow turns back to the pickup";

  // In again, round both corners to the door, out by it: paid, panel shown, the pickup taken away.
  GetIn(*pickup);
  ASSERT_EQ(Task(*first), "Drive to the hospital");
  // A body that carries a CharacterSource, used to touch the lights in place of the player in the
  // car.
  SceneObject& body = SceneObject::Create("PlayerInTheCar");
  body.Add<CharacterSource>();
  // The reach expected at each light in turn: the two corners share one radius and the hospital
  // door has its own.
  const float doorReach[] = {missions::kCornerRadius, missions::kCornerRadius, missions::kVehiclePointRadius};
  const Vec3 lights[] = {corners[0], corners[1], missions::FirstWheelsGoal()};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(Task(*first), "Drive to the hospital");
    ASSERT_NE(VehiclePoint(), nullptr);
    EXPECT_LT(Length(VehiclePoint()->GetTransform().Position() - lights[i]), 0.01f) << i;
    EXPECT_FLOAT_EQ(VehiclePoint()->TriggerRadius(), doorReach[i]) << i;
    // Moves the real car along as well, 0.6 m above the light, so that the car and the touching
    // body agree on where the player is. At the door it is also turned to 270 degrees.
    vehicle_seat::Place(*pickup, lights[i] + Vec3(0, 0.6f, 0), QuatFromEuler(Vec3(0, i == 2 ? 270.0f : 0.0f, 0)));
    VehiclePoint()->OnTouchedBy(body);
    // Wait between the lights and not after the last, where the task has already changed to
    // getting out.
    if (i < 2) driver->Wait(0.1f);  // the next light counts from the next physics step on
  }
  EXPECT_EQ(Task(*first), "Get out by the hospital");
  // The dialog at the door opens a little after the task changes, so it gets two frames.
  driver->Step(2);
  EXPECT_EQ(DialogManager::Instance().CurrentDialog().DialogName, "FirstWheelsAtDoor") << "told to get out here";
  TapThroughDialogs();
  // This time leaving the car completes the last task. GetOut returns true because the mission is
  // no longer active.
  ASSERT_TRUE(GetOut(*pickup, *first));
  EXPECT_FALSE(Active(*first));
  TapThroughDialogs();
  EXPECT_EQ(PlayerInfoManager::Money(), money + 500);
  EXPECT_TRUE(QwestCompletePanel::Instance().RewardShown());
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kFirstWheels)));
  EXPECT_FALSE(Offered(missions::kFirstWheels));
  EXPECT_TRUE(Offered(missions::kParkParcel)) << "the follow-up opens";
  driver->Wait(0.5f);
  EXPECT_FALSE(pickup->ActiveInHierarchy()) << "the left pickup is taken away";
  // Closing the reward panel must also leave time running at its normal scale, which the check
  // below confirms.
  QwestCompletePanel::Instance().HideQwestInfo();
  driver->Step(2);
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();

  // A new launch keeps the job done and offers what follows it.
  Launch();
  EXPECT_FALSE(Offered(missions::kFirstWheels));
  EXPECT_EQ(StartOf(events->FindQwest(missions::kFirstWheels)), nullptr);
  EXPECT_TRUE(Offered(missions::kParkParcel));
  EXPECT_TRUE(Offered(missions::kCoastCruise));
  EXPECT_EQ(Pickup(), nullptr) << "no pickup waits for a finished job";
  EXPECT_EQ(PlayerInfoManager::Money(), money + 500) << "the pay is kept";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(IslandMissions, ABrokenDialogTextIsLoggedAndTheMissionGoesOn) {
  Launch();
  Qwest* coast = events->FindQwest(missions::kCoastCruise);
  ASSERT_NE(coast, nullptr);
  // JSON that breaks off in the middle of an entry, so it cannot be parsed as a whole.
  coast->StartDialog = R"({"DialogName":"Broken","Replics":[{"Actor":"A","Replica":)";
  // Sets the start 30 m away from the hero, then starts the mission directly through the manager
  // and not by touching a light.
  coast->StartPosition = SceneObject::Find("Hero")->transform.Position() + Vec3(30, 0, 0);
  int errors = driver->Errors();
  // Lets this test log an error on purpose; it has to be in place before StartQwest produces one.
  AllowLoggedErrors expected;
  events->StartQwest(coast);
  EXPECT_TRUE(Active(*coast));
  // One error more than before, so the broken text is reported once and not again by later steps
  // of the start.
  EXPECT_EQ(driver->Errors(), errors + 1) << "the broken text is reported";
  EXPECT_FALSE(DialogManager::Instance().Playing());
  EXPECT_EQ(Task(*coast), "Take a car");
  // A dialog that failed to open must not leave the game held.
  EXPECT_EQ(Time::Scale(), 1);
}

// "Any car will do": taken at the police station, the job marks cars that stand free, one of them parked at hand, not
// a nearer one of the traffic with its driver at the wheel, nor a police car with its officer, which a new player
// would pull out and set off wanted. Such a car still does for the job, taken all the same.
TEST_F(IslandMissions, TheCoastCruiseMarksCarsStandingFreeNotNearerOnesWithSomeoneAtTheWheel) {
  // The distance within which at least one marked car must stand; 25 m is an upper limit for the
  // nearest mark, not for each of them.
  constexpr float kAtHand = 25;  // m from where the job is taken
  Launch();
  Qwest* coast = events->FindQwest(missions::kCoastCruise);
  ASSERT_TRUE(coast && StartOf(coast));
  SceneObject* hero = SceneObject::Find("Hero");
  ASSERT_NE(hero, nullptr);
  const Vec3 light = StartOf(coast)->GetTransform().Position();
  // Puts the hero 3 m beside the light before the touch, so that cars are searched for around the
  // station and not around the place where he first appeared.
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(light + Vec3(-3, 0, 0), kQuatIdentity);
  driver->Step(3);
  StartOf(coast)->OnTouchedBy(*hero);
  ASSERT_TRUE(Active(*coast));
  TapThroughDialogs();
  ASSERT_EQ(Task(*coast), "Take a car");

  TrafficManager& traffic = TrafficManager::Instance();
  ASSERT_FALSE(traffic.VehiclesPrefab.empty());
  ASSERT_FALSE(traffic.CopVehiclesPrefab.empty());
  const Vec3 at = hero->transform.Position();
  // Places an ordinary car about 6.7 m away and a police car about 9.5 m away, both with drivers.
  // They would be the first choice if distance alone decided.
  std::vector<DrivableVehicle*> driven = {
      traffic.SpawnConcreteVehicleForRace(*traffic.VehiclesPrefab.front(), at + Vec3(3, 0.5f, -6), "Untagged", true),
      traffic.SpawnConcreteVehicleForRace(*traffic.CopVehiclesPrefab.front(), at + Vec3(-3, 0.5f, -9), "Untagged",
                                          true)};
  for (DrivableVehicle* v : driven) {
    ASSERT_NE(v, nullptr);
    // Without a driver in each of these cars the test would prove nothing, so this is asserted
    // before any marks are read.
    ASSERT_TRUE(v->DummyDriver && v->DummyDriver->HaveDriver()) << v->Owner().name << " has someone at its wheel";
  }
  // Gives the marks a second to take account of the two new cars.
  driver->Wait(1);
  std::vector<SceneObject*> marked;
  // Collects the marks that sit on vehicles; empty entries, marks without a target and marks on
  // other objects are passed over.
  for (auto& mark : UIMarkManager::Instance()->DynamicMarks())
    if (SceneObject* o = mark ? mark->target.Get() : nullptr; o && o->Get<DrivableVehicle>()) marked.push_back(o);
  ASSERT_FALSE(marked.empty()) << "cars standing free are marked";
  float nearestMarked = 1e9f;
  for (SceneObject* o : marked) nearestMarked = std::min(nearestMarked, Distance(o->transform.Position(), at));
  EXPECT_LT(nearestMarked, kAtHand) << "one stands parked by the station, in sight of the officer's light";
  for (SceneObject* o : marked) {
    const DrivableVehicle& v = *o->Get<DrivableVehicle>();
    EXPECT_TRUE(!v.CurrentDriver && !(v.DummyDriver && v.DummyDriver->HaveDriver()))
        << o->name << " is marked with someone at its wheel, " << Distance(o->transform.Position(), at) << " m off";
    // Each marked car has to be farther away than both driven ones. This shows that the nearer
    // cars were passed over, and not merely that no car stood nearer.
    for (DrivableVehicle* near : driven)
      EXPECT_GT(Distance(o->transform.Position(), at), Distance(near->GetTransform().Position(), at))
          << "the driven cars stand nearest";
  }
  const auto* take = dynamic_cast<const StealAVehicleTask*>(coast->GetCurrentTask());
  ASSERT_NE(take, nullptr);
  // Marking and accepting follow different rules: the driven car gets no mark, yet the task takes
  // it.
  EXPECT_TRUE(take->CheckCondition(driven.front())) << "any car will do, one taken from its driver too";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(IslandMissions, TheFollowUpsHangFromTheirParentsAndChainEveryKindOfTask) {
  Launch();
  // One row for each follow-up: its name, the mission it waits for and the exact types of its
  // tasks in order.
  struct Row {
    std::string_view name, parent;
    std::vector<const std::type_info*> kinds;
  };
  const Row rows[] = {
      {missions::kGangPhones, missions::kFirstWheels, {&typeid(ReachPointTask), &typeid(CollectItemsTask)}},
      {missions::kYardSweep, missions::kGangPhones, {&typeid(MassacreTask)}},
      {missions::kHotStreak, missions::kYardSweep, {&typeid(ComboTask)}},
      {missions::kGearUp, missions::kParkParcel,
       {&typeid(BuyGameItemTask), &typeid(TeleportPlayerToPositionTask), &typeid(ReachPointTask)}},
      {missions::kParkLaps, missions::kGearUp, {&typeid(ReachPointTask), &typeid(ReachPointTask), &typeid(CounterTask)}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Qwest* q = events->FindQwest(r.name);
    ASSERT_NE(q, nullptr);
    ASSERT_NE(q->ParentQwest, nullptr);
    EXPECT_EQ(q->ParentQwest->Name, r.parent);
    EXPECT_FALSE(Offered(r.name)) << "waits for its parent";
    ASSERT_EQ(q->TasksList.size(), r.kinds.size());
    for (size_t i = 0; i < r.kinds.size(); ++i) {
      // A reference to the task itself, so that typeid gives the type of the object and not
      // BaseTask. A class derived from the expected one would not match.
      const BaseTask& t = *q->TasksList[i];
      EXPECT_EQ(typeid(t), *r.kinds[i]) << "task " << i;
      // Each task leads to the next one in order; the last ends the mission.
      EXPECT_EQ(t.NextTask, i + 1 < r.kinds.size() ? q->TasksList[i + 1].get() : nullptr) << "task " << i;
    }
  }
  // The laps loop back from the counter to the north end.
  Qwest* laps = events->FindQwest(missions::kParkLaps);
  // The counter is the third task. After a lap it leads back to the first one, and it checks three
  // times, so the chain of tasks is run through repeatedly before the mission ends.
  auto* counter = dynamic_cast<CounterTask*>(laps->TasksList[2].get());
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->ReturnTask, laps->TasksList[0].get());
  EXPECT_EQ(counter->TaskChecksCount, 3);
}

// Every job says what it asks as it starts: lines that can be played, or, for a race, its prompt with the task's
// text. The brawl by the yard and the bat run started with only their titles in the feed.
TEST_F(IslandMissions, EveryJobSaysWhatItAsksAsItStarts) {
  Launch();
  // Without this an empty list of missions would skip the loop and pass.
  ASSERT_FALSE(events->AllQwests().empty());
  for (const Qwest* q : events->AllQwests()) {
    SCOPED_TRACE(q->Name);
    ASSERT_FALSE(q->TasksList.empty());
    // A race is recognised by its first task. Its prompt shows the task's text, so that text must
    // not be empty, and start lines are not asked for.
    if (dynamic_cast<const RaceTask*>(q->TasksList.front().get())) {
      EXPECT_FALSE(q->TasksList.front()->TaskText.empty());
      continue;
    }
    // The text has to be longer than the engine's minimum; the size is cast to int so that both
    // sides of the comparison are signed.
    ASSERT_GT(static_cast<int>(q->StartDialog.size()), Qwest::MinCharDialogLength) << "no start lines";
    EXPECT_EQ(Dialog::FromJson(q->StartDialog).Problem(), "");
  }
}

TEST_F(IslandMissions, TheCarCollectorAsksForCarsOfTheStreetsByTheNamesTheGameGivesThem) {
  Launch();
  const CarThiefAchievement* thief = nullptr;
  // Searches the full list of achievements and not just the active ones, so the test does not
  // depend on the player's progress.
  for (const Achievement* a : events->allAchievements)
    if (auto* t = dynamic_cast<const CarThiefAchievement*>(a)) thief = t;
  ASSERT_NE(thief, nullptr);
  ASSERT_FALSE(thief->carsYouNeed.empty());
  // Looks up each wanted model among the templates of the city's cars, then checks that the
  // achievement's text uses that car's shown name. A model that no template has would be a car the
  // player could not find in the streets.
  for (VehicleList model : thief->carsYouNeed) {
    SCOPED_TRACE(EnumName(model));
    const DrivableVehicle* car = nullptr;
    for (SceneObject* t : population::CityCarTemplates())
      if (const auto* v = t ? t->Get<DrivableVehicle>() : nullptr; v && v->ModelName() == model) car = v;
    ASSERT_NE(car, nullptr) << "no such car in the streets";
    std::string name = car->ShownName();
    // The name is put in lower case because the description writes it that way within a sentence.
    // The unsigned char matters: tolower is undefined for negative values, which a plain char can
    // hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(thief->achievementDiscription.find(name), std::string::npos) << thief->achievementDiscription;
  }
}

TEST_F(IslandMissions, GangPhonesDropAPhoneForEachGangKillAndCountThreeTakenToComplete) {
  Launch();
  // The first launch serves to have a profile to write to. With the parent mission marked as done
  // there, the second launch reads it and offers the follow-up.
  QwestProfile::SetQwestStatus({{std::string(missions::kFirstWheels), true}});
  Launch();
  Qwest* phones = events->FindQwest(missions::kGangPhones);
  ASSERT_NE(phones, nullptr);
  ASSERT_TRUE(Offered(missions::kGangPhones));
  events->StartQwest(phones);
  TapThroughDialogs();
  ASSERT_TRUE(std::find(events->ActiveQwests.begin(), events->ActiveQwests.end(), phones) != events->ActiveQwests.end());
  // First to the yard, where the collecting starts.
  SceneObject* yard = phones->GetQwestTarget();
  ASSERT_NE(yard, nullptr);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(yard->transform.Position(), kQuatIdentity);
  ASSERT_TRUE(driver->WaitUntil([phones] { return phones->GetQwestTarget() == nullptr; }, 2));
  // Lists the pickups that are active and tied to a task, so others lying in the scene are not
  // counted.
  auto dropped = [] {
    std::vector<QuestPickUp*> out;
    for (QuestPickUp* p : SceneObject::FindAllOfType<QuestPickUp>())
      if (p->Owner().ActiveInHierarchy() && p->RelatedTask) out.push_back(p);
    return out;
  };
  // Another faction's fall drops nothing; each of the gang's drops one phone near the body.
  events->Event().NpcKilledEvent(Vec3(5, 0, 5), Faction::Police, nullptr, nullptr);
  driver->Step(2);
  EXPECT_TRUE(dropped().empty());
  int money = PlayerInfoManager::Money(), experience = PlayerInfoManager::Experience();
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    // The bodies lie 10 m apart, at x = 10, 20 and 30, so a phone dropped at an earlier body would
    // fail the distance check.
    Vec3 body(10.0f * i, 0, 0);
    events->Event().NpcKilledEvent(body, Faction::Gang, nullptr, nullptr);
    driver->Step(2);
    std::vector<QuestPickUp*> phonesLying = dropped();
    // Exactly one each time: the kill dropped a single phone, and the one taken in the round
    // before is gone.
    ASSERT_EQ(phonesLying.size(), 1u);
    // The phone has to lie within 1 m of a point 1 m above the body; the extra 0.01 allows for
    // rounding.
    EXPECT_LT(Distance(phonesLying[0]->GetTransform().Position(), body + Vec3(0, 1, 0)), 1.01f);
    phonesLying[0]->Take();
    driver->Step(2);
  }
  EXPECT_TRUE(events->ActiveQwests.empty() ||
              std::find(events->ActiveQwests.begin(), events->ActiveQwests.end(), phones) == events->ActiveQwests.end());
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kGangPhones)));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 600);
  // Pay and experience are separate rewards: 600 money and 700 experience, each measured from the
  // values before the first kill by the gang's enemies.
  EXPECT_EQ(PlayerInfoManager::Experience(), experience + 700) << "the job moves the level bar too";
}

TEST_F(IslandMissions, HotStreakCountsTheOverallChainOfAnyWeaponAndEndsAtThree) {
  Launch();
  // The mission stands third in its chain, so the whole line of earlier jobs is marked as done and
  // then read by the second launch.
  QwestProfile::SetQwestStatus({{std::string(missions::kFirstWheels), true},
                                {std::string(missions::kGangPhones), true},
                                {std::string(missions::kYardSweep), true}});
  Launch();
  Qwest* streak = events->FindQwest(missions::kHotStreak);
  ASSERT_NE(streak, nullptr);
  ASSERT_TRUE(Offered(missions::kHotStreak));
  events->StartQwest(streak);
  TapThroughDialogs();
  ComboManager* combos = ComboManager::Instance();
  ASSERT_NE(combos, nullptr);
  auto active = [&] {
    return std::find(events->ActiveQwests.begin(), events->ActiveQwests.end(), streak) != events->ActiveQwests.end();
  };
  ASSERT_TRUE(active());
  // The street's people are marked, as the brawl marks them, so that a player at the light sees whom to go for;
  // never the yard's gunmen beside it.
  SceneObject* marks = SceneObject::Find("SearchProcessing_ComboTask");
  SearchProcessing* processing = marks ? marks->Get<SearchProcessing>() : nullptr;
  ASSERT_NE(processing, nullptr) << "the streak marks whom to knock down";
  // The process is held through a base type; the cast shows that it searches for HitEntity objects
  // and gives access to its limit and its condition.
  auto* search = dynamic_cast<SearchProcess<HitEntity>*>(processing->process.get());
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->countMarks, 3);
  // Creates a bare NPC with the given faction, enough to ask the search's condition about it
  // directly without waiting for a real one to walk by.
  auto person = [](const char* name, Faction faction) -> HitEntity& {
    HitEntity& npc = SceneObject::Create(name).Add<HumanoidStatusNPC>();
    npc.faction = faction;
    return npc;
  };
  HitEntity& passerBy = person("Passer-by", Faction::Civilian);
  HitEntity& gunman = person("Gunman", Faction::Gang);
  EXPECT_TRUE(search->Condition(passerBy));
  EXPECT_FALSE(search->Condition(gunman));
  // The two are removed again once the condition has been checked, so they take no part in the
  // streak below.
  SceneObject::Destroy(passerBy.Owner());
  SceneObject::Destroy(gunman.Owner());
  // Chains of one and of two go on; the overall chain counts whatever weapon made it, and three ends it.
  for (auto [weapon, multiplier] : {std::pair{WeaponNameList::None, 1}, std::pair{WeaponNameList::None, 2}}) {
    // Raises the combo event directly instead of making hits. The frame that follows lets the
    // mission respond before it is checked.
    combos->OverallComboEvent.Raise({.WeaponNameInList = weapon, .ComboMultiplier = multiplier});
    driver->Step(1);
    EXPECT_TRUE(active()) << multiplier;
  }
  // The third comes with a different weapon value from the first two, so the count must follow the
  // multiplier and not the weapon.
  combos->OverallComboEvent.Raise({.WeaponNameInList = WeaponNameList::Any, .ComboMultiplier = 3});
  driver->Step(2);
  EXPECT_FALSE(active());
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kHotStreak)));
  EXPECT_EQ(SceneObject::Find("SearchProcessing_ComboTask"), nullptr) << "its marks go with it";
}

TEST_F(IslandMissions, TheMetroWalkWaitsWhileTheHeroSitsInACarAndAStopByTimeHandsHimBack) {
  Launch();
  SceneObject* car = Pickup();
  ASSERT_NE(car, nullptr);
  PlayerInteractionsManager& hands = *PlayerInteractionsManager::Instance();
  // The hero has to be seated before the sequence starts, since the test is about a walk that
  // cannot begin at once. The wait confirms that he is.
  hands.InstantEnterVehicle(*car->Get<DrivableVehicle>(), false);
  ASSERT_TRUE(driver->WaitUntil([&hands] { return hands.inVehicle; }, 5));
  ASSERT_TRUE(MetroManager::InstanceExists());
  // Any station would do, so the first is taken. Its entry sequence and the walking step are found
  // by name beneath it.
  Metro& station = *MetroManager::Instance().Metros.front().Get();
  SceneObject* walkIn = station.Owner().FindDeep("WalkIn");
  SceneObject* enter = station.Owner().FindDeep("EnterCutscene");
  ASSERT_TRUE(walkIn && enter);
  auto* walk = walkIn->Get<CutscenePlayerMoveToPoint>();
  auto* sequence = enter->Get<CutsceneManager>();
  ASSERT_TRUE(walk && sequence);
  int completed = 0, stopped = 0;
  // Starts the station's own sequence directly, with counters for its callbacks, so the test sees
  // how it ends without the rest of the metro ride.
  sequence->Init([&] { ++completed; }, [&] { ++stopped; });
  driver->Wait(1.5f);
  EXPECT_TRUE(walk->IsPlaying);
  // The step is playing but has no agent yet: it waits for the hero and neither fails nor ends
  // while he sits in the car.
  EXPECT_EQ(walk->Agent(), nullptr) << "no walk while he sits in the car";

  hands.InstantExitVehicle();
  // The agent appears once he is out, which shows that the waiting step picks him up without being
  // started again.
  ASSERT_TRUE(driver->WaitUntil([walk] { return walk->Agent() != nullptr; }, 8)) << "out of the car, he walks";
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_NE(hero, nullptr);
  // While the walk leads him, the player's own control is off. It must come back even though the
  // walk does not reach its end.
  EXPECT_FALSE(hero->Enabled());
  // The station is streets away: the frame runs out, the sequence stops by force and he has his control back.
  ASSERT_TRUE(driver->WaitUntil([&] { return !sequence->Inited(); }, 12));
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(completed, 0);
  // Checked after the forced stop: a step that handed control back only on a normal end would
  // leave him disabled.
  EXPECT_TRUE(hero->Enabled());
  EXPECT_FALSE(walk->IsPlaying);
}

}  // namespace
}  // namespace bay
