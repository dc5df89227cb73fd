// The meta side of the game met by input: the daily bonus screen of a fresh profile, the rate card and the hints,
// the metro's way down and up, where the hero walks by himself under a fixed camera and a fade, and the
// achievements.

#include <gtest/gtest.h>

#include "camera_input/modes/look_at_camera_mode.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "economy/pickups/pick_up_manager.h"
#include "missions/engine/qwest_giver.h"
#include "missions/engine/qwest.h"
#include "missions/tasks/reach_point_task.h"
#include "missions/achievements/achievement.h"
#include "missions/achievements/achievement_kinds.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/toggle.h"
#include "play/drive_support.h"
#include "play/missions_meta_fixture.h"
#include "population/factions/factions_manager.h"

namespace bay {
namespace {

using play::OnScreen;

// A new player's first gun: the first day's money and one man knocked down in the street, however little he drops,
// pay for the pistol and a box of its rounds.
TEST_F(PlayMissionsMeta, DayOnesMoneyAndTheLeastStreetDropBuyThePistolAndItsRounds) {
  Boot(true);
  DailyBonusesManager* bonus = DailyBonusesManager::Instance();
  ASSERT_NE(bonus, nullptr);
  ASSERT_FALSE(bonus->Bonuses.empty());
  GameItem* pistol = ItemsManager::GetItem(content::item_ids::kPistol);
  GameItem* rounds = ItemsManager::GetItem(content::item_ids::kRounds9mm);
  ASSERT_TRUE(pistol && rounds);
  EXPECT_GE(bonus->Bonuses.front().Money + PickUpManager::MinMoney,
            ShopManager::ChargedPrice(*pistol) + ShopManager::ChargedPrice(*rounds));
}

TEST_F(PlayMissionsMeta, AFreshProfileClaimsDayOneOnceAndTheScreenStaysAwayThatDay) {
  Boot(true);
  ASSERT_TRUE(OnScreen("Daily bonus")) << "a new day opens the screen by itself";
  EXPECT_EQ(Time::Scale(), 0) << "the world waits behind it";
  EXPECT_FALSE(Input::Current()->CursorCaptured()) << "the mouse that looks round is free for the claim";
  DailyBonusesManager* bonus = DailyBonusesManager::Instance();
  ASSERT_NE(bonus, nullptr);
  ASSERT_NE(bonus->CurrentSelected(), nullptr);
  EXPECT_EQ(bonus->CurrentSelected()->BonusID, 0);
  EXPECT_TRUE(OnScreen("Day 7"));
  EXPECT_TRUE(OnScreen("Money: 280"));
  BonusInfoPanelManager* lines = BonusInfoPanelManager::Instance();
  ASSERT_NE(lines, nullptr) << "the older reward-line panel sits on the card";
  EXPECT_EQ(lines->ContentContainer.Get(), bonus->ContentContainer.Get());
  Shot("daily_bonus");

  // Looking at another day shows its reward; the claim still pays today's.
  Tap("Day 2");
  driver->Step(2);
  EXPECT_TRUE(OnScreen("Gems: 5"));
  EXPECT_FALSE(OnScreen("Money: 280"));
  int money = PlayerInfoManager::Money(), gems = PlayerInfoManager::Gems();
  Tap("Claim");
  driver->Step(2);
  EXPECT_FALSE(OnScreen("Daily bonus"));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 280);
  EXPECT_EQ(PlayerInfoManager::Gems(), gems);
  EXPECT_EQ(Time::Scale(), 1) << "the game runs on after the claim";
  EXPECT_TRUE(Input::Current()->CursorCaptured()) << "and the mouse looks round again";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();

  Boot(true);
  driver->Step(10);
  EXPECT_FALSE(OnScreen("Daily bonus")) << "one claim a day";
  EXPECT_EQ(PlayerInfoManager::Money(), money + 280);
  EXPECT_GT(Time::Scale(), 0);
}

// For a player paid for a job before, the rate popup falls due at a minute of play, about when he reaches Marco's
// light. Due while his
// lines hold the game, it never comes over them, nor over the walk to his car once they are tapped through: it waits
// while his job runs and while a screen stands over play, and comes at the first rest after the job.
TEST_F(PlayMissionsMeta, ARatePopupDueDuringTheGiversLinesWaitsUntilHisJobIsOver) {
  BootPaidBefore();
  auto* popup = SceneObject::FindOfType<RateUsPopup>();
  ASSERT_TRUE(popup && popup->rateUsBG);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  ASSERT_NE(first, nullptr);
  QwestStart* start = nullptr;
  for (QwestStart* s : SceneObject::FindAllOfType<QwestStart>())
    if (s->Qwest == first && s->Owner().ActiveInHierarchy()) start = s;
  ASSERT_NE(start, nullptr);
  const Vec3 light = start->GetTransform().Position();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(light + Vec3(-5, 0, 0), kQuatIdentity);
  driver->Step(3);
  ASSERT_TRUE(WalkTo(*driver, Hero()->Owner(), [light] { return light; },
                     [] { return DialogManager::Instance().Playing(); }, 12));
  // A hair short of due as his lines begin.
  popup->timerCount = RateUsPopup::kFirstShowSeconds - 0.01f;
  driver->Wait(3);
  EXPECT_TRUE(DialogManager::Instance().Playing());
  EXPECT_FALSE(popup->rateUsBG->ActiveSelf()) << "not over the lines";
  for (int taps = 0; taps < 20 && DialogManager::Instance().Playing(); ++taps) {
    Tap("DialogPanel");
    driver->Step();
  }
  ASSERT_FALSE(DialogManager::Instance().Playing());
  ASSERT_TRUE(Active(first));
  EXPECT_FALSE(driver->WaitUntil([&] { return popup->rateUsBG->ActiveSelf(); }, 6)) << "not while his job runs";
  Tap("MissionsButton");
  Tap("Give up");
  ASSERT_TRUE(events->ActiveQwests.empty());
  driver->Step(30);
  EXPECT_FALSE(popup->rateUsBG->ActiveSelf()) << "not over the missions panel";
  Tap("Back");
  EXPECT_TRUE(driver->WaitUntil([&] { return popup->rateUsBG->ActiveSelf(); }, 2)) << "after the job, at once";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A new player is asked for stars only once a job has paid him: a minute in he has done nothing to rate, and a job
// taken and given up pays nothing.
TEST_F(PlayMissionsMeta, ANewPlayersFirstRateCardWaitsForAPaidJob) {
  Boot(false);
  auto* popup = SceneObject::FindOfType<RateUsPopup>();
  ASSERT_TRUE(popup && popup->rateUsBG);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  ASSERT_NE(first, nullptr);
  popup->timerCount = RateUsPopup::kFirstShowSeconds + 1;
  EXPECT_FALSE(driver->WaitUntil([&] { return popup->rateUsBG->ActiveSelf(); }, 10)) << "standing idle, past due";
  const Vec3 light = missions::FirstWheelsStart();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(light + Vec3(-8, 0, 0), kQuatIdentity);
  driver->Step(3);
  ASSERT_TRUE(WalkTo(*driver, Hero()->Owner(), [light] { return light; },
                     [] { return DialogManager::Instance().Playing(); }, 12));
  for (int taps = 0; taps < 20 && DialogManager::Instance().Playing(); ++taps) {
    Tap("DialogPanel");
    driver->Step();
  }
  ASSERT_TRUE(Active(first));
  Tap("MissionsButton");
  Tap("Give up");
  Tap("Back");
  ASSERT_TRUE(events->ActiveQwests.empty());
  EXPECT_FALSE(driver->WaitUntil([&] { return popup->rateUsBG->ActiveSelf(); }, 10)) << "after a job given up";
  EXPECT_FALSE(RateUsPopup::IsFirstTimeRateUsDisplayed());
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The one whose lines the first job speaks stands by its light, facing the hero as he comes up, steps off once they
// are spoken, moves on to the light of his next job once it is done, and is gone once none of his is left.
TEST_F(PlayMissionsMeta, MarcoStandsByTheLightOfHisNextJobUntilAllAreDone) {
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  ASSERT_NE(first, nullptr);
  SceneObject* marco = SceneObject::Find("MarcoFigure");
  ASSERT_NE(marco, nullptr);
  driver->Step(3);
  ASSERT_TRUE(marco->ActiveInHierarchy()) << "he waits while the job may be played";
  const Vec3 light = missions::FirstWheelsStart();
  Vec3 apart = marco->transform.Position() - light;
  apart.y = 0;
  EXPECT_GT(Length(apart), missions::kStartRadius) << "outside the ring, clear of the step into it";
  EXPECT_LT(Length(apart), missions::kStartRadius + 2) << "but by it";
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(light + Vec3(-8, 0, 0), kQuatIdentity);
  driver->Wait(3);
  const Vec3 toHero = Hero()->Owner().transform.Position() - marco->transform.Position();
  EXPECT_GT(Dot(marco->transform.Forward(), Normalize(Vec3(toHero.x, 0, toHero.z))), 0.9f) << "he faces the hero";
  ASSERT_TRUE(WalkTo(*driver, Hero()->Owner(), [light] { return light; },
                     [] { return DialogManager::Instance().Playing(); }, 12));
  driver->Wait(1.5f);
  Shot("giver_lines");
  EXPECT_TRUE(marco->ActiveSelf()) << "he stays while his lines are spoken";
  for (int taps = 0; taps < 20 && DialogManager::Instance().Playing(); ++taps) {
    Tap("DialogPanel");
    driver->Step();
  }
  EXPECT_TRUE(driver->WaitUntil([marco] { return !marco->ActiveSelf(); }, 2)) << "his lines done, he steps off";
  // Done, he waits by the hospital as his last line says, by the light of his next job; with all his jobs done he
  // is gone.
  events->QwestResolved(first);
  Qwest* parcel = events->FindQwest(missions::kParkParcel);
  ASSERT_NE(parcel, nullptr);
  EXPECT_TRUE(driver->WaitUntil(
      [&] { return Length(marco->transform.Position() - parcel->StartPosition) < missions::kStartRadius + 2; }, 2));
  // He is solid: walked straight at from the side away from his light, the hero stops at his shoulder.
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(marco->transform.Position() + Vec3(4, 0.3f, 0),
                                                                  kQuatIdentity);
  driver->Step(3);
  float closest = 1e9f;
  WalkTo(*driver, Hero()->Owner(), [marco] { return marco->transform.Position(); },
         [&] {
           Vec3 d = Hero()->Owner().transform.Position() - marco->transform.Position();
           closest = std::min(closest, Length(Vec3(d.x, 0, d.z)));
           return false;
         },
         4);
  EXPECT_GT(closest, 0.5f) << "never inside him";
  EXPECT_TRUE(marco->ActiveSelf());
  for (std::string_view next :
       {missions::kParkParcel, missions::kGangPhones, missions::kYardSweep, missions::kHotStreak}) {
    Qwest* q = events->FindQwest(next);
    events->StartQwest(q);
    events->QwestResolved(q);
  }
  EXPECT_TRUE(driver->WaitUntil([marco] { return !marco->ActiveSelf(); }, 2)) << "with his jobs done he goes";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The first job done, the lights of the two jobs offered by the hospital stand before its front: a man running the
// length of its sidewalk passes both without starting either, and one who steps into a ring starts its job. They
// stood in the middle of the sidewalk, as wide as it, and started under any runner going by.
TEST_F(PlayMissionsMeta, RunningAlongTheHospitalsSidewalkPassesItsJobsLightsAndSteppingInStartsOne) {
  BootWithDone({missions::kFirstWheels});
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* parcel = events->FindQwest(missions::kParkParcel);
  Qwest* phones = events->FindQwest(missions::kGangPhones);
  ASSERT_TRUE(parcel && phones);
  ASSERT_TRUE(driver->WaitUntil([&] { return LightOf(parcel) && LightOf(phones); }, 3)) << "both are offered";
  // The sidewalk's walking line, from past one light to past the other.
  const float sidewalk = SharedCityPlan().FindLandmark("Hospital")->position.y;
  const Vec3 from(phones->StartPosition.x - 8, parcel->StartPosition.y, sidewalk);
  const Vec3 to(parcel->StartPosition.x + 8, parcel->StartPosition.y, sidewalk);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(from, LookRotation(Vec3(1, 0, 0), kVec3Up));
  driver->Step(3);
  SceneObject& hero = Hero()->Owner();
  auto held = [&] { return Active(parcel) || Active(phones) || DialogManager::Instance().Playing(); };
  const bool along =
      WalkTo(*driver, hero, [&] { return to; }, [&] { return held() || hero.transform.Position().x > to.x - 1; }, 20);
  EXPECT_TRUE(along && !held()) << "ran past at " << hero.transform.Position().x << ", " << hero.transform.Position().z
                                << "; parcel " << Active(parcel) << ", phones " << Active(phones);
  if (HasFailure()) return;
  const Vec3 light = parcel->StartPosition;
  EXPECT_TRUE(WalkTo(*driver, hero, [&] { return light; }, [&] { return held(); }, 10) && Active(parcel))
      << "stepping into the ring starts the parcel run";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Each giver's place by each of his lights stands on open ground: no wall or post in him, no kerb under half of him.
// Cars are left out: one driving by would stand in him for a moment.
TEST_F(PlayMissionsMeta, EveryGiversPlaceIsOpenGround) {
  Boot(false);
  const auto givers = SceneObject::FindAllOfType<QwestGiver>(true);
  ASSERT_GE(givers.size(), 2u);
  const int32_t walls =
      static_cast<int32_t>(layers::Mask({layers::kDefault, layers::kSimpleStaticObject, layers::kDetail}));
  const int32_t ground =
      static_cast<int32_t>(layers::Mask({layers::kDefault, layers::kTerrain, layers::kSimpleStaticObject}));
  for (QwestGiver* giver : givers) {
    ASSERT_FALSE(giver->Stands.empty());
    for (const QwestGiver::Stand& stand : giver->Stands) {
      SCOPED_TRACE(stand.QwestName);
      // Near enough for the sector's buildings and props to be in, and looking his way.
      PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(stand.Position + Vec3(-12, 0.3f, 0),
                                                                      QuatFromEuler(Vec3(0, 90, 0)));
      driver->Wait(1.5f);
      Shot(("giver_" + stand.QwestName).c_str());
      const Vec3 feet = stand.Position;
      EXPECT_FALSE(Physics::CheckCapsule(feet + Vec3(0, 0.45f, 0), feet + Vec3(0, 1.5f, 0), 0.3f, walls,
                                         TriggerQuery::Ignore))
          << "something stands in him";
      for (Vec3 side : {Vec3(0.25f, 0, 0), Vec3(-0.25f, 0, 0), Vec3(0, 0, 0.25f), Vec3(0, 0, -0.25f)}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(feet + side + Vec3(0, 1, 0), Vec3(0, -1, 0), &hit, 3, ground,
                                     TriggerQuery::Ignore));
        EXPECT_NEAR(hit.distance, 1, 0.06f) << "the ground meets his feet";
      }
    }
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Every job's light and every point to reach on foot has room for the hero at its middle, so that he can walk right
// in. The parcel run's first point stood in the middle of a metro entrance's solid stairwell, where only a runner who
// brushed the block at the right spot met it.
TEST_F(PlayMissionsMeta, EveryJobsLightAndPointOnFootHasRoomForTheHeroAtItsMiddle) {
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  std::vector<std::pair<std::string, Vec3>> places;
  for (Qwest* q : events->AllQwests()) {
    places.emplace_back(q->Name, q->StartPosition);
    for (const auto& task : q->TasksList)
      if (auto* reach = dynamic_cast<ReachPointTask*>(task.get()))
        places.emplace_back(q->Name + ": " + task->TaskText, reach->PointPosition);
  }
  ASSERT_GE(places.size(), 10u);
  const int32_t walls =
      static_cast<int32_t>(layers::Mask({layers::kDefault, layers::kSimpleStaticObject, layers::kDetail}));
  for (const auto& [what, at] : places) {
    SCOPED_TRACE(what);
    // Near enough for the sector's buildings and props to be in.
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at + Vec3(-12, 0.3f, 0), kQuatIdentity);
    driver->Wait(1.5f);
    EXPECT_FALSE(
        Physics::CheckCapsule(at + Vec3(0, 0.45f, 0), at + Vec3(0, 1.5f, 0), 0.3f, walls, TriggerQuery::Ignore))
        << "something solid stands at (" << at.x << ", " << at.z << ")";
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Every job's light stands clear of the carriageways, its whole ring: one in the road stood where cars drove through
// it and where its giver could not wait. The coast cruise's follow-up stood on the beach road's centre line.
TEST_F(PlayMissionsMeta, EveryJobsLightStandsOffTheRoads) {
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  ASSERT_GE(events->AllQwests().size(), 10u);
  for (Qwest* q : events->AllQwests()) {
    const Vec3 at = q->StartPosition;
    EXPECT_GE(SharedCityPlan().BeyondTheRoads(Vec2(at.x, at.z)), missions::kStartRadius)
        << q->Name << " at (" << at.x << ", " << at.z << ")";
  }
}

// Due while the hero walks, the popup would take the key held down: it waits until the walk stops.
TEST_F(PlayMissionsMeta, ARatePopupDueDuringAWalkComesWhenTheKeysRest) {
  BootPaidBefore();
  auto* popup = SceneObject::FindOfType<RateUsPopup>();
  ASSERT_TRUE(popup && popup->rateUsBG);
  driver->Step(3);
  driver->SetKey(Key::W, true);
  driver->Step(5);
  popup->timerCount = RateUsPopup::kFirstShowSeconds - 0.01f;
  driver->Wait(2);
  EXPECT_FALSE(popup->rateUsBG->ActiveSelf()) << "not in the middle of a walk";
  driver->SetKey(Key::W, false);
  EXPECT_TRUE(driver->WaitUntil([&] { return popup->rateUsBG->ActiveSelf(); }, 2)) << "once the key is let go";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The card falls due about when a player comes up to Marco's light and stops to find its ring: it waits while he
// stands by a job's light, and comes once he is away from it.
TEST_F(PlayMissionsMeta, ARatePopupDueByAJobsLightWaitsUntilTheHeroIsAwayFromIt) {
  BootPaidBefore();
  auto* popup = SceneObject::FindOfType<RateUsPopup>();
  ASSERT_TRUE(popup && popup->rateUsBG);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  QwestStart* start = nullptr;
  for (QwestStart* s : SceneObject::FindAllOfType<QwestStart>())
    if (s->Qwest == first && s->Owner().ActiveInHierarchy()) start = s;
  ASSERT_NE(start, nullptr);
  const Vec3 cameIn = Hero()->GetTransform().Position();
  const Vec3 light = start->GetTransform().Position();
  auto* hero = PlayerInteractionsManager::Instance();
  hero->TeleportPlayerToPosition(light + Vec3(-6, 0, 0), kQuatIdentity);
  driver->Step(3);
  popup->timerCount = RateUsPopup::kFirstShowSeconds + 1;
  driver->Wait(3);
  EXPECT_FALSE(popup->rateUsBG->ActiveSelf()) << "not as he comes up to the light";
  EXPECT_FALSE(DialogManager::Instance().Playing()) << "still short of the ring";
  hero->TeleportPlayerToPosition(cameIn, kQuatIdentity);
  EXPECT_TRUE(driver->WaitUntil([&] { return popup->rateUsBG->ActiveSelf(); }, 2)) << "away from it, at once";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Past due when the hero stops where a hint comes up (his walk held it back), the popup would cover the hint and
// take the tap meant for it: it waits until the hint is tapped away, and comes before the next one.
TEST_F(PlayMissionsMeta, ARatePopupPastDueWhenAHintComesUpWaitsForTheHint) {
  BootPaidBefore(true);
  auto* popup = SceneObject::FindOfType<RateUsPopup>();
  ASSERT_TRUE(popup && popup->rateUsBG);
  ASSERT_TRUE(driver->WaitUntil([] { return Training() == "JobsTraining"; }, 8));
  popup->timerCount = RateUsPopup::kFirstShowSeconds + 5;
  driver->Wait(1);
  EXPECT_FALSE(popup->rateUsBG->ActiveSelf()) << "not over the hint";
  EXPECT_EQ(Training(), "JobsTraining");
  Tap("TrainingPanel");
  EXPECT_TRUE(driver->WaitUntil([&] { return popup->rateUsBG->ActiveSelf(); }, 2)) << "once it is gone, at once";
  EXPECT_EQ(Training(), "") << "ahead of the next hint";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The first card falls due about when a new player lands his first blows or shots, and it came up with his sights on
// the man. It waits while he aims, and while the police have note of his crime; it comes once the heat is gone.
TEST_F(PlayMissionsMeta, ARatePopupDueInAFightWaitsWhileHeAimsAndWhileThePoliceWantHim) {
  BootPaidBefore();
  auto* popup = SceneObject::FindOfType<RateUsPopup>();
  ASSERT_TRUE(popup && popup->rateUsBG);
  Input& input = *driver->App().GetInput();
  const IVec2 screen = Camera::ScreenSize();
  const Vec2 centre(screen.x * 0.5f, screen.y * 0.5f);
  driver->Step(3);
  input.InjectMouse(InputEvent::Kind::MouseDown, centre, MouseButton::Right);
  driver->Step(5);
  popup->timerCount = RateUsPopup::kFirstShowSeconds - 0.01f;
  driver->Wait(2);
  EXPECT_FALSE(popup->rateUsBG->ActiveSelf()) << "not while he aims";
  input.InjectMouse(InputEvent::Kind::MouseUp, centre, MouseButton::Right);
  FactionsManager& factions = FactionsManager::Instance();
  factions.ChangePlayerRelations(Faction::Police, -0.9f * PlayerRelations::OneStarWeight);
  factions.CommitedACrime();
  driver->Wait(2);
  EXPECT_FALSE(popup->rateUsBG->ActiveSelf()) << "nor while the police have note of his crime";
  factions.ChangePlayerRelations(Faction::Police, -factions.GetPlayerRelationsValue(Faction::Police));
  EXPECT_TRUE(driver->WaitUntil([&] { return popup->rateUsBG->ActiveSelf(); }, 2)) << "once the heat is gone";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, TheHeroWalksIntoTheMetroUnderAFixedCameraAndOutAtTheOtherEnd) {
  Boot(false);
  ASSERT_TRUE(MetroManager::InstanceExists());
  MetroManager& metro = MetroManager::Instance();
  ASSERT_GE(metro.Metros.size(), 2u);
  Metro& from = *metro.Metros[0].Get();
  Metro& to = *metro.Metros[1].Get();
  Player* hero = Hero();
  ASSERT_NE(hero, nullptr);
  CameraManager* rig = CameraManager::Instance();
  ASSERT_NE(rig, nullptr);
  CameraMode* onFoot = rig->GetCurrentCameraMode();

  // A few steps out from the stairs, within reach of the station's button.
  Vec3 out = from.Owner().transform.TransformPoint(Vec3(0, 0, 5.5f));
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(out, from.Owner().transform.Rotation());
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("MetroButton"); }, 5));
  Vec3 stairs = from.Owner().transform.TransformPoint(Vec3(0, 0, 2.0f));
  float before = Distance(hero->Owner().transform.Position(), stairs);
  EXPECT_TRUE(play::OnScreen("Crosshair"));
  Tap("MetroButton");
  driver->Step(3);

  SceneObject* panel = SceneObject::Find("CutscenePanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->ActiveInHierarchy()) << "the cutscene panel stands in for the HUD";
  EXPECT_FALSE(hero->Enabled()) << "the player's own control is off while he walks";
  EXPECT_FALSE(play::OnScreen("Crosshair")) << "no aiming mark over the walk";
  CameraMode* cutsceneMode = rig->GetCurrentCameraMode();
  ASSERT_NE(cutsceneMode, nullptr);
  EXPECT_NE(cutsceneMode, onFoot);
  EXPECT_NE(dynamic_cast<LookAtCameraMode*>(cutsceneMode), nullptr);
  Vec3 fixed = rig->Camera().transform.Position();
  driver->Wait(1);
  EXPECT_LT(Distance(rig->Camera().transform.Position(), fixed), 0.01f) << "the camera stands still";
  float during = Distance(hero->Owner().transform.Position(), stairs);
  EXPECT_LT(during, before - 0.5f) << "he walks to the stairs by himself";
  Shot("metro_cutscene");

  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("MetroMap"); }, 10)) << "the map opens down below";
  EXPECT_LT(Distance(hero->Owner().transform.Position(), stairs), 0.8f);
  EXPECT_TRUE(hero->Enabled());
  EXPECT_EQ(rig->GetCurrentCameraMode(), onFoot) << "the start-up camera is back";
  EXPECT_FALSE(panel->ActiveInHierarchy());

  std::string mark = "MetroMark" + to.Owner().name.substr(5);
  Tap(mark);
  driver->Step(2);
  Tap(mark);
  driver->Step(3);
  EXPECT_TRUE(panel->ActiveInHierarchy()) << "he comes up out of the dark";
  EXPECT_TRUE(metro.InMetro);
  ASSERT_TRUE(driver->WaitUntil([&] { return !metro.InMetro; }, 10));
  SceneObject* pavement = to.Owner().FindDeep("PavementPoint");
  ASSERT_NE(pavement, nullptr);
  EXPECT_LT(Distance(hero->Owner().transform.Position(), pavement->transform.Position()), 0.8f)
      << "a few steps along the pavement";
  EXPECT_TRUE(hero->Enabled());
  EXPECT_EQ(rig->GetCurrentCameraMode(), onFoot);
  EXPECT_FALSE(panel->ActiveInHierarchy());
  // Control is his again: the keys walk him.
  Vec3 standing = hero->Owner().transform.Position();
  driver->SetKey(Key::W, true);
  driver->Wait(1);
  driver->SetKey(Key::W, false);
  EXPECT_GT(Distance(hero->Owner().transform.Position(), standing), 1.0f);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, TheSettingsSwitchTurnsTheHintsBackOnAndOpeningItChangesNothing) {
  Boot(false);  // a profile with the hints turned off
  ASSERT_TRUE(BaseProfile::SkipTraining());
  Tap("PauseButton");
  driver->Step(2);
  Tap("PauseSettingsButton");
  driver->Step(2);
  SceneObject* row = SceneObject::Find("TrainingsToggle");
  ASSERT_NE(row, nullptr);
  Toggle* toggle = row->Get<Toggle>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->IsOn()) << "the switch shows the stored setting";
  EXPECT_TRUE(BaseProfile::SkipTraining()) << "showing the setting does not change it";
  Shot("settings_trainings");

  Tap("TrainingsToggle");
  driver->Step(2);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_FALSE(BaseProfile::SkipTraining());
  ASSERT_NE(TrainingManager::Instance(), nullptr);
  EXPECT_FALSE(TrainingManager::Instance()->Skipped());
  Tap("SettingsBackButton");
  driver->Step(2);
  Tap("ResumeButton");
  // The hints queued at the start come up now.
  EXPECT_TRUE(driver->WaitUntil([] { return Training() == "JobsTraining"; }, 8));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, TheMetroMapHintIsWatchedFromTheFirstWayDownAndShowsOverTheMap) {
  Boot(false, true);
  // A player who has seen the street hints already.
  for (const char* done : {"MoveTraining", "FightTraining", "ShopTraining", "JobsTraining", "GetInTraining"})
    BaseProfile::StoreLastElementOfArray<std::string>(done, TrainingManager::CompletedTrainingsArrayName);
  Boot(false, true);
  MetroManager& metro = MetroManager::Instance();
  Metro& from = *metro.Metros[0].Get();
  driver->Wait(3);
  EXPECT_EQ(Training(), "") << "nothing is shown before the metro";
  Vec3 out = from.Owner().transform.TransformPoint(Vec3(0, 0, 4.5f));
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(out, from.Owner().transform.Rotation());
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("MetroButton"); }, 5));
  Tap("MetroButton");
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("MetroMap"); }, 10));
  ASSERT_TRUE(driver->WaitUntil([] { return Training() == "MetroMapTraining"; }, 8));
  EXPECT_EQ(Time::Scale(), 0);
  Shot("training_metro_map");
  driver->Step();  // on screen before the finger goes down
  Tap("TrainingPanel");
  driver->Step(3);
  EXPECT_EQ(Training(), "");
  EXPECT_TRUE(play::Shows("MetroMap"));
  EXPECT_EQ(Time::Scale(), 0) << "the map's own pause stays";
  EXPECT_TRUE(TrainingManager::IsCompleted("MetroMapTraining"));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, ADumbbellSetPaysEachItemAndItsAchievementOnceAndStaysTakenAfterARelaunch) {
  using Set = CollectionPickUpsManager::CollectionTypes;
  Boot(false);
  CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance();
  ASSERT_NE(collections, nullptr);
  ASSERT_TRUE(collections->Initialized());
  EXPECT_EQ(collections->TotalAmount(Set::Biceps), 3);
  EXPECT_EQ(collections->TotalAmount(Set::Rope), 3);
  EXPECT_EQ(collections->TotalAmount(Set::Hook), 3);
  SceneObject& hero = Hero()->Owner();
  int money = PlayerInfoManager::Money();
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    // The spots of far parts of the city rest until the hero comes near.
    SceneObject* spot = SceneObject::Find(fmt::format("BicepsSpot{}", i).c_str(), true);
    ASSERT_NE(spot, nullptr);
    ObjectRespawner* respawner = spot->Get<ObjectRespawner>();
    Vec3 at = spot->transform.Position();
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at + Vec3(-4, 0, 0), kQuatIdentity);
    ASSERT_TRUE(driver->WaitUntil([respawner] { return respawner->ControlledObject() != nullptr; }, 6))
        << "the item lies at its spot";
    ASSERT_TRUE(WalkTo(*driver, hero, [at] { return at; }, [respawner] { return respawner->isTaken; }, 10));
    driver->Step(2);
    EXPECT_EQ(collections->TakenAmount(Set::Biceps), i);
    if (i < 3) {
      EXPECT_EQ(PlayerInfoManager::Money(), money + 300 * i);
    }
    if (i == 2) Shot("collection_item");
  }
  // The last of the set: the item's money and the achievement's reward, shown once.
  EXPECT_TRUE(OnScreen("Achievment unlocked"));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 900 + 900);
  SceneObject* popup = SceneObject::Find("AchievementPopup");
  ASSERT_NE(popup, nullptr) << "the popup names what was earned";
  EXPECT_TRUE(OnScreen("Iron will"));
  Shot("collection_achievement");
  Tap("CompleteOkButton");
  driver->Step(3);
  EXPECT_TRUE(popup->ActiveInHierarchy()) << "it waits out the paused game";
  Shot("achievement_popup");
  driver->Wait(4);
  EXPECT_FALSE(popup->ActiveInHierarchy()) << "it closes by itself";
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  auto active = [&events](const char* name) {
    for (const Achievement* a : events->activeAchievements)
      if (a && a->achievementName == name) return true;
    return false;
  };
  EXPECT_FALSE(active("Iron will"));
  EXPECT_TRUE(active("Knot master"));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();

  Boot(false);
  collections = CollectionPickUpsManager::Instance();
  ASSERT_NE(collections, nullptr);
  EXPECT_EQ(collections->TakenAmount(Set::Biceps), 3) << "the taken items stay taken";
  SceneObject* first = SceneObject::Find("BicepsSpot1", true);
  ASSERT_NE(first, nullptr);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(first->transform.Position() + Vec3(-4, 0, 0),
                                                                  kQuatIdentity);
  driver->Wait(4);
  for (int i = 1; i <= 3; ++i) {
    SceneObject* spot = SceneObject::Find(fmt::format("BicepsSpot{}", i).c_str(), true);
    EXPECT_TRUE(spot->ActiveInHierarchy()) << "the hero stands by spot " << i;
    EXPECT_EQ(spot->Get<ObjectRespawner>()->ControlledObject(), nullptr) << "nothing lies at spot " << i;
  }
  events = GameEventManager::TryInstance();
  EXPECT_FALSE(active("Iron will")) << "a done achievement stays done";
  EXPECT_EQ(PlayerInfoManager::Money(), money + 1800);
}

TEST_F(PlayMissionsMeta, TheTenthPurchaseUnlocksRegularCustomerOnceAndItsCountIsKeptAfterARelaunch) {
  Boot(false);
  PlayerInfoManager::SetMoney(2000);
  auto achievement = [](const char* name) -> Achievement* {
    for (Achievement* a : SceneObject::FindAllOfType<Achievement>(true))
      if (a->achievementName == name) return a;
    return nullptr;
  };
  ASSERT_NE(achievement("Regular customer"), nullptr);
  Press(*driver, Key::B);
  driver->Step(2);
  ASSERT_TRUE(ShopManager::IsOpen());
  Tap("Ammo");
  Tap("9mm Rounds");
  int price = ShopManager::ChargedPrice(*ShopManager::SelectedShopItem());
  for (int i = 1; i <= 9; ++i) {
    Tap("BuyButton");
    driver->Step(2);
  }
  EXPECT_EQ(achievement("Regular customer")->achiveParams.achiveCounter, 9);
  EXPECT_FALSE(OnScreen("Achievment unlocked"));
  Tap("BuyButton");
  driver->Step(2);
  EXPECT_TRUE(driver->WaitUntil([] { return OnScreen("Achievment unlocked"); }, 2)) << "shown over the shop";
  EXPECT_EQ(PlayerInfoManager::Money(), 2000 - 10 * price + 750);
  Tap("CompleteOkButton");
  driver->Step(2);
  // An eleventh pays nothing more.
  Tap("BuyButton");
  driver->Step(2);
  EXPECT_EQ(PlayerInfoManager::Money(), 2000 - 11 * price + 750);
  EXPECT_TRUE(achievement("Regular customer")->IsDone());
  Tap("CloseShopButton");
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();

  Boot(false);
  ASSERT_NE(achievement("Regular customer"), nullptr);
  EXPECT_TRUE(achievement("Regular customer")->IsDone()) << "a done achievement stays done";
  EXPECT_EQ(PlayerInfoManager::Money(), 2000 - 11 * price + 750);
}

}  // namespace
}  // namespace bay
