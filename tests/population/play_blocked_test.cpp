#include <gtest/gtest.h>

#include <string>

#include "app/game_driver.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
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

}  // namespace
}  // namespace bay
