// The seafront and the sea by input only: a car that overshoots a street's end stops at the bollards; one driven
// down a beach ramp into the sea sinks with the hero drowning at the wheel, and he gets out and swims back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "camera_input/rig/camera_manager.h"
#include "content/city/city_plan.h"
#include "content/missions/island_missions.h"
#include "content/scenes/city_scene.h"
#include "hud/values/danger_indicator.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/motor/animation_controller.h"
#include "runtime/scene_tools/scene_effects.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

/// Pictures go where `BAYLINE_SHOTS` says, for looking at; without it none are taken.
class PlaySea : public play::HeroInTheCity {
 protected:
  void SetUp() override {
    play::HeroInTheCity::SetUp();
    for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
      if (spot->QwestName == missions::kFirstWheels) car = spot->Vehicle();
    ASSERT_NE(car, nullptr) << "the first job's pickup waits at the kerb";
  }

  void Press(Key key) { bay::Press(driver, key); }
  /// Puts the pickup at `at` facing `facing`, stopped, and the hero in at its driver's door.
  void GetInAt(const Vec3& at, const Vec3& facing) {
    const Quat q = LookRotation(facing);
    car->transform.SetPositionAndRotation(at, q);
    car->Get<Rigidbody>()->Teleport(at, q, true);
    Transform& c = car->transform;
    hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
    driver.Wait(1);
    play::TapAwayWhatHoldsTheGame(driver);
    Press(Key::F);
    ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "walked to the door and sat";
    driver.Wait(1);
    play::TapAwayWhatHoldsTheGame(driver);
  }
  Vec3 Hero() const { return hero->GetTransform().Position(); }
  float ViewHeight() const { return CameraManager::Instance()->Camera().transform.Position().y; }

  SceneObject* car = nullptr;
};

// Kept at 60 km/h up the first job's street and on straight over the coast road, as a driver who missed the turn:
// the bollards on the far side stop the pickup on the road's edge, short of the sand.
TEST_F(PlaySea, APickupAtSixtyOverTheCoastRoadStopsAtTheBollardsBeforeTheSand) {
  const Vec3 kerb = missions::FirstWheelsCarSpot();
  GetInAt(kerb + Vec3(0, 0.3f, 0), Vec3(1, 0, 0));
  const float coastRoad = 260, line = coastRoad + CityPlan::RoadHalfWidth(2) + CityPlan::kBollardSetBack;
  constexpr float kSixty = 60 / 3.6f;
  float atTheCoastRoad = 0;
  bool throttle = false;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        const float speed = BodySpeed(*car);
        const bool want = speed < kSixty - 0.3f || (throttle && speed < kSixty + 0.3f);
        if (want != throttle) driver.SetKey(Key::W, throttle = want);
        if (car->transform.Position().x < coastRoad) atTheCoastRoad = speed;
        play::TapAwayWhatHoldsTheGame(driver);
        return car->transform.Position().x > line - 4;
      },
      40))
      << "drove on east past the job's turn and onto the coast road";
  EXPECT_GT(atTheCoastRoad * 3.6f, 55) << "at about 60 km/h";
  driver.Wait(3);
  driver.SetKey(Key::W, false);
  play::ShotIfAsked(driver, "sea_bollards");
  const Vec3 stood = car->transform.Position();
  EXPECT_LT(stood.x, line) << "stopped at the bollards";
  EXPECT_GT(stood.y, CityPlan::kGroundHeight - 0.2f) << "on the road, not over the edge";
  EXPECT_FALSE(car->Get<DrivableVehicle>()->DeepInWater);
  EXPECT_LT(BodySpeed(*car), 1.5f);
  EXPECT_TRUE(interactions->inVehicle);
}

// Down the beach ramp, across the sand and into the sea: the engine dies, the pickup sinks and the hero drowns at
// the wheel. He gets out, comes up and swims back with the view above the water, and wades out onto the beach.
TEST_F(PlaySea, DrivenIntoTheSeaTheCarSinksAndTheHeroGetsOutAndSwimsBackToTheBeach) {
  const Landmark* ramp = SharedCityPlan().FindLandmark("BeachRampWest");
  ASSERT_NE(ramp, nullptr);
  const Vec3 road(ramp->position.x, CityPlan::kGroundHeight + 0.5f, ramp->position.y + 10);
  GetInAt(road, Vec3(0, 0, -1));
  DrivableVehicle& vehicle = *car->Get<DrivableVehicle>();
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return vehicle.DeepInWater; }, 15)) << "through the ramp and into the sea";
  driver.SetKey(Key::W, false);
  EXPECT_LT(car->transform.Position().z, -SharedCityPlan().islandHalfSize.y) << "off the beach";
  const float healthy = hero->Health.Current;
  driver.Wait(3);
  EXPECT_TRUE(DangerIndicator::Instance()->IsActive());
  EXPECT_LT(hero->Health.Current, healthy - 15) << "the water hurts him at the wheel";
  EXPECT_GT(hero->Health.Current, 0);
  if (ViewHeight() < CityPlan::kSeaLevel - UnderwaterEffect::kSurfaceMargin) {
    EXPECT_TRUE(UnderwaterEffect::Current()->effectEnabled) << "a view under the surface looks it";
  }
  play::ShotIfAsked(driver, "sea_sunk");

  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->IsSwiming; }, 5))
      << "out of the car and swimming";
  ASSERT_TRUE(driver.WaitUntil([&] { return Hero().y > CityPlan::kSeaLevel - 2; }, 5)) << "up at the surface";
  driver.Wait(0.5f);
  play::ShotIfAsked(driver, "sea_swimming");
  const float drenched = hero->Health.Current;
  EXPECT_GT(ViewHeight(), CityPlan::kSeaLevel) << "the view stays above the water";

  const Vec3 sand(ramp->position.x, CityPlan::kGroundHeight + 1.5f, -SharedCityPlan().islandHalfSize.y + 10);
  play::AimAt(driver, sand);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        return !hero->IsSwiming && hero->animController->AnimOnGround && Hero().y > CityPlan::kGroundHeight - 0.1f;
      },
      40))
      << "swims back and wades out; at " << Hero().x << " " << Hero().y << " " << Hero().z;
  driver.SetKey(Key::W, false);
  EXPECT_GE(hero->Health.Current, drenched) << "swimming costs stamina, not health";
  EXPECT_TRUE(vehicle.DeepInWater) << "the pickup stays down in the sea";
}

}  // namespace
}  // namespace bay
