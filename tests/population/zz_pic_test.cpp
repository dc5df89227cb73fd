/*
 * Boots the city scene, lets traffic run, then photographs up to six cars and prints their probe
 * values. Booting is the only thing asserted; the pictures and text are for a person to judge.
 */
#include <gtest/gtest.h>
#include "app/game_driver.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic_probe.h"
namespace bay {
TEST(ZzPic, Traffic) {
  RegisterScenes();
  GameDriver driver({.scene = "CityTour", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  driver.Wait(10);
  SceneObject* cam = SceneObject::Find("Main Camera");
  for (int k = 0; k < 6; ++k) {
    auto cars = ProbeTraffic();
    // An empty street uses up this turn, so fewer than six pictures may result.
    if (cars.empty()) { driver.Wait(1); continue; }
    // Wraps around: with 4 cars, k = 5 picks index 1.
    const CarProbe& c = cars[static_cast<size_t>(k) % cars.size()];
    Vec3 eye = c.position + Vec3(3.2f, 1.6f, 3.2f);
    cam->transform.SetPositionAndRotation(eye, LookRotation(Normalize(c.position - eye)));
    driver.Step(1);
    driver.Shot("/tmp/tr/p" + std::to_string(k) + ".png");
    std::printf("car %d at %.1f %.1f %.1f seated %d police %d off %.2f\n", k, c.position.x, c.position.y, c.position.z, c.seated, c.police, c.offLane);
    driver.Wait(1.5f);
  }
}
}
