// The island's errands played by input: jobs offered in their order, given up and started again, the parcel run
// against its clock, the coast cruise by car and the gear-up.

#include <algorithm>

#include <gtest/gtest.h>

#include "economy/pickups/quest_pick_up.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "play/drive_support.h"
#include "play/missions_meta_fixture.h"
#include "platform/render/camera.h"
#include "population/factions/factions_manager.h"
#include "population/traffic/traffic_manager.h"

namespace bay {
namespace {

using play::OnScreen;

/// The top of the view where the level bar, the wallet and the countdown stand (share of its height from the bottom).
constexpr float kBelowTheTopBar = 0.85f;

TEST_F(PlayMissionsMeta, GearUpBuysRoundsOnTheGrantLiftsTheHeroAndParkLapsRunThreeTimes) {
  BootWithDone({missions::kFirstWheels, missions::kParkParcel});
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* gear = events->FindQwest(missions::kGearUp);
  ASSERT_NE(gear, nullptr);
  int money = PlayerInfoManager::Money();
  ASSERT_NE(FactionsManager::TryInstance(), nullptr);
  const float police = FactionsManager::TryInstance()->GetPlayerRelationsValue(Faction::Police);
  StartMission(*gear);
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{gear});
  EXPECT_EQ(PlayerInfoManager::Money(), money + 60) << "the police pay for the rounds";

  // Highlights lead to the shop, the ammunition and the rounds; the exit lights up once they are bought, and the
  // lift follows the purchase.
  UIHighlightsManager* highlights = UIHighlightsManager::Instance();
  ASSERT_NE(highlights, nullptr);
  auto lit = [](const Ref<SceneObject>& o) { return o && o->ActiveInHierarchy(); };
  ASSERT_FALSE(highlights->m_ShopButtons.empty());
  EXPECT_TRUE(lit(highlights->m_ShopButtons.front())) << "the shop button is highlighted";
  Tap("ShopButton");
  driver->Step(3);
  Shot("gear_up_shop");
  Tap("Ammo");
  Tap("9mm Rounds");
  int rounds = AmmoManager::Instance()->Reserve(AmmoTypes::mm9);
  Tap("BuyButton");
  driver->Step(2);
  EXPECT_GT(AmmoManager::Instance()->Reserve(AmmoTypes::mm9), rounds);
  EXPECT_TRUE(lit(highlights->m_ExitShopButton)) << "the way out is highlighted";
  EXPECT_FALSE(lit(highlights->m_ShopButtons.front()));
  Tap("CloseShopButton");
  driver->Step(2);
  EXPECT_FALSE(lit(highlights->m_ExitShopButton)) << "leaving clears the exit's highlight";
  driver->Step(5);
  SceneObject* gate = SceneObject::Find("ParkNorthGate");
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(driver->WaitUntil([&] { return Distance(Hero()->Owner().transform.Position(), gate->transform.Position()) < 1.5f; }, 5))
      << "the hero is taken to the park";
  SceneObject* target = gear->GetQwestTarget();
  ASSERT_NE(target, nullptr);
  Vec3 centre = target->transform.Position();
  ASSERT_TRUE(WalkTo(*driver, Hero()->Owner(), [centre] { return centre; }, [&] { return events->ActiveQwests.empty(); },
                     15, 0.15f, [this] { return play::TapAwayWhatHoldsTheGame(*driver), true; }));
  driver->Step(3);
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kGearUp)));
  EXPECT_FLOAT_EQ(FactionsManager::TryInstance()->GetPlayerRelationsValue(Faction::Police), police + 2)
      << "a job for the police earns their respect";
  if (play::Shows("CompleteOkButton")) Tap("CompleteOkButton");
  driver->Step(3);

  // Laps: north, south, three times, then done.
  Qwest* laps = events->FindQwest(missions::kParkLaps);
  ASSERT_NE(laps, nullptr);
  StartMission(*laps);
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{laps});
  int reached = 0;
  driver->SetKey(Key::LeftShift, true);  // at a run
  while (!events->ActiveQwests.empty() && reached < 8) {
    SceneObject* point = laps->GetQwestTarget();
    ASSERT_NE(point, nullptr);
    Vec3 p = point->transform.Position();
    // A sprint always runs ahead of the view, so at each end he turns the view round to the other, as a player does:
    // steered round by the keys alone, with the view swinging after him, he runs a loop off the path.
    play::TurnViewTowards(*driver, p - Hero()->Owner().transform.Position());
    bool ok = WalkTo(*driver, Hero()->Owner(), [p] { return p; },
                     [&] { return laps->GetQwestTarget() != point || events->ActiveQwests.empty(); }, 20, 0.15f,
                     [this] { return play::TapAwayWhatHoldsTheGame(*driver), true; });
    ASSERT_TRUE(ok) << "gate " << reached;
    ++reached;
    driver->Step(2);
    // Each lap run but the last says how many are done.
    if (reached == 2 || reached == 4) {
      const std::string count = fmt::format("Laps run: {}/3", reached / 2);
      EXPECT_TRUE(OnScreen(count)) << count;
      Shot(("laps_" + std::to_string(reached / 2)).c_str());
    }
  }
  driver->SetKey(Key::LeftShift, false);
  EXPECT_EQ(reached, 6) << "both ends three times over";
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kParkLaps)));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, AQuarterMoreTimeIsWatchedForOnceAndTheParcelRunFailsAtZeroWhenTheNextOfferIsDeclined) {
  BootWithDone({missions::kFirstWheels});  // its follow-up is open
  GameEventManager* events = GameEventManager::TryInstance();
  Qwest* parcel = events ? events->FindQwest(missions::kParkParcel) : nullptr;
  ASSERT_NE(parcel, nullptr);
  StartMission(*parcel);
  if (HasFatalFailure()) return;
  QwestTimerManager& timer = QwestTimerManager::Instance();
  auto shown = [&] {
    SceneObject* plate = timer.TimerText.Get();
    Text* t = plate && plate->ActiveInHierarchy() ? plate->GetInChildren<Text>() : nullptr;
    return t ? t->text : std::string("<hidden>");
  };
  EXPECT_TRUE(shown() == "01:20" || shown() == "01:19") << shown();
  auto* music = SceneObject::FindOfType<BackgroundMusic>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->TimeQuestClipPlaying()) << "the run has music of its own";

  // He waits; below five seconds a video for more time is offered. Watched out, it adds a quarter of the run's
  // first time, which the parcel's second leg never raises.
  auto offered = [] {
    UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    return panel && panel->IsOpen() && panel->Message() == "Watch a video to get more time?";
  };
  auto waitForTheOffer = [&] {
    for (int frame = 0; frame < 60 * 190 && !offered(); ++frame) {
      driver->Step();
      if (frame % 30 == 0) play::TapAwayWhatHoldsTheGame(*driver);
    }
    return offered();
  };
  ASSERT_TRUE(waitForTheOffer());
  EXPECT_LT(timer.CurrentTimerValue(), 5.0f);
  float before = timer.CurrentTimerValue();
  Tap("Yes");
  // Booted straight into the city there is no ad service, and the reward comes at once; with one, the placeholder
  // video is watched to its end.
  if (driver->WaitUntil([] { return play::Shows("FullScreenAd"); }, 1)) {
    ASSERT_TRUE(driver->WaitUntil([] { return !play::Shows("FullScreenAd"); }, 8)) << "watched to its end, it closes";
  }
  driver->Step(2);
  EXPECT_NEAR(timer.CurrentTimerValue(), before + 20, 1.5f);
  SceneObject* feed = SceneObject::Find("InGameLogPanel");
  auto feedShows = [feed](const std::string& line) {
    std::vector<Text*> lines;
    if (feed) feed->GetAllInChildren<Text>(lines, false);
    return std::any_of(lines.begin(), lines.end(), [&](Text* t) { return t->text == line; });
  };
  EXPECT_TRUE(driver->WaitUntil([&] { return feedShows("+20 seconds"); }, 3));

  // The next offer is declined: the run fails at zero, with its music gone, and its light comes back.
  ASSERT_TRUE(waitForTheOffer());
  Tap("No");
  auto active = [&] {
    return std::find(events->ActiveQwests.begin(), events->ActiveQwests.end(), parcel) != events->ActiveQwests.end();
  };
  ASSERT_TRUE(driver->WaitUntil([&] { return !active(); }, 8));
  EXPECT_TRUE(driver->WaitUntil([&] { return feedShows("'Park parcel' failed!"); }, 3));
  EXPECT_FALSE(music->TimeQuestClipPlaying());
  EXPECT_EQ(shown(), "<hidden>");
  // He stood by its light all along; it comes back once he walks clear, and he starts it again. A rate card held
  // back while the run went on may come now that no job runs: he answers it first.
  driver->Step(2);
  play::TapAwayWhatHoldsTheGame(*driver);
  driver->SetKey(Key::S, true);
  driver->Wait(1.5f);
  driver->SetKey(Key::S, false);
  driver->Step(2);
  StartMission(*parcel);
  EXPECT_TRUE(active()) << "it can be started again";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, OfTwoJobsThePanelMarksTheOneTheArrowPointsAtAndAJobGivenUpFailsWithItsSound) {
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  Qwest* coast = events->FindQwest(missions::kCoastCruise);
  ASSERT_TRUE(first && coast);
  StartMission(*first);
  StartMission(*coast);
  if (HasFatalFailure()) return;
  ASSERT_EQ(events->ActiveQwests.size(), 2u);
  EXPECT_EQ(events->MarkedQwest, coast) << "the job taken last is the one followed";
  // Both begin with taking a car: in the first job's pickup each has a place to drive to, for the arrow.
  SceneObject* pickup = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) pickup = spot->Vehicle();
  ASSERT_NE(pickup, nullptr);
  Transform& car = pickup->transform;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(car.Position() - car.Right() * 5.0f, kQuatIdentity);
  driver->Step(3);
  ASSERT_TRUE(WalkTo(*driver, Hero()->Owner(), [&] { return car.Position() - car.Right() * 2.2f; },
                     [&] { return play::Shows("GetInVehicle") && OfferedVehicle() == pickup; }, 10));
  Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([] { return PlayerInteractionsManager::Instance()->sitInVehicle; }, 10));
  driver->Step(3);
  ASSERT_TRUE(first->GetQwestTarget() && coast->GetQwestTarget());
  auto arrows = SceneObject::FindAllOfType<DirectionArrow>(true);
  ASSERT_EQ(arrows.size(), 1u);
  SceneObject* arrow = &arrows.front()->Owner();
  auto pointsAt = [arrow](Qwest* q) {
    SceneObject* target = q->GetQwestTarget();
    if (!target || !arrow->ActiveInHierarchy()) return false;
    Vec3 to = target->transform.Position() - arrow->transform.Position();
    return Dot(Normalize(to), arrow->transform.Forward()) > 0.98f;
  };
  driver->Wait(0.5f);
  EXPECT_TRUE(pointsAt(coast));

  // In the panel he marks the other job: the arrow turns to it.
  Tap("MissionsButton");
  Tap("First wheels: Drive to the hospital");
  EXPECT_EQ(events->MarkedQwest, first);
  // The arrow is switched off and on again from the panel.
  Tap("QwestArrowToggle");
  Tap("Back");
  driver->Wait(0.5f);
  EXPECT_FALSE(arrow->ActiveInHierarchy());
  Tap("MissionsButton");
  Tap("QwestArrowToggle");
  Tap("Back");
  driver->Wait(0.5f);
  EXPECT_TRUE(pointsAt(first));

  // He gives the marked one up: it fails with the failure sound, and the arrow goes over to the other.
  Tap("MissionsButton");
  PointSoundManager* sounds = PointSoundManager::Instance();
  ASSERT_NE(sounds, nullptr);
  size_t heard = sounds->PlayedSounds().size();
  Tap("Give up");
  driver->Step(2);
  ASSERT_EQ(events->ActiveQwests.size(), 1u);
  Qwest* left = events->ActiveQwests.front();
  EXPECT_EQ(events->MarkedQwest, left);
  ASSERT_GT(sounds->PlayedSounds().size(), heard);
  EXPECT_EQ(sounds->PlayedSounds().back().clip, "QwestFailed");
  Tap("Back");
  driver->Wait(0.5f);
  EXPECT_TRUE(pointsAt(left));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

/// How far a route keeps from a job's start light to pass it by: its trigger's reach and a walker's width (m).
constexpr float kStartLightClearance = 2.3f;

/// Each job the island offers on foot, with the jobs that must be done before it is offered.
struct AuthoredJob {
  std::string_view name;
  const char* title;
  std::vector<std::string_view> before;
};

const std::vector<AuthoredJob>& AuthoredJobs() {
  using namespace missions;
  static const std::vector<AuthoredJob> jobs = {
      {kFirstWheels, "First wheels", {}},
      {kCoastCruise, "Coast cruise", {}},
      {kYardBrawl, "Yard brawl", {}},
      {kParkParcel, "Park parcel", {kFirstWheels}},
      {kGangPhones, "Gang phones", {kFirstWheels}},
      {kBatRun, "A bat for the yard", {kCoastCruise}},
      {kYardSweep, "Yard sweep", {kFirstWheels, kGangPhones}},
      {kHotStreak, "Hot streak", {kFirstWheels, kGangPhones, kYardSweep}},
      {kGearUp, "Gear up", {kFirstWheels, kParkParcel}},
      {kParkLaps, "Park laps", {kFirstWheels, kParkParcel, kGearUp}},
  };
  return jobs;
}

// Every job on foot, one by one: offered once what comes before it is done, started by walking into its light,
// given up from the panel (it fails, with its line in the feed and the failure sound, and pays nothing), and
// started again from the light that comes back once the hero walks clear.
TEST_F(PlayMissionsMeta, EveryJobIsOfferedAfterItsForerunnersGivenUpAsAFailureAndStartedAgain) {
  for (const AuthoredJob& job : AuthoredJobs()) {
    SCOPED_TRACE(job.title);
    BootWithDone(job.before);
    GameEventManager* events = GameEventManager::TryInstance();
    ASSERT_NE(events, nullptr);
    Qwest* qwest = events->FindQwest(job.name);
    ASSERT_NE(qwest, nullptr);
    EXPECT_EQ(qwest->QwestTitle, job.title);
    ASSERT_TRUE(Offered(qwest));
    StartMission(*qwest);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Active(qwest)) << "walking into its light starts it";
    play::TapAwayWhatHoldsTheGame(*driver);
    int money = PlayerInfoManager::Money();

    PointSoundManager* sounds = PointSoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    size_t heard = sounds->PlayedSounds().size();
    Tap("MissionsButton");
    Tap("Give up");
    Tap("Back");
    driver->Step(2);
    EXPECT_FALSE(Active(qwest));
    EXPECT_TRUE(driver->WaitUntil([&] { return FeedShows(fmt::format("'{}' failed!", job.title)); }, 3));
    ASSERT_GT(sounds->PlayedSounds().size(), heard);
    // Among what was heard since: by the yard the gang's rounds strike him meanwhile, and are heard too.
    const auto& played = sounds->PlayedSounds();
    EXPECT_TRUE(std::any_of(played.begin() + static_cast<std::ptrdiff_t>(heard), played.end(),
                            [](const PointSoundManager::Played& p) { return p.clip == "QwestFailed"; }));
    EXPECT_FALSE(QwestProfile::QwestStatus().contains(std::string(job.name)));
    EXPECT_EQ(PlayerInfoManager::Money(), money) << "a failure pays nothing";

    // He steps back out of its reach; the light is there again and starts it once more.
    driver->SetKey(Key::S, true);
    driver->Wait(1.5f);
    driver->SetKey(Key::S, false);
    ASSERT_TRUE(driver->WaitUntil([&] { return LightOf(qwest) != nullptr; }, 3)) << "offered again";
    StartMission(*qwest);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Active(qwest)) << "started again";
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
}

// The parcel run finished inside its three minutes: a run along the avenue's sidewalk to the downtown metro, then
// west along it and into the park. It pays, its countdown and music stop, and the job that follows is offered.
TEST_F(PlayMissionsMeta, TheParcelRunFinishedInTimePaysStopsItsCountdownAndOffersGearUp) {
  BootWithDone({missions::kFirstWheels});
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* parcel = events->FindQwest(missions::kParkParcel);
  Qwest* gear = events->FindQwest(missions::kGearUp);
  ASSERT_TRUE(parcel && gear);
  EXPECT_FALSE(Offered(gear));
  StartMission(*parcel);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Active(parcel));
  int money = PlayerInfoManager::Money();
  auto task = [parcel] { return parcel->GetCurrentTask() ? parcel->GetCurrentTask()->TaskText : std::string(); };
  EXPECT_EQ(task(), "Pick up the parcel at the metro");
  // On foot the job's arrow floats just over his head, in the view behind him and under the countdown.
  SceneObject* arrow = SceneObject::Find("DirectionArrow");
  ASSERT_TRUE(arrow && arrow->ActiveInHierarchy()) << "the arrow shows the way to the metro";
  const Vec3 seen = Camera::Main()->WorldToViewportPoint(arrow->transform.Position());
  EXPECT_TRUE(seen.z > 0 && seen.x > 0.1f && seen.x < 0.9f && seen.y > 0.3f && seen.y < kBelowTheTopBar)
      << "the arrow is seen at (" << seen.x << ", " << seen.y << ") of the view, " << seen.z << " m ahead";
  auto where = [parcel] {
    Vec3 h = Hero()->Owner().transform.Position();
    SceneObject* t = parcel->GetQwestTarget();
    Vec3 p = t ? t->transform.Position() : Vec3(0);
    return fmt::format("hero at ({:.1f}, {:.1f}, {:.1f}), target at ({:.1f}, {:.1f}, {:.1f}), {:.0f} s left", h.x, h.y,
                       h.z, p.x, p.y, p.z, QwestTimerManager::Instance().CurrentTimerValue());
  };
  // Along the middle of the sidewalk, clear of the hydrants and lamps at its kerb and of the alleys between the
  // buildings.
  const Vec3 start = Hero()->Owner().transform.Position();
  const Vec3 metro = parcel->GetQwestTarget() ? parcel->GetQwestTarget()->transform.Position() : Vec3(0);
  const float walkway = metro.z + 1.5f;
  bool atMetro = RunVia(*parcel, {{start.x, walkway}, {metro.x + 4, walkway}},
                        [&] { return task() == "Bring the parcel to the park"; }, 60);
  Shot("parcel_metro_run");
  ASSERT_TRUE(atMetro) << where();
  // The parcel in hand brings the time for the two blocks on, over the clock's first time.
  QwestTimerManager& timer = QwestTimerManager::Instance();
  EXPECT_GT(timer.CurrentTimerValue(), timer.MaxTimerValue()) << where();
  // The partner's word at the metro may come up before the notice and hides the feed until it is tapped away, as
  // a player does; the notice then comes up.
  play::TapAwayWhatHoldsTheGame(*driver);
  EXPECT_TRUE(driver->WaitUntil([] { return OnScreen("+100 seconds"); }, 2));
  Shot("parcel_at_metro");
  // Back out onto the middle of the sidewalk (the parcel waits by the metro's stairwell, which stands to the west of
  // it), then west along the sidewalk of the park's row, across the avenue, and in over the lawn from the south, clear
  // of the bench south-east of the drop and whoever stands at it.
  SceneObject* target = parcel->GetQwestTarget();
  ASSERT_NE(target, nullptr);
  const Vec3 park = target->transform.Position();
  ASSERT_TRUE(RunVia(*parcel,
                     {{metro.x + 4, walkway}, {park.x + 60, walkway}, {park.x + 36, walkway + 4}, {park.x, park.z - 10}},
                     [&] { return !Active(parcel); }, 90))
      << where();
  driver->Step(3);
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kParkParcel)));
  // Its pay, and whatever he ran over on the way (the park's lawn has a collectible on it).
  EXPECT_TRUE(OnScreen("+300 $!"));
  EXPECT_TRUE(OnScreen("+500 EXP!"));
  EXPECT_GE(PlayerInfoManager::Money(), money + 300);
  EXPECT_TRUE(OnScreen("Mission complete"));
  Shot("parcel_delivered");
  auto* music = SceneObject::FindOfType<BackgroundMusic>();
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->TimeQuestClipPlaying());
  SceneObject* plate = QwestTimerManager::Instance().TimerText.Get();
  EXPECT_TRUE(!plate || !plate->ActiveInHierarchy()) << "the countdown is gone";
  play::TapAwayWhatHoldsTheGame(*driver);
  EXPECT_TRUE(Offered(gear)) << "its follow-up is offered at once";
  EXPECT_NE(LightOf(gear), nullptr);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The coast cruise by input: one of the cars it marks taken, driven by the keys down the east avenue and along the
// south coast road to the beach, and left there. It pays, the car is taken away, and the
// shop job that follows is offered.
TEST_F(PlayMissionsMeta, TheCoastCruiseTakesAMarkedCarToTheBeachPaysAndOffersTheBatRun) {
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* coast = events->FindQwest(missions::kCoastCruise);
  Qwest* bat = events->FindQwest(missions::kBatRun);
  ASSERT_TRUE(coast && bat);
  EXPECT_FALSE(Offered(bat));
  StartMission(*coast);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Active(coast));
  auto task = [coast] { return coast->GetCurrentTask() ? coast->GetCurrentTask()->TaskText : std::string(); };
  EXPECT_EQ(task(), "Take a car");
  int money = PlayerInfoManager::Money();

  // Of the cars marked, the pickup waiting up the spawn's street lies straight along the sidewalk.
  UIMarkManager* marks = UIMarkManager::Instance();
  ASSERT_NE(marks, nullptr);
  SceneObject& hero = Hero()->Owner();
  QwestVehicleSpot* spot = nullptr;
  for (QwestVehicleSpot* s : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (s->QwestName == missions::kFirstWheels) spot = s;
  ASSERT_NE(spot, nullptr);
  SceneObject* car = spot->Vehicle();
  ASSERT_NE(car, nullptr);
  // The marks go to the cars nearest him (those parked on the street come first); the pickup is taken as any car.
  ASSERT_TRUE(driver->WaitUntil([&] {
    for (auto& mark : marks->DynamicMarks())
      if (SceneObject* marked = mark->target.Get(); marked && marked->Get<DrivableVehicle>()) return true;
    return false;
  }, 5)) << "the cars about him are marked";
  // Far from the hero, the waiting pickup goes back to the pools with the rest of the distant traffic, and its spot
  // parks one from the pools again before he comes near: he makes for whatever stands there, and meanwhile for the
  // spot itself.
  const Transform& parked = spot->GetTransform();
  auto door = [&] {
    SceneObject* waiting = spot->Vehicle();
    const Transform& t = waiting ? waiting->transform : parked;
    return t.Position() - t.Right() * 2.2f;
  };
  // Along the sidewalk past the avenue, then over the street to its door from well short of Marco's light, which
  // stands on this sidewalk abreast of it. A start light that stands on the sidewalk's line on the way is passed on
  // its house side: walking into it would ask about its own job.
  const float walkway = hero.transform.Position().z;
  const Vec3 pickupAt = parked.Position();
  std::vector<Vec2> way;
  for (QwestStart* start : SceneObject::FindAllOfType<QwestStart>()) {
    Vec3 s = start->Owner().transform.Position();
    if (start->Owner().transform.Position().x > hero.transform.Position().x && s.x < pickupAt.x - 12 &&
        std::fabs(s.z - walkway) < kStartLightClearance) {
      way.push_back({s.x - 8, s.z + kStartLightClearance});
      way.push_back({s.x + 8, s.z + kStartLightClearance});
    }
  }
  way.push_back({pickupAt.x - 12, walkway});
  ASSERT_TRUE(RunVia(door, way, [&] { return play::Shows("GetInVehicle") && spot->Vehicle() &&
                                             OfferedVehicle() == spot->Vehicle(); }, 40))
      << "walked to the pickup at " << door().x << ", " << door().z << ", stopped at "
      << hero.transform.Position().x << ", " << hero.transform.Position().z;
  car = spot->Vehicle();
  Ref<SceneObject> taken(*car);
  Transform& body = car->transform;
  Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([] { return PlayerInteractionsManager::Instance()->sitInVehicle; }, 10));
  ASSERT_TRUE(driver->WaitUntil([&] { return task() == "Drive to the beach"; }, 3));
  // The road to itself: a van that pulls up at the kerb ahead of him on the coast road holds him up for good, and the
  // drive, not the traffic, is what is played here.
  TrafficManager::Instance().AllowSpawnTraffic(false);
  SceneObject* goal = coast->GetQwestTarget();
  ASSERT_NE(goal, nullptr);
  const Vec3 beach = goal->transform.Position();

  // On up the street, right down the next avenue to the south coast road, and west along it to the beach.
  const Vec3 at = body.Position();
  const float avenue = play::NextCrossingEast({at.x, at.z}).x, coastRoad = beach.z, lane = play::kFirstLane;
  std::vector<Vec3> route = {{avenue - 10, 0, at.z},          {avenue - lane, 0, at.z - 10},
                             {avenue - lane, 0, coastRoad + 12}, {avenue - 12, 0, coastRoad + lane},
                             {beach.x + 12, 0, coastRoad + lane}, {beach.x, 0, beach.z}};
  bool reached = play::DriveAlong(*driver, *car, route, 90);
  Shot("coast_cruise_beach");
  ASSERT_TRUE(reached) << "stopped at " << body.Position().x << ", " << body.Position().z;
  ASSERT_TRUE(driver->WaitUntil([&] { return task() == "Leave the car by the beach"; }, 3));
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
  Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([] { return !PlayerInteractionsManager::Instance()->inVehicle; }, 5));
  ASSERT_TRUE(driver->WaitUntil([&] { return !Active(coast); }, 3));
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    Tap("DialogPanel");
    driver->Step();
  }
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kCoastCruise)));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 400);
  EXPECT_TRUE(OnScreen("Mission complete"));
  Shot("coast_cruise_paid");
  play::TapAwayWhatHoldsTheGame(*driver);
  driver->Step(3);
  // The car goes once he is out of it; how long his climb out takes depends on the clip his seat was playing, and
  // the job's card holds the game meanwhile.
  EXPECT_TRUE(driver->WaitUntil([&] { return Hero()->Owner().transform.Parent() == nullptr; }, 4)) << "he is out";
  driver->Step(3);
  // The pickup's spot may park the same pooled car again for the job it still waits for: gone from the beach is
  // what counts.
  EXPECT_TRUE(!taken || !taken->ActiveInHierarchy() || Distance(taken->transform.Position(), beach) > 50)
      << "the car left at the beach is taken away";
  EXPECT_TRUE(Offered(bat)) << "the shop job is offered at once";
  EXPECT_NE(LightOf(bat), nullptr);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

}  // namespace
}  // namespace bay
