#include <gtest/gtest.h>

#include "vehicles/animal/animal_rider_controller.h"

namespace bay {
namespace {

// The stick points where to go as seen from the view: the animal turns that way, at full lock from 45 degrees off
// its heading, and sets off at the stick's pace; held back towards the view it slows and backs up.
TEST(AnimalRider, TheStickPointsWhereToGoAsSeenFromTheView) {
  const Vec3 north(0, 0, 1), east(1, 0, 0);
  struct Case {
    const char* what;
    Vec3 heading, view;
    Vec2 stick;
    float throttle, steer;
  };
  const Case cases[] = {
      {"straight on", north, north, {0, 1}, 1, 0},
      {"half pushed", north, north, {0, 0.5f}, 0.5f, 0},
      {"let go", north, north, {0.05f, 0.05f}, 0, 0},
      {"a little right", north, north, {0.5f, 0.866f}, 1, 30.0f / 45},
      {"hard left", north, north, {-1, 0}, 1, -1},
      {"ahead of a view turned right", north, east, {0, 1}, 1, 1},
      {"left of a view turned right: straight on", north, east, {-1, 0}, 1, 0},
      {"behind, off to the right: turns at half pace", north, north, {1, -0.5f}, 0.5f, 1},
      {"held back", north, north, {0, -1}, -1, 0},
      {"held back and left", north, north, {-0.3f, -1}, -1, -0.3f},
  };
  for (const Case& c : cases) {
    const CarController::DriveInput drive = AnimalRiderController::RideTowards(c.heading, c.view, c.stick);
    EXPECT_NEAR(drive.throttle, c.throttle, 1e-3f) << c.what;
    EXPECT_NEAR(drive.steer, c.steer, 1e-3f) << c.what;
  }
}

}  // namespace
}  // namespace bay
