#include <gtest/gtest.h>

#include <string>

#include "app/game_driver.h"
#include "missions/engine/qwest_start.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/npc/base_npc.h"
#include "population/pedestrians/pedestrian_humanoid_controller.h"
#include "population/roads/road_point.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic_probe.h"
#include "runtime/sound/point_sound_manager.h"

namespace bay {
namespace {

/// Walking into a mission's start opens its dialog, which stops the game: the hero keeps clear of them.
bool NearAMissionStart(const Vec3& at) {
  for (QwestStart* start : SceneObject::FindAllOfType<QwestStart>())
    if (start->Owner().ActiveInHierarchy() && Distance(start->GetTransform().Position(), at) < 15) return true;
  return false;
}

/// Horns heard so far within a few metres of the point.
int HornsNear(const Vec3& at) {
  PointSoundManager* sounds = PointSoundManager::Instance();
  int n = 0;
  if (sounds)
    for (const auto& p : sounds->PlayedSounds())
      if ((p.clip == "Klaxon" || p.clip == "Horn") && Distance(p.position, at) < 8) ++n;
  return n;
}

// The hero stands in a traffic car's lane: it stops short of him, honks once six seconds on and again every 6 to
// 15 s while he stays. Then he stands in a walker's way: the walker stops and after four seconds turns back.
TEST(PlayPopulation, ABlockedCarStopsAndHonksAndABlockedWalkerTurnsBack) {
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

  // A walker on the sidewalk, well on its way along an edge.
  PedestrianHumanoidController* walker = nullptr;
  BaseNPC* body = nullptr;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        for (const auto& npc : TrafficManager::Instance().spawnedNpcs)
          if (auto* w = npc ? dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController()) : nullptr)
            if (w->FromPoint() && w->ToPoint() && !NearAMissionStart(npc->GetTransform().Position()) &&
                Distance(npc->GetTransform().Position(), w->ToPoint()->Point) > 8) {
              walker = w;
              body = npc.Get();
              return true;
            }
        return false;
      },
      20));
  RoadPoint* from = walker->FromPoint();
  RoadPoint* to = walker->ToPoint();
  const Vec3 at = body->GetTransform().Position();
  const Vec3 ahead = Normalize(Vec3(to->Point.x - at.x, 0, to->Point.z - at.z));
  hero->GetTransform().SetPosition(at + ahead * 1.6f + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return walker->StayingTime() > 0; }, 3)) << "the walker never stood";
  const double stood = Time::Now();
  const Vec3 standing = body->GetTransform().Position();
  ASSERT_TRUE(driver.WaitUntil([&] { return walker->ToPoint() == from; }, 6)) << "the walker never turned back";
  EXPECT_NEAR(Time::Now() - stood, PedestrianHumanoidController::StayTimeout, 0.6);
  EXPECT_EQ(walker->FromPoint(), to);
  EXPECT_LT(Distance(body->GetTransform().Position(), standing), 0.6f) << "it stood while it waited";
  driver.Wait(2);
  EXPECT_GT(Dot(body->GetTransform().Position() - standing, -ahead), 0.8f) << "it walks back the way it came";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
