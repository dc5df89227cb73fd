// What sleeps with its sector and stands again on a return: a guard left behind or knocked down, a rammed lamp post;
// and the pools of what the spots put out, ready before the hero first meets it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/player_hands.h"
#include "content/city/city_plan.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "play/play_runtime_fixture.h"
#include "play/shot_path.h"
#include "population/npc/base_status_npc.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/sound/point_sound_manager.h"
#include "runtime/respawn/pseudo_dynamic_object.h"
#include "runtime/sectors/sector_manager.h"
#include "runtime/sectors/stash_manager.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {
namespace {

using play::Shows;

// At load only the spots of the sectors about the view put their people and cars out: a far one sleeps until the
// hero comes near, rather than fill the whole city for the first seconds. The collectibles' spots are the exception,
// awake at load for the collection count.
TEST_F(PlayRuntime, AtLoadOnlyTheSpotsAboutTheViewPutTheirObjectsOut) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Step();
  SectorManager& sectors = SectorManager::Instance();
  int nearOut = 0, far = 0;
  for (ObjectRespawner* spot : SceneObject::FindAllOfType<ObjectRespawner>(true)) {
    if (spot->ObjectType == RespawnedObjectType::CollectionItem) continue;
    if (sectors.IsInActiveSector(spot->GetTransform().Position())) {
      nearOut += spot->ControlledObject() != nullptr;
      continue;
    }
    ++far;
    EXPECT_EQ(spot->ControlledObject(), nullptr) << spot->Owner().Path() << " put its object out far from the view";
  }
  EXPECT_GT(far, 10) << "most of the city's spots lie far from the spawn";
  EXPECT_GT(nearOut, 3) << "the street about the spawn has its people and cars";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Each vehicle kind that a spot parks for the hero (the tank, the mechs, the horse...) is pooled in the first minute
// with its controller, its specifics and its wreck, wherever he is: his first ride of a kind, an hour into play,
// makes none of them then.
TEST_F(PlayRuntime, TheKindsParkedForTheHeroArePooledInTheFirstMinuteWithTheirParts) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Step();
  std::vector<const SceneObject*> parts;
  auto add = [&](const SceneObject* part) {
    if (part) parts.push_back(part);
  };
  std::set<std::string> kinds;
  for (ObjectRespawner* spot : SceneObject::FindAllOfType<ObjectRespawner>(true)) {
    const SceneObject* kind = spot->ObjectPrefab.Get();
    const DrivableVehicle* vehicle = kind ? kind->Get<DrivableVehicle>() : nullptr;
    if (!vehicle) continue;
    kinds.insert(kind->Name());
    add(vehicle->VehicleControllerPrefab.Get());
    if (vehicle->VehicleSpecificPrefab) add(&vehicle->VehicleSpecificPrefab->Owner());
    if (const VehicleStatus* status = kind->GetInChildren<VehicleStatus>(true)) add(status->DestroyReplace.Get());
  }
  for (const char* kind : {"Tank", "Helicopter", "Horse", "WaterScooter"}) EXPECT_TRUE(kinds.contains(kind)) << kind;
  PoolManager& pools = PoolManager::Instance();
  auto pooled = [&](const SceneObject* part) { return pools.GetConfig(*part) != nullptr; };
  driver.WaitUntil([&] { return std::all_of(parts.begin(), parts.end(), pooled); }, 60);
  for (const SceneObject* part : parts) EXPECT_TRUE(pooled(part)) << part->Name() << " has no pool after a minute";
  for (const std::string& kind : kinds) EXPECT_NE(pools.GetConfig(kind), nullptr) << kind;
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// What the hero first meets late in play, apart from traffic, is pooled in the first minute too, as many as one
// meeting takes: the tank's gun, shell, plumes and a dust for each wheel, the robot suit's car form, seat proxy and
// smash, the robot's smash, the yard's gangs with their brains, ragdolls and weapons, the mission reward lines and
// marks, the shark with its carcass, the pick-ups, the power-up timers, the shop's weapons, and what the launchers
// fire: rockets with their smoke and blast, gas shells with their burst and cloud, the mechs' missiles; the one-shot
// sounds, as many as play at once; the police of the top wanted level, all out at once.
TEST_F(PlayRuntime, WhatTheHeroMeetsLateInPlayIsPooledInTheFirstMinuteAsManyAsOneMeetingTakes) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Step();
  const DrivableTank* tank = nullptr;
  for (ObjectRespawner* spot : SceneObject::FindAllOfType<ObjectRespawner>(true))
    if (const SceneObject* kind = spot->ObjectPrefab.Get(); kind && !tank) tank = kind->Get<DrivableTank>();
  ASSERT_NE(tank, nullptr);
  const int wheels = static_cast<int>(tank->WheelCollidersLeft.size() + tank->WheelCollidersRight.size());
  ASSERT_GT(wheels, 4);
  const struct {
    const char* pool;
    int least;
  } expected[] = {{"TankGun", 5},
                  {"TankCannon", 5},
                  {"TankExhaust", 5},
                  {"TankExhaustSoot", 5},
                  {"TankWheelDust", wheels + 1},
                  {"RobotCarForm", 5},
                  {"RobotCarFormSpecific", 5},
                  {"RobotHeroDriverStatus", 5},
                  {"RobotSmash", 5},
                  {"RobotNpcSmash", 5},
                  {"GangRed", 5},
                  {"GangPurple", 5},
                  {"GangPurpleRagdoll", 5},
                  {"GuardWeapons", 5},
                  {"ManiacSmartBrain", 5},
                  {"CompleteLine", 5},
                  {"QwestVehiclePoint", 5},
                  {"EnemyShark", 5},
                  {"BatPickup", 5},
                  {"BulletsPickup_mm9", 5},
                  {"PowerUpStatusItem", 5},
                  {"CarScratchSparks", 5},
                  {"LooseTyre", 5},
                  {"LaserBeam", 5},
                  {"Pistol", 5},
                  {"SharkCarcass", 5},
                  {"SharkDeathBurst", 5},
                  {"Rocket", 5},
                  {"RocketSmoke", 5},
                  {"RocketExplosion", 5},
                  {"GasShell", 5},
                  {"GasShellBurst", 5},
                  {"PoisonCloud", 5},
                  {"HomingMissile", 5},
                  {"PointSound", PointSoundManager::kMostPlaying + 1},
                  {"PoliceCar", 6},
                  {"PoliceAutopilot", 6},
                  {"PoliceOfficer", 6},
                  {"SmartBrain", 6},
                  {"PoliceWeapons", 6}};
  PoolManager& pools = PoolManager::Instance();
  auto made = [&](const char* pool) {
    const PoolManager::PoolConfig* config = pools.GetConfig(pool);
    return config ? pools.VacantCount(pool) + config->ItemsInUse : 0;
  };
  driver.WaitUntil(
      [&] {
        return std::all_of(std::begin(expected), std::end(expected),
                           [&](const auto& e) { return made(e.pool) >= e.least; });
      },
      60);
  for (const auto& e : expected) EXPECT_GE(made(e.pool), e.least) << e.pool << " after a minute";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayRuntime, AGuardLeftBehindIsPooledWithHisSectorAndStandsAgainOnReturn) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  StashManager* stash = StashManager::Instance();
  ASSERT_NE(stash, nullptr);
  SceneObject* postObject = SceneObject::Find("GuardPost1", true);  // stashed while the hero is away
  ASSERT_NE(postObject, nullptr);
  ObjectRespawner* post = postObject->Get<ObjectRespawner>();
  ASSERT_NE(post, nullptr);
  EXPECT_FALSE(postObject->ActiveSelf()) << "asleep from the start, its guard never put out";
  EXPECT_EQ(post->ControlledObject(), nullptr);
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_NE(hero, nullptr);
  Vec3 yard = postObject->transform.Position();

  hero->GetTransform().SetPosition(yard + Vec3(0, 0.2f, 8));
  ASSERT_TRUE(driver.WaitUntil([&] { return post->ControlledObject() && post->ControlledObject()->ActiveInHierarchy(); },
                               8))
      << "the guard comes out";
  EXPECT_EQ(postObject->transform.Children().size(), 0u) << "the placeholder is gone";
  SceneObject* guard = post->ControlledObject();
  driver.Wait(1);
  driver.Shot(play::ShotPath("gang_posts"));
  EXPECT_TRUE(guard->ActiveInHierarchy());

  // Far off, the yard's sector is stashed: the post is off and its guard goes home, not killed.
  hero->GetTransform().SetPosition(yard + Vec3(300, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return !postObject->ActiveSelf(); }, 10)) << "the post is stashed";
  ASSERT_TRUE(driver.WaitUntil([&] { return post->ControlledObject() == nullptr; }, 20)) << "the guard is pooled";

  hero->GetTransform().SetPosition(yard + Vec3(0, 0.2f, 8));
  ASSERT_TRUE(driver.WaitUntil([&] { return postObject->ActiveSelf() && post->ControlledObject(); }, 10))
      << "back at once, since nobody killed him";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

/// A lamp post of the city with a clear run of pavement behind it: the lamp and the run's direction.
bool LampWithARunUp(const Vec3& near, PseudoDynamicObject** lamp, Vec3* along) {
  std::vector<PseudoDynamicObject*> props = SceneObject::FindAllOfType<PseudoDynamicObject>();
  auto isLamp = [](PseudoDynamicObject* p) {
    BoxCollider* box = p->Owner().Get<BoxCollider>();
    return box && box->Size().y > 5 && box->Size().y < 5.8f;
  };
  std::sort(props.begin(), props.end(), [&](PseudoDynamicObject* a, PseudoDynamicObject* b) {
    return Distance(a->Owner().transform.Position(), near) < Distance(b->Owner().transform.Position(), near);
  });
  for (PseudoDynamicObject* candidate : props) {
    if (!isLamp(candidate) || !candidate->Owner().ActiveInHierarchy()) continue;
    Vec3 at = candidate->Owner().transform.Position();
    for (PseudoDynamicObject* next : props) {
      Vec3 d = next->Owner().transform.Position() - at;
      d.y = 0;
      if (next == candidate || !isLamp(next) || Length(d) > 27 || Length(d) < 20) continue;
      Vec3 dir = -Normalize(d);  // the run-up lies between the two lamps
      bool clear = true;
      for (PseudoDynamicObject* other : props) {
        if (other == candidate || other == next) continue;
        Vec3 o = other->Owner().transform.Position() - at;
        float t = -Dot(o, dir);
        Vec3 side = o + dir * t;
        side.y = 0;
        if (t > 0 && t < 20 && Length(side) < 2) clear = false;
      }
      if (!clear) continue;
      *lamp = candidate;
      *along = dir;
      return true;
    }
  }
  return false;
}

TEST_F(PlayRuntime, ARammedLampPostFliesTheCarDrivesOnAndThePostStandsAgainAfterItsSectorSlept) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  auto* interactions = PlayerInteractionsManager::Instance();
  ASSERT_NE(interactions, nullptr);
  SceneObject* car = GetInNearestCar(driver, *interactions);
  ASSERT_NE(car, nullptr);
  Rigidbody* body = car->Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  PseudoDynamicObject* lamp = nullptr;
  Vec3 along{0};
  ASSERT_TRUE(LampWithARunUp(car->transform.Position(), &lamp, &along));
  const Vec3 stands = lamp->Owner().transform.Position();

  // The car is placed on the pavement 18 m short of the post, facing it; from here the player drives.
  Vec3 start = stands - along * 18.0f + Vec3(0, 0.4f, 0);
  car->transform.SetPositionAndRotation(start, LookRotation(along));
  body->SetVelocity(kVec3Zero);
  driver.Step(10);
  driver.SetKey(Key::W, true);
  float speedBefore = 0;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        if (!lamp->IsDynamic()) speedBefore = Length(body->Velocity());
        return lamp->IsDynamic();
      },
      8))
      << "the car reaches the post";
  driver.Step(6);
  driver.SetKey(Key::W, false);
  EXPECT_GT(speedBefore, 8.0f) << "at town speed";
  EXPECT_GT(Length(body->Velocity()), speedBefore * 0.7f) << "the post does not stop the car";
  ASSERT_NE(lamp->OwnRigidbody(), nullptr);
  driver.Wait(1);
  EXPECT_GT(Distance(lamp->Owner().transform.Position(), stands), 1.0f) << "the post flies";
  play::ShotIfAsked(driver, "lamp_knocked");

  // Far away its sector sleeps; on the way back the post stands in its place again.
  driver.SetKey(Key::S, true);
  driver.WaitUntil([&] { return Length(body->Velocity()) < 1; }, 6);
  driver.SetKey(Key::S, false);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 5));
  Player* hero = interactions->CurrentPlayer();
  hero->GetTransform().SetPosition(stands + Vec3(300, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return !lamp->Owner().ActiveInHierarchy(); }, 10)) << "stashed with its sector";
  hero->GetTransform().SetPosition(stands - along * 6.0f + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return lamp->Owner().ActiveInHierarchy(); }, 10));
  driver.Step(2);
  EXPECT_FALSE(lamp->IsDynamic());
  EXPECT_LT(Distance(lamp->Owner().transform.Position(), stands), 0.01f) << "back on its foot";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayRuntime, AGuardKnockedDownIsBackOnlyOnAReturnAMinuteAfterHeWasPooled) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  SceneObject* postObject = SceneObject::Find("GuardPost1", true);
  ASSERT_NE(postObject, nullptr);
  ObjectRespawner* post = postObject->Get<ObjectRespawner>();
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_TRUE(post && hero);
  const Vec3 yard = postObject->transform.Position();
  // In the yard, on the landward side of the post (the other side is the harbour).
  auto back = [&] { PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(yard + Vec3(0, 0.2f, -4), kQuatIdentity); };
  // Away means on land in another part of the city, by the park, where he can wait as long as he likes.
  const Landmark* park = SharedCityPlan().FindLandmark("Park");
  ASSERT_NE(park, nullptr);
  const Vec3 lawn(park->position.x + 3, CityPlan::kKerbHeight + 0.2f, park->position.y);
  ASSERT_GT(Distance(lawn, yard), 200.0f) << "out of the yard's sectors";
  // Put there as a teleport is, so the body's guard against tunnelling does not pull him back.
  auto away = [&] { PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(lawn, kQuatIdentity); };
  back();
  ASSERT_TRUE(driver.WaitUntil([&] { return post->ControlledObject() && post->ControlledObject()->ActiveInHierarchy(); },
                               8));
  Ref<HumanoidStatusNPC> guard(post->ControlledObject()->Get<HumanoidStatusNPC>());
  ASSERT_TRUE(guard);

  // Fists: he closes in with the movement keys and holds the punch once the guard is in reach. The guard fights
  // back (a pistol at range, fists up close).
  bool punching = false;
  for (int i = 0; i < 60 * 40 && guard && !guard->Dead && !hero->Dead; ++i) {
    play::TapAwayWhatHoldsTheGame(driver);
    Vec3 d = guard->GetTransform().Position() - hero->GetTransform().Position();
    d.y = 0;
    const bool close = Length(d) < 1.1f;
    if (close != punching) driver.SetKey(Key::X, punching = close);
    if (close) {
      // The view kept on him as he steps about: the fists strike where the hero looks.
      if (i % 10 == 0) play::TurnViewTowards(driver, d);
      driver.Step();
      continue;
    }
    const Vec3 goal = guard->GetTransform().Position();
    WalkTo(
        driver, hero->Owner(), [&] { return goal; },
        [&] { return !guard || Length(guard->GetTransform().Position() - hero->GetTransform().Position()) < 0.9f; },
        0.25f, 0.3f);
  }
  driver.SetKey(Key::X, false);
  ASSERT_TRUE(guard && guard->Dead) << "the guard is knocked down";

  // Far off, the yard sleeps and the body goes back to its pool.
  away();
  ASSERT_TRUE(driver.WaitUntil([&] { return !postObject->ActiveSelf() && post->ControlledObject() == nullptr; }, 20));
  const double pooled = post->LostControlTime();

  // Game time runs on as a player waits; a timed ad break that stops it is closed as he would.
  auto waitUntilGameTime = [&](double t) {
    for (int i = 0; i < 400 && Time::Now() < t; ++i) {
      if (Shows("Continue")) driver.Tap("Continue");  // the timed break's notice, over the rate question
      play::TapAwayWhatHoldsTheGame(driver);
      driver.Wait(0.5f);
    }
    return Time::Now() >= t;
  };

  // Back within the minute: the yard stands empty.
  ASSERT_TRUE(waitUntilGameTime(pooled + 20));
  back();
  ASSERT_TRUE(driver.WaitUntil([&] { return postObject->ActiveSelf(); }, 10));
  driver.Wait(2);
  EXPECT_EQ(post->ControlledObject(), nullptr) << "too soon for a new guard";

  // Away again and back after the minute: a new guard stands there.
  away();
  ASSERT_TRUE(driver.WaitUntil([&] { return !postObject->ActiveSelf(); }, 10));
  ASSERT_TRUE(waitUntilGameTime(pooled + post->RespawnTime + 1));
  back();
  ASSERT_TRUE(driver.WaitUntil([&] { return postObject->ActiveSelf() && post->ControlledObject(); }, 10))
      << "a minute on, the post has its guard again";
  EXPECT_FALSE(post->ControlledObject()->Get<HumanoidStatusNPC>()->Dead);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayRuntime, TheCarsParkedOnTheSpawnStreetStandThereAgainAfterItsSectorSlept) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_NE(hero, nullptr);
  const Vec3 spawn = hero->GetTransform().Position();
  // Where the vehicles standing still near the spawn are: the cars at the kerb of his street.
  auto standing = [&] {
    std::vector<Vec3> at;
    for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>())
      if (v->Owner().ActiveInHierarchy() && !v->controller && Distance(v->GetTransform().Position(), spawn) < 40)
        at.push_back(v->GetTransform().Position());
    return at;
  };
  const std::vector<Vec3> parked = standing();
  ASSERT_GE(parked.size(), 3u) << "the street is lived in";

  // Far off his street sleeps and its cars go; back there, each spot has a car again.
  hero->GetTransform().SetPosition(spawn + Vec3(260, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return standing().empty(); }, 20)) << "the cars go with their sector";
  hero->GetTransform().SetPosition(spawn + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return standing().size() >= parked.size(); }, 10)) << "the cars are back";
  for (const Vec3& spot : parked) {
    float nearest = 1e9f;
    for (const Vec3& car : standing()) nearest = std::min(nearest, Distance(car, spot));
    EXPECT_LT(nearest, 1.5f) << "a car at " << spot.x << ", " << spot.z;
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
