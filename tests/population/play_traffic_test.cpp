#include <gtest/gtest.h>

#include <map>

#include "app/game_driver.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic_probe.h"
#include "runtime/sectors/sector_manager.h"

namespace bay {
namespace {

// Civilian cars with seated drivers come out beyond a sector's reach around the camera, keep to their lanes on the
// road map, and go home once the camera has left their part of the city.
TEST(PlayPopulation, TrafficFlowsAlongTheLanesAndGoesHomeBehindTheCamera) {
  RegisterScenes();
  GameDriver driver({.scene = "CityTour", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  ASSERT_TRUE(driver.WaitUntil(
      [] {
        TrafficManager* t = TrafficManager::TryInstance();
        return t && t->currentVehicleCount >= t->MaxCountVehicles;
      },
      15));
  TrafficManager& traffic = TrafficManager::Instance();
  EXPECT_EQ(traffic.currentVehicleCount, static_cast<int>(traffic.spawnedVehicle.size()));
  const Vec3 camera = SectorManager::Instance().DynamicWorldCenter();
  std::map<const void*, Vec3> start;
  for (const CarProbe& car : ProbeTraffic()) {
    EXPECT_GT(Distance(car.position, camera), SectorManager::Instance().SectorSize * 0.9f);
    EXPECT_TRUE(car.seated) << "nobody at the wheel";
    EXPECT_TRUE(car.hasProxy);
    EXPECT_TRUE(car.driven);
    start[car.id] = car.position;
  }
  driver.Wait(8);
  int moved = 0;
  for (const CarProbe& car : ProbeTraffic()) {
    auto at = start.find(car.id);
    if (at == start.end()) continue;
    if (Distance(car.position, at->second) > 20) ++moved;
    EXPECT_LT(car.offLane, 2.5f) << "a car left its lane";
    EXPECT_GT(car.upY, 0.9f) << "a car tipped over";
  }
  EXPECT_GE(moved, 2) << "the traffic stands";

  SceneObject* cameraObject = SceneObject::Find("Main Camera");
  ASSERT_NE(cameraObject, nullptr);
  cameraObject->transform.SetPosition({280, 80, 280});
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        for (const CarProbe& car : ProbeTraffic())
          if (start.contains(car.id)) return false;
        return true;
      },
      15));
  EXPECT_EQ(traffic.currentVehicleCount, static_cast<int>(traffic.spawnedVehicle.size()));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
