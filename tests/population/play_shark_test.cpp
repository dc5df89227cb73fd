#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <cmath>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "content/city/city_plan.h"
#include "play/play_support.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "content/population/sharks.h"
#include "population/sharks/shark_attack_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/damage/vehicle_status.h"

namespace bay {
namespace {

SharkAttackManager* LiveShark() {
  for (SharkAttackManager* s : SceneObject::FindAllOfType<SharkAttackManager>())
    if (s->Owner().ActiveInHierarchy()) return s;
  return nullptr;
}

/// In the sea off the shore, its back at the surface: neither on the sand nor in the streets.
bool InTheSea(const Vec3& at) {
  return at.z < -SharedCityPlan().islandHalfSize.y && at.y < CityPlan::kSeaLevel && at.y > CityPlan::kSeaLevel - 2;
}

// The hero swims out to the shark off the beach: it hunts him, bites him for 50 and dies 5 s after its first bite,
// leaving its carcass.
TEST(PlayPopulation, TheBeachSharkHuntsBitesAndDiesAfterItsFirstAttack) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  SceneObject* spot = SceneObject::Find("BeachSharkSpot", true);  // asleep until the hero comes to the beach
  ASSERT_NE(spot, nullptr);
  const Vec3 at = spot->transform.Position();
  EXPECT_TRUE(InTheSea(at)) << "the shark's spot is at " << at.x << ", " << at.y << ", " << at.z;
  // Out of its reach first: it lies waiting.
  hero->GetTransform().SetPosition(at + Vec3(30, 0.5f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return LiveShark() != nullptr; }, 10)) << "no shark by the beach";
  SharkAttackManager* shark = LiveShark();
  driver.Wait(2);
  EXPECT_FALSE(shark->followPlayer);
  EXPECT_TRUE(InTheSea(shark->GetTransform().Position()));
  play::ShotIfAsked(driver, "shark_waiting");

  const float health = hero->Health.Current;
  // Beside the line of view, so the pictures show it from the side as it comes.
  const Vec3 view = ViewForward();
  const Vec3 side = Normalize(Vec3(view.z, 0, -view.x));
  hero->GetTransform().SetPosition(shark->GetTransform().Position() - side * 9.0f + Vec3(0, 0.5f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return shark->followPlayer; }, 3)) << "the shark never noticed the hero";
  ASSERT_TRUE(driver.WaitUntil([&] { return shark->isDead; }, 10)) << "the shark never bit";
  EXPECT_TRUE(InTheSea(shark->GetTransform().Position())) << "it hunts in the water";
  const double firstBite = Time::Now();
  play::ShotIfAsked(driver, "shark_bite");
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->Health.Current < health; }, 3)) << "the bite did no harm";
  EXPECT_FLOAT_EQ(health - hero->Health.Current, 50.0f);
  ASSERT_TRUE(driver.WaitUntil([&] { return !shark->Owner().ActiveInHierarchy(); }, 8)) << "the shark lived on";
  EXPECT_NEAR(Time::Now() - firstBite, SharkAttackManager::kDeathDelay, 0.5);
  bool carcass = false;
  for (Rigidbody* body : SceneObject::FindAllOfType<Rigidbody>())
    carcass = carcass || body->Owner().name.starts_with("SharkCarcass");
  EXPECT_TRUE(carcass) << "no carcass where it died";
  driver.Wait(0.5f);
  play::ShotIfAsked(driver, "shark_dead");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

int LiveSharks() {
  int n = 0;
  for (SharkAttackManager* s : SceneObject::FindAllOfType<SharkAttackManager>()) n += s->Owner().ActiveInHierarchy();
  return n;
}

SceneObject* RideableShark() {
  for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>())
    if (v->Owner().ActiveInHierarchy() && v->Owner().name.starts_with("RideableShark")) return &v->Owner();
  return nullptr;
}

/// Drops a shark probe 35 m ahead of the hero, as the phone's shark entry does.
void DropProbe(Player& hero) {
  const Transform& t = hero.GetTransform();
  PoolManager::Instance().GetFromPool(*population::Sharks().probe, t.Position() + t.Forward() * 35.0f, kQuatIdentity);
}

// A probe that lands on the sea gives the hero a rideable shark 15 m ahead, which he swims to and rides out; one
// that lands on the street lets a hunting shark loose where it fell.
TEST(PlayPopulation, ASharkProbeGivesARideableSharkOnTheSeaAndAHuntingOneOnLand) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions->CurrentPlayer();
  SceneObject* slip = SceneObject::Find("Slipway", true);
  ASSERT_NE(slip, nullptr);
  // On the quay beside the slipway, facing the open sea to the south.
  const Vec3 quay = slip->transform.Position() + slip->transform.Forward() * 9.0f + Vec3(12, 1, 0);
  hero->GetTransform().SetPositionAndRotation(quay, QuatFromEuler(Vec3(0, 180, 0)));
  driver.Wait(1);
  const int hunters = LiveSharks();
  DropProbe(*hero);
  ASSERT_TRUE(driver.WaitUntil([] { return RideableShark() != nullptr; }, 3)) << "no rideable shark on the sea";
  SceneObject* shark = RideableShark();
  const Vec3 ahead = quay + hero->GetTransform().Forward() * SharkWaterCheck::kControllerSharkAhead;
  EXPECT_LT(Distance(Vec3(shark->transform.Position().x, 0, shark->transform.Position().z), Vec3(ahead.x, 0, ahead.z)),
            1.0f);
  EXPECT_EQ(LiveSharks(), hunters) << "the sea gives no hunting shark";
  driver.Wait(1);
  EXPECT_NEAR(shark->transform.Position().y, CityPlan::kSeaLevel + 0.3f, 0.4f) << "afloat";

  // Into the water beside it, and aboard.
  hero->GetTransform().SetPosition(shark->transform.Position() + shark->transform.Right() * 1.5f);
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 6)) << "the ride is offered";
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 3)) << "never got on";
  // It comes facing the quay: turn it round and ride out.
  const Vec3 start = shark->transform.Position();
  driver.SetKey(Key::W, true);
  Hold(driver, Key::A, 2.5f);
  driver.Wait(2);
  driver.SetKey(Key::W, false);
  play::ShotIfAsked(driver, "shark_ride");
  EXPECT_GT(Distance(shark->transform.Position(), start), 8) << "rides";
  EXPECT_GT(shark->transform.Position().y, CityPlan::kSeaLevel) << "on the water, not in it";

  // Back on the quay, facing along it: the probe lands on the ground and a hunter comes out there.
  driver.SetKey(Key::S, true);
  driver.Wait(3);
  driver.SetKey(Key::S, false);
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 4));
  hero->GetTransform().SetPositionAndRotation(quay + Vec3(0, 0, 8), QuatFromEuler(Vec3(0, 90, 0)));
  driver.Wait(1);
  const int before = LiveSharks();
  DropProbe(*hero);
  ASSERT_TRUE(driver.WaitUntil([&] { return LiveSharks() == before + 1; }, 3)) << "no hunting shark on land";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
