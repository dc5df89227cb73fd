// The police as a player judges them around a wanted hero: they come, get out and never stand about stalled.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "content/layers.h"
#include "play/city_spots.h"
#include "play/combat_fixture.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "population/police_watch.h"
#include "population/traffic_probe.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/traffic/traffic_manager.h"

namespace bay {
namespace {

using namespace play;

/// Open lawn in the middle of the block nearest `from`, at least `offTheRoads` metres beyond the nearest road's
/// edge: no car gets there by the roads. False when the city has none.
bool AYardOffTheRoads(const Vec3& from, float offTheRoads, Vec3* spot) {
  float best = 1e30f;
  for (const GroundRect& block : SharedCityPlan().blocks) {
    const Vec2 c = block.Center();
    const Vec3 at(c.x, CityPlan::kGroundHeight, c.y);
    const float d = Distance(at, Vec3(from.x, CityPlan::kGroundHeight, from.z));
    if (d >= best || BeyondTheRoad(at) < offTheRoads) continue;
    if (Physics::CheckSphere(at + Vec3(0, 1.5f, 0), 1.2f, static_cast<int32_t>(layers::kObstacleMask))) continue;
    RaycastHit ground;
    if (!Physics::Raycast(at + Vec3(0, 3, 0), kVec3Down, &ground, 5, static_cast<int32_t>(layers::kObstacleMask)))
      continue;
    best = d;
    *spot = ground.point;
  }
  return best < 1e30f;
}

// A hero wanted at three stars who hides on the lawn inside a block, well away from the roads: the police drive to
// where the roads come nearest and their officers go on on foot. None of their cars stands stalled away from him
// with the crew inside, as one did running straight at him into the buildings, or lost off the roads.
TEST_F(PlayCombat, PoliceCarsComeForAHeroOffTheRoadsWithoutStalling) {
  Boot();
  HumanoidStatusNPC* found = StandBehindAPasserBy(0.8f);
  ASSERT_TRUE(found);
  ASSERT_TRUE(StrikeDown(found, 15)) << "never put him down";
  ASSERT_GE(FactionsManager::WantedStars(PoliceValue()), 1);
  Vec3 yard;
  ASSERT_TRUE(AYardOffTheRoads(Hero()->transform.Position(), 25, &yard));
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(yard, Hero()->transform.Rotation());
  HitEntity* hero = Hero()->Get<HitEntity>();
  hero->Immortal = true;  // the watch is over the police, not over how long he lasts
  FactionsManager& factions = FactionsManager::Instance();
  PoliceWatch watch;
  int mostOnFoot = 0;
  for (double until = Time::Now() + 60; Time::Now() < until;) {
    // He keeps at his crimes: three stars all along.
    factions.ChangePlayerRelations(Faction::Police, -6.5f - factions.GetPlayerRelationsValue(Faction::Police));
    TapAwayWhatHoldsTheGame(*driver);
    driver->Step();
    watch.Look();
    mostOnFoot = std::max(mostOnFoot, PoliceOnFoot());
  }
  const PoliceWatch::Counts& seen = watch.Seen();
  EXPECT_GE(seen.cars, 2) << "the police come in several cars";
  EXPECT_EQ(seen.stalls, 0) << watch.Story();
  EXPECT_EQ(seen.inViewDespawns, 0) << watch.Story();
  EXPECT_GE(mostOnFoot, 2) << "their officers come on on foot";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Wanted at three stars on the open lawn beside a house, a few steps off the pavement: the officers come along the
// pavement to where it is nearest him and on over the grass, to within a few steps, and shoot. They waited on the
// pavement out of range, with no path that led onto the lawn.
TEST_F(PlayCombat, OfficersCrossTheLawnToAHeroStandingOffThePavement) {
  Boot();
  const Vec3 lawn(64, CityPlan::kGroundHeight, -60);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(lawn, Hero()->transform.Rotation());
  HitEntity* self = Hero()->Get<HitEntity>();
  self->Immortal = true;  // the hits still register what they would have done
  self->LastDamage = 0;
  FactionsManager& factions = FactionsManager::Instance();
  float nearest = 1e30f;
  for (double until = Time::Now() + 45; Time::Now() < until;) {
    factions.ChangePlayerRelations(Faction::Police, -6.5f - factions.GetPlayerRelationsValue(Faction::Police));
    TapAwayWhatHoldsTheGame(*driver);
    driver->Step();
    const Vec3 hero = Hero()->transform.Position();
    for (const Vec3& officer : PoliceOnFootPositions()) nearest = std::min(nearest, Distance(officer, hero));
  }
  EXPECT_LT(nearest, 8) << "the officers waited where the pavement ends";
  EXPECT_GT(self->LastDamage, 0) << "and they shoot at him";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

/// Drags a finger slowly over the look pad through a whole turn of the view, a quarter at a time with a pause after
/// each, watching at every step: a turn made in a few frames would hide what went while the view swept past it.
void LookRoundSlowly(GameDriver& driver, PoliceWatch& watch) {
  constexpr int kDragSteps = 150, kPauseSteps = 60;
  const IVec2 screen = Camera::ScreenSize();
  const float quarterTurn = static_cast<float>(std::max(screen.x, screen.y)) / 8 * kPi / 2;  // pixels
  const Vec2 from{screen.x * 0.62f, screen.y * 0.55f};
  auto step = [&] {
    driver.Step();
    watch.Look();
  };
  for (int quarter = 0; quarter < 4; ++quarter) {
    TapAwayWhatHoldsTheGame(driver);
    driver.Touch(7, InputEvent::Kind::FingerDown, from);
    step();
    for (int i = 1; i <= kDragSteps; ++i) {
      driver.Touch(7, InputEvent::Kind::FingerMove, from + Vec2(quarterTurn * static_cast<float>(i) / kDragSteps, 0));
      step();
    }
    driver.Touch(7, InputEvent::Kind::FingerUp, from + Vec2(quarterTurn, 0));
    for (int i = 0; i < kPauseSteps; ++i) step();
  }
}

// A five-star chase comes to its end: the stars run out with officers on foot about the hero and their cars near,
// some in his view. All of them went home at once, men and cars gone from the street before his eyes. Now those he
// sees are called off where they are: the cars go once he has looked away, so after a look round they are all gone,
// and the officers walk off with the passers-by.
TEST_F(PlayCombat, WhenTheStarsRunOutThePoliceInViewGoOnlyOnceOutOfIt) {
  Boot();
  Hero()->Get<HitEntity>()->Immortal = true;  // the watch is over the police, not over how long he lasts
  FactionsManager& factions = FactionsManager::Instance();
  const float fiveStars = -(5 * PlayerRelations::OneStarWeight + 0.5f);
  for (double until = Time::Now() + 90; Time::Now() < until && PoliceOnFoot() < 2;) {
    factions.ChangePlayerRelations(Faction::Police, fiveStars - factions.GetPlayerRelationsValue(Faction::Police));
    TapAwayWhatHoldsTheGame(*driver);
    driver->Step();
  }
  ASSERT_GE(PoliceOnFoot(), 2) << "the officers never got out";
  // He looks at the nearest of them; the last half star then fades and nobody is after him any more.
  const Vec3 hero = Hero()->transform.Position();
  Vec3 nearest = PoliceOnFootPositions().front();
  for (const Vec3& at : PoliceOnFootPositions())
    if (Distance(at, hero) < Distance(nearest, hero)) nearest = at;
  // He turns to face them too, or the view swings back round behind him as he stands.
  const Vec3 toThem = Normalize(Vec3(nearest.x - hero.x, 0, nearest.z - hero.z));
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(hero, LookRotation(toThem, kVec3Up));
  play::TurnViewTowards(*driver, toThem);
  factions.ChangePlayerRelations(Faction::Police, -0.5f - factions.GetPlayerRelationsValue(Faction::Police));
  PoliceWatch watch;
  watch.Look();
  ASSERT_TRUE(driver->WaitUntil([&] { return factions.GetPlayerRelationsValue(Faction::Police) >= 0; }, 3));
  for (double until = Time::Now() + 5; Time::Now() < until;) {
    TapAwayWhatHoldsTheGame(*driver);
    driver->Step();
    watch.Look();
  }
  EXPECT_GT(PoliceOnFoot() + static_cast<int>(ProbePolice().size()), 0) << "all gone while he looked on";
  LookRoundSlowly(*driver, watch);
  EXPECT_EQ(watch.Seen().inViewDespawns, 0) << watch.Story();
  // Officers left in the waking part walk off as passers-by do and go home as they do, out of it and out of sight.
  for (const Ref<BaseNPC>& npc : TrafficManager::Instance().spawnedNpcs)
    if (npc && npc->StatusNpc && npc->StatusNpc->faction == Faction::Police && npc->Owner().ActiveInHierarchy()) {
      EXPECT_EQ(npc->CurrentControllerType(), NPCControllerType::Pedestrian) << "an officer still after him";
    }
  EXPECT_TRUE(ProbePolice().empty()) << "police cars stayed after the look round";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

struct FiveStarRun {
  uint64_t seed;
  bool roams;  ///< Walks off now and then in a new direction; else stands where he came into the city.
};

class PoliceAtFiveStars : public PlayCombat, public ::testing::WithParamInterface<FiveStarRun> {};

// Wanted at five stars, the hero stands or wanders about, stopping now and then, for two minutes: police cars pile
// up round him, pull up beside one another and box one another in. None of them stands away from him with its crew
// inside: a car whose driver's door another car had closed waited there for good, as did one that could neither go
// on nor back out.
TEST_P(PoliceAtFiveStars, NoCarStandsAwayFromTheHeroWithItsCrewInside) {
  const FiveStarRun run = GetParam();
  Boot({}, run.seed);
  SceneObject* heroObject = Hero();
  HitEntity* hero = heroObject->Get<HitEntity>();
  hero->Immortal = true;  // the watch is over the police, not over how long he lasts
  FactionsManager& factions = FactionsManager::Instance();
  const float fiveStars = -(5 * PlayerRelations::OneStarWeight + 0.5f);
  std::mt19937 random(static_cast<uint32_t>(run.seed));
  std::uniform_real_distribution<float> turn(-kPi, kPi);
  PoliceWatch watch(15);
  const char* minutesAsked = std::getenv("BAYLINE_POLICE_MINUTES");
  const double seconds = minutesAsked ? std::atof(minutesAsked) * 60 : 120;
  double nextLeg = Time::Now();
  bool walking = false;
  for (double until = Time::Now() + seconds; Time::Now() < until;) {
    factions.ChangePlayerRelations(Faction::Police, fiveStars - factions.GetPlayerRelationsValue(Faction::Police));
    if (run.roams && Time::Now() >= nextLeg) {
      // Six seconds on his way, then six standing, as a hero looking about him does.
      walking = !walking;
      if (walking) {
        const float yaw = turn(random);
        play::TurnViewTowards(*driver, Vec3(std::sin(yaw), 0, std::cos(yaw)));
      }
      driver->SetKey(Key::W, walking);
      nextLeg = Time::Now() + 6;
    }
    TapAwayWhatHoldsTheGame(*driver);
    driver->Step();
    watch.Look();
  }
  driver->SetKey(Key::W, false);
  const PoliceWatch::Counts& seen = watch.Seen();
  EXPECT_GE(seen.cars, 3) << "five stars bring the police in numbers";
  EXPECT_EQ(seen.stalls, 0) << watch.Story();
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PoliceAtFiveStars,
                         ::testing::Values(FiveStarRun{2, false}, FiveStarRun{1, true}, FiveStarRun{6, true}),
                         [](const ::testing::TestParamInfo<FiveStarRun>& info) {
                           return fmt::format("Seed{}{}", info.param.seed, info.param.roams ? "Roaming" : "Standing");
                         });

}  // namespace
}  // namespace bay
