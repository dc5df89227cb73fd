#pragma once
/// A player at the wheel for the playthroughs: steering a car along a route by the keys, and the route of the first
/// delivery job, from the kerb lane of the spawn's street past its avenue round two corners to the hospital.

#include <cmath>
#include <vector>

#include "content/city/city_plan.h"
#include "content/missions/island_missions.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/road_crossings.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"

namespace bay::play {

using roads::kFirstLane;
using roads::NearestCrossing;
using roads::NextCrossingEast;
using missions::FirstWheelsRoute;

/// Drives `car` by the keys along `route` as a player steers by what he sees: throttle and brake hold a speed
/// that drops for bends and for the last point, and the wheel turns towards the next point. Held up at a stand
/// (a parked car in the lane), he backs off with the wheel turned away and pulls out round it. Stops at the last one.
inline bool DriveAlong(GameDriver& driver, SceneObject& car, const std::vector<Vec3>& route, float seconds) {
  constexpr float kPassed = 7, kArrived = 3, kCruise = 11, kBend = 6, kArrival = 3.5f, kArrivalZone = 25;
  HeldKeys keys(driver);
  // Backed off from a car that holds him up, he lets it go first before pulling out: a traffic car waits while he
  // stands in its way, and driving straight back into it would hold them both for good.
  constexpr int kStuckFrames = 90, kBackFrames = 50, kLetGoFrames = 90;
  constexpr float kStand = 0.5f;
  size_t next = 0;
  bool arrived = false;
  int stuck = 0, backing = 0, lettingGo = 0;
  for (int frame = 0; frame < static_cast<int>(seconds * 60) && !arrived; ++frame) {
    Transform& t = car.transform;
    if (backing > 0) {
      // Reversing with the wheel turned left swings the nose right, out from the kerb lane.
      if (--backing == 0) lettingGo = kLetGoFrames;
      keys.Hold(0, Key::A);
      keys.Hold(1, Key::S);
      driver.Step();
      continue;
    }
    if (lettingGo > 0) {
      --lettingGo;
      keys.ReleaseAll();
      driver.Step();
      continue;
    }
    Vec3 to = route[next] - t.Position();
    to.y = 0;
    float distance = Length(to);
    bool last = next + 1 == route.size();
    if (!last && distance < kPassed) {
      ++next;
      continue;
    }
    float speed = BodySpeed(car);
    if (last && distance < kArrived) {
      arrived = true;
      break;
    }
    Vec3 ahead = Normalize(to);
    float side = Dot(ahead, t.Right()), along = Dot(ahead, t.Forward());
    keys.Hold(0, side > 0.06f ? Key::D : side < -0.06f ? Key::A : Key::None);
    float wanted = along < 0.9f ? kBend : kCruise;
    if (last && distance < kArrivalZone) wanted = kArrival;
    keys.Hold(1, speed < wanted - 0.5f ? Key::W : speed > wanted + 1.5f ? Key::S : Key::None);
    stuck = keys.Held(1) == Key::W && speed < kStand ? stuck + 1 : 0;
    if (stuck > kStuckFrames) {
      stuck = 0;
      backing = kBackFrames;
    }
    driver.Step();
    if (frame % 30 == 0) TapAwayWhatHoldsTheGame(driver);
  }
  keys.Hold(0, Key::None);
  // Brake to a stand, letting go before the car backs up.
  keys.Hold(1, Key::S);
  for (int frame = 0; frame < 300 && BodySpeed(car) > 0.4f; ++frame) driver.Step();
  keys.Hold(1, Key::None);
  return arrived;
}

}  // namespace bay::play
