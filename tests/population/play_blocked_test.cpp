#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/game_driver.h"
#include "content/layers.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/npc/base_npc.h"
#include "population/pedestrians/pedestrian_humanoid_controller.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic_probe.h"
#include "runtime/sound/point_sound_manager.h"

namespace bay {
namespace {

/// Horns heard so far within a few metres of the point.
int HornsNear(const Vec3& at) {
  PointSoundManager* sounds = PointSoundManager::Instance();
  int n = 0;
  if (sounds)
    for (const auto& p : sounds->PlayedSounds())
      if ((p.clip == "Klaxon" || p.clip == "Horn") && Distance(p.position, at) < 8) ++n;
  return n;
}

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }

/// A pedestrian walking along his line, at least `ahead` metres short of its end, and the way he faces; none within
/// 20 s.
HumanoidNPC* WalkerUnderWay(GameDriver& driver, Vec3& heading, float ahead = 0) {
  HumanoidNPC* walker = nullptr;
  driver.WaitUntil(
      [&] {
        for (const auto& ref : TrafficManager::Instance().spawnedNpcs) {
          auto* npc = dynamic_cast<HumanoidNPC*>(ref.Get());
          auto* brain = npc ? dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController()) : nullptr;
          if (!brain) continue;
          const Vec3 at = npc->Owner().transform.Position();
          if (brain->SteppingAside() || Distance(at, brain->MovePoint) < ahead) continue;
          driver.Step(6);
          const Vec3 step = Flat(npc->Owner().transform.Position() - at);
          if (Length(step) < 0.1f) continue;
          walker = npc;
          heading = Normalize(Flat(npc->Owner().transform.Forward()));
          return true;
        }
        return false;
      },
      20);
  return walker;
}

// The hero stands in a traffic car's lane: it stops short of him, honks once six seconds on and again every 6 to
// 15 s while he stays, and drives on once he has stepped aside.
TEST(PlayPopulation, ABlockedCarStopsHonksWhileHeStaysAndDrivesOnWhenTheWayIsClear) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  DrivableVehicle* vehicle = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] { return FirstSeatedDriver(&vehicle) != nullptr; }, 15));
  CarPose pose = PoseOf(*vehicle);
  hero->GetTransform().SetPosition(pose.position + pose.forward * 14.f + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return PoseOf(*vehicle).speed < 0.3f; }, 6)) << "the car did not stop";
  const double stopped = Time::Now();
  std::vector<double> horns;
  int heard = HornsNear(PoseOf(*vehicle).position);
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        const int now = HornsNear(PoseOf(*vehicle).position);
        if (now > heard) horns.push_back(Time::Now());
        heard = now;
        return horns.size() >= 3;
      },
      40))
      << horns.size() << " horns";
  EXPECT_LT(Distance(PoseOf(*vehicle).position, hero->GetTransform().Position()), 14) << "it crept up to him";
  // The car's box meets him a moment before it comes to rest, so the first horn can come a little early.
  EXPECT_NEAR(horns[0] - stopped, 6, 1.5);
  for (size_t i = 1; i < horns.size(); ++i) {
    EXPECT_GE(horns[i] - horns[i - 1], 6 - 0.1) << i;
    EXPECT_LE(horns[i] - horns[i - 1], 15 + 0.1) << i;
  }
  EXPECT_LT(PoseOf(*vehicle).speed, 0.3f) << "it waits for him";

  // He steps back onto the sidewalk, and the car drives on.
  const Vec3 waiting = PoseOf(*vehicle).position;
  hero->GetTransform().SetPosition(PoseOf(*vehicle).position + PoseOf(*vehicle).right * 12.f + Vec3(0, 0.2f, 0));
  EXPECT_TRUE(driver.WaitUntil([&] { return Distance(PoseOf(*vehicle).position, waiting) > 10; }, 10))
      << "the car stayed after the way was clear";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The hero steps into a walker's way on the sidewalk: the walker stands before him, and four seconds on turns back
// and walks off the way he came.
TEST(PlayPopulation, ABlockedWalkerStandsAndTurnsBackAfterFourSeconds) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  // A walker well under way along his line, and the hero right in his way.
  Vec3 heading(0);
  HumanoidNPC* walker = WalkerUnderWay(driver, heading);
  ASSERT_NE(walker, nullptr);
  Ref<HumanoidNPC> him(walker);
  Transform& body = walker->Owner().transform;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(body.Position() + heading * 2.5f + Vec3(0, 0.1f, 0),
                                                                  LookRotation(-heading, kVec3Up));
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        const Vec3 at = body.Position();
        driver.Step(6);
        return Length(Flat(body.Position() - at)) < 0.02f;
      },
      3))
      << "he never stopped for the hero";
  const double stood = Time::Now();
  const Vec3 standing = body.Position();
  EXPECT_GT(Length(Flat(hero->GetTransform().Position() - standing)), 0.7f) << "he stopped short of the hero";
  // Turned round, he walks away from the hero.
  ASSERT_TRUE(driver.WaitUntil([&] { return him && Dot(Flat(body.Position() - standing), heading) < -0.5f; }, 8))
      << "he never turned back";
  const double left = Time::Now() - stood;
  EXPECT_GT(left, PedestrianHumanoidController::StayTimeout - 0.5) << "he turned back at once";
  EXPECT_LT(left, PedestrianHumanoidController::StayTimeout + 2.5) << "he waited too long";
  EXPECT_LT(Dot(Flat(body.Forward()), heading), -0.7f) << "facing the way he came";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A lamp post stands in a walker's way: he goes round it and walks on without standing before it, and without
// turning back.
TEST(PlayPopulation, AWalkerGoesRoundALampPostWithoutStandingBeforeIt) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  Vec3 heading(0);
  HumanoidNPC* walker = WalkerUnderWay(driver, heading, 10);
  ASSERT_NE(walker, nullptr);
  Ref<HumanoidNPC> him(walker);
  Transform& body = walker->Owner().transform;
  const Vec3 start = body.Position();
  // A post of the street's own kind, on the ground three metres ahead.
  SceneObject& post = SceneObject::Create("LampPost");
  post.layer = layers::kSmallDynamic;
  post.transform.SetPosition(start + heading * 3.f);
  post.Add<BoxCollider>(Vec3(0.25f, 5.6f, 0.25f), Vec3(0, 2.8f, 0));
  double stoodSince = -1, longestStand = 0;
  Vec3 last = start;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        if (!him) return false;
        driver.Step(5);
        const Vec3 at = body.Position();
        if (Length(Flat(at - last)) < 0.01f) {
          if (stoodSince < 0) stoodSince = Time::Now();
          longestStand = std::max(longestStand, Time::Now() - stoodSince);
        } else {
          stoodSince = -1;
        }
        last = at;
        return Dot(Flat(at - start), heading) > 5;
      },
      12))
      << "he never got past the post";
  EXPECT_LT(longestStand, 1.0) << "he stood before the post";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay

