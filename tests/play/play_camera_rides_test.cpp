// The view from each kind of ride, frame by frame: boarding, away, backing up, the look turned up under the
// vehicle's tail, and off again. At no frame is the eye inside anything solid (the ridden vehicle included),
// behind something solid, or under the ground.

#include <string>

#include "play/vehicles_fixture.h"
#include "play/view_check.h"

namespace bay {
namespace {

/// A kind of ride, the spot it stands at, and where he stands to board it: right, up and forward of it (m).
struct Ride {
  const char* spot;
  VehicleType kind;
  Vec3 door;
};

class PlayCameraRides : public PlayVehicles, public ::testing::WithParamInterface<Ride> {
 protected:
  /// Runs `frames` frames, noting the first fault of the view and how many frames had one.
  void Watch(int frames, const std::string& what) {
    for (int i = 0; i < frames; ++i) {
      driver.Step();
      std::string why = play::ViewFault();
      if (why.empty()) continue;
      if (faults++ == 0) first = what + ": " + why;
    }
  }
  void Drive(Key key, float seconds, const std::string& what) {
    driver.SetKey(key, true);
    Watch(static_cast<int>(seconds * 60), what);
    driver.SetKey(key, false);
  }
  int faults = 0;
  std::string first;
};

TEST_P(PlayCameraRides, TheViewStaysOutOfTheWorldAndTheRideBoardingRidingLookingUpAndGettingOff) {
  const Ride& ride = GetParam();
  car = KindAtSpot(ride.spot, ride.kind);
  ASSERT_NE(car, nullptr);
  Transform& v = car->transform;
  hero->GetTransform().SetPosition(v.Position() + v.Right() * ride.door.x + Vec3(0, ride.door.y, 0) +
                                   v.Forward() * ride.door.z);
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 3)) << "the get-in button is offered";
  Press(Key::F);
  Watch(60, "boarding");
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "boarded";
  Watch(90, "aboard");
  Drive(Key::W, 2, "away");
  Drive(Key::S, 2, "backing up");
  // The look turned up as far as it goes: the view drops behind and under the vehicle's tail.
  play::DragOnTheLookPad(driver, {1000, 300}, {0, 400}, 20);
  Watch(20, "looking up");
  play::DragOnTheLookPad(driver, {1000, 300}, {0, -400}, 20);
  Watch(20, "looking down");
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 8));
  Press(Key::F);
  Watch(120, "getting off");
  EXPECT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 4)) << "off again";
  EXPECT_EQ(faults, 0) << first;
}

/// The helicopter on its pad, boarded by its cabin door.
class PlayHelicopterView : public PlayVehicles {
 protected:
  /// Walks up to the helicopter and presses the get-in key; none when it is not offered.
  SceneObject* BoardTheHelicopter() {
    SceneObject* heli = KindAtSpot("HelicopterSpot", VehicleType::Copter);
    if (!heli) return nullptr;
    Transform& h = heli->transform;
    hero->GetTransform().SetPosition(h.Position() - h.Right() * 2.4f + h.Forward() * 0.6f + Vec3(0, 0.1f, 0));
    if (!driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 3)) return nullptr;
    Press(Key::F);
    return heli;
  }
};

// Boarding the helicopter, the view stays with the pilot for a moment as he starts to climb into the cabin, then
// goes over to the helicopter.
TEST_F(PlayHelicopterView, TheViewGoesOverToTheHelicopterAMomentAfterThePilotTakesIt) {
  SceneObject* heli = BoardTheHelicopter();
  ASSERT_NE(heli, nullptr) << "the get-in is offered by the cabin";
  auto* vehicle = heli->Get<DrivableVehicle>();
  ASSERT_TRUE(driver.WaitUntil([&] { return vehicle->controller.Get() != nullptr; }, 8)) << "he takes the controls";
  CameraManager* camera = CameraManager::Instance();
  EXPECT_NE(camera->CameraTarget.Get(), heli) << "the view is still with him";
  driver.Wait(0.25f);
  EXPECT_EQ(camera->CameraTarget.Get(), heli) << "then with the helicopter";
}

// The helicopter flown nose down at full tilt: the view keeps its distance behind and above it. Looked at from
// beside the rotor hub, the rising tail boom came between and pulled the eye in to the cabin roof.
TEST_F(PlayHelicopterView, TheViewStaysBackFromAHelicopterFlownNoseDown) {
  constexpr float kAloft = 15, kBackOff = 9;  // m
  SceneObject* heli = BoardTheHelicopter();
  ASSERT_NE(heli, nullptr) << "the get-in is offered by the cabin";
  Transform& h = heli->transform;
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "boarded";
  const float ground = h.Position().y;
  driver.SetKey(Key::Space, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return h.Position().y > ground + kAloft; }, 20)) << "aloft";
  driver.SetKey(Key::Space, false);
  auto nearest = [&](Key key, float seconds) {
    float closest = 1e9f;
    driver.SetKey(key, true);
    driver.WaitUntil([&] {
      closest = std::min(closest, Distance(Camera::Main()->Owner().transform.Position(), h.Position()));
      return false;
    }, seconds);
    driver.SetKey(key, false);
    return closest;
  };
  EXPECT_GT(nearest(Key::W, 3), kBackOff) << "nose down, forward";
  driver.Wait(1);
  EXPECT_GT(nearest(Key::S, 3), kBackOff) << "nose up, back";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayCameraRides,
                         ::testing::Values(Ride{"TankSpot", VehicleType::Tank, {-2.8f, -0.4f, 0}},
                                           Ride{"MotorbikeSpot", VehicleType::Motorbike, {-1.6f, -0.2f, 0}},
                                           Ride{"BicycleSpot", VehicleType::Bicycle, {-1.6f, -0.2f, 0}},
                                           Ride{"HelicopterSpot", VehicleType::Copter, {-2.4f, 0.1f, 0.6f}}),
                         [](const auto& info) { return std::string(info.param.spot); });

}  // namespace
}  // namespace bay
