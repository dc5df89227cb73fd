// Taking a car that a traffic driver is driving, and leaving it slow and fast, in the city and by input only. The
// hero is put on the street by the game's own teleport; from then on only keys act.

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "player/motor/animation_controller.h"
#include "population/traffic_probe.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

class PlayPlayerCarJack : public play::HeroInTheCity {
 protected:
  /// A traffic car under way with its driver at the wheel.
  DrivableVehicle* DrivenCar() {
    DrivableVehicle* car = nullptr;
    driver.WaitUntil([&] { return FirstSeatedDriver(&car) != nullptr && PoseOf(*car).speed > 3; }, 15);
    return car;
  }
  /// Puts the hero in the car's lane ahead of it, facing it; it stops for him, creeping up until its short box at
  /// rest just reaches him.
  ::testing::AssertionResult StandInItsWay(DrivableVehicle& car) {
    CarPose pose = PoseOf(car);
    interactions->TeleportPlayerToPosition(pose.position + pose.forward * 12.f, LookRotation(-pose.forward));
    if (!driver.WaitUntil([&] { return PoseOf(car).speed < 0.3f; }, 6))
      return ::testing::AssertionFailure() << "the car does not stop for him";
    driver.Wait(3);
    return ::testing::AssertionSuccess();
  }
  /// Presses get-in with the car offered, and waits until he sits at the wheel.
  ::testing::AssertionResult TakeIt(DrivableVehicle& car) {
    if (!driver.WaitUntil([&] { return play::Shows("GetInVehicle") && interactions->LastDrivableVehicle.Get() == &car; },
                          2))
      return ::testing::AssertionFailure() << "the car is not offered";
    Press(driver, Key::F);
    if (!driver.WaitUntil([&] { return interactions->inVehicle; }, 8))
      return ::testing::AssertionFailure() << "he never takes it";
    takenAt = Time::Now();
    if (!driver.WaitUntil([&] { return interactions->sitInVehicle; }, 4))
      return ::testing::AssertionFailure() << "he never sits";
    return ::testing::AssertionSuccess();
  }
  bool OnFoot() const {
    return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr && hero->Owner().ActiveInHierarchy() &&
           hero->IsActiveAndEnabled() && !hero->CurrentRagdoll();
  }

  double takenAt = 0;
};

// The car stops for him in its lane: get-in drags its driver out and seats the hero; the get-out button comes 5 s
// after the take-over. Left at a standstill, he steps out beside it on his feet.
TEST_F(PlayPlayerCarJack, TheDriverIsDraggedOutGetOutComesAfterFiveSecondsAndLeftStandingHeStepsOut) {
  DrivableVehicle* car = DrivenCar();
  ASSERT_NE(car, nullptr) << "traffic comes by";
  ASSERT_TRUE(StandInItsWay(*car));
  ASSERT_TRUE(ProbeVehicle(*car).hasDummyDriver);
  ASSERT_TRUE(TakeIt(*car));
  // Taking the wheel from a driver, he is slid to the drag-out point rather than the door he walked to.
  const auto& points = car->VehiclePoints.EnterFromPositions;
  ASSERT_GT(points.size(), 3u);
  EXPECT_TRUE(interactions->forceEnter);
  EXPECT_LT(Distance(hero->GetTransform().Position(), points[3]->transform.Position()), 0.1f) << "at the drag-out point";
  EXPECT_TRUE(driver.WaitUntil([&] { return !ProbeVehicle(*car).hasDummyDriver; }, 4)) << "the driver is dragged out";
  EXPECT_FALSE(ProbeVehicle(*car).trafficDriven);
  EXPECT_EQ(hero->GetTransform().Parent(), &car->GetTransform()) << "he rides in it";
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 7)) << "get-out is offered";
  EXPECT_NEAR(Time::Now() - takenAt, 5.0, 0.25) << "5 s after the take-over";

  ASSERT_LT(BodySpeed(car->Owner()), 1);
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return OnFoot(); }, 4)) << "he steps out";
  EXPECT_LT(Distance(hero->GetTransform().Position(), car->GetTransform().Position()), 4) << "beside the car";
  driver.Wait(1);
  EXPECT_TRUE(OnFoot()) << "on his feet, not thrown";
}

// Taken and driven to 15 m/s or more, the car is left by a dive: he is out of it at once and falls as a ragdoll
// when the 1.05 s jump-out ends, not before.
TEST_F(PlayPlayerCarJack, LeftAtSpeedHeDivesOutAndFallsAsARagdollWhenTheJumpEnds) {
  DrivableVehicle* car = DrivenCar();
  ASSERT_NE(car, nullptr) << "traffic comes by";
  ASSERT_TRUE(StandInItsWay(*car));
  ASSERT_TRUE(TakeIt(*car));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 7));
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return BodySpeed(car->Owner()) >= 16; }, 10)) << "up to speed";
  const double pressed = Time::Now();
  Press(driver, Key::F);
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 0.5f)) << "out at once";
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 2)) << "thrown as a ragdoll";
  EXPECT_NEAR(Time::Now() - pressed, 1.05, 0.12) << "when the jump-out ends";
  EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
  ASSERT_TRUE(driver.WaitUntil([&] { return OnFoot(); }, 15)) << "and he gets up again";
}

// Asked for while the car drives on at 11 m/s, get-in starts the run to its door; the car does not wait, so once it
// is 15 m off he gives up and is still on foot, with nothing taken.
TEST_F(PlayPlayerCarJack, ACarThatDrivesOnOutrunsHimAndTheRunToItsDoorIsGivenUp) {
  DrivableVehicle* car = DrivenCar();
  ASSERT_NE(car, nullptr) << "traffic comes by";
  CarPose pose = PoseOf(*car);
  interactions->TeleportPlayerToPosition(pose.position - pose.right * 2.6f + pose.forward * 14.f,
                                         LookRotation(-pose.right));
  ASSERT_TRUE(driver.WaitUntil([&] { return play::Shows("GetInVehicle") && interactions->LastDrivableVehicle.Get() == car; },
                               4))
      << "offered as it passes";
  ASSERT_GT(PoseOf(*car).speed, 5);
  Press(driver, Key::F);
  EXPECT_TRUE(hero->MoveToCar) << "he runs for its door";
  ASSERT_TRUE(driver.WaitUntil([&] { return !hero->MoveToCar; }, 6)) << "and gives up";
  EXPECT_GT(Distance(hero->GetTransform().Position(), PoseOf(*car).position), 15);
  EXPECT_FALSE(interactions->inVehicle);
  EXPECT_TRUE(ProbeVehicle(*car).hasDummyDriver) << "its driver drives on";
  EXPECT_TRUE(OnFoot());
}

// Taking off on the run to a car's door ends the run: in the air the flight is his to steer.
TEST_F(PlayPlayerCarJack, TakingOffOnTheRunToACarsDoorEndsTheRun) {
  DrivableVehicle* car = DrivenCar();
  ASSERT_NE(car, nullptr) << "traffic comes by";
  ASSERT_TRUE(StandInItsWay(*car));
  ASSERT_TRUE(driver.WaitUntil([&] { return play::Shows("GetInVehicle"); }, 4));
  auto* motor = hero->Owner().Get<AnimationController>();
  ASSERT_NE(motor, nullptr);
  motor->UseSuperFly = true;
  Press(driver, Key::F);
  ASSERT_TRUE(hero->MoveToCar) << "he runs for its door";
  VirtualInput::PressButton("Fly");
  driver.Step();
  VirtualInput::ReleaseButton("Fly");
  ASSERT_TRUE(driver.WaitUntil([&] { return motor->IsSuperFlying; }, 0.5f)) << "he takes off";
  EXPECT_FALSE(hero->MoveToCar);
  EXPECT_FALSE(interactions->inVehicle);
}

// On the run to a car's door he neither aims nor strikes: held fire leaves the motor's attack request empty until
// the run ends.
TEST_F(PlayPlayerCarJack, HeldFireNeitherAimsNorStrikesWhileHeRunsToACarsDoor) {
  DrivableVehicle* car = DrivenCar();
  ASSERT_NE(car, nullptr) << "traffic comes by";
  ASSERT_TRUE(StandInItsWay(*car));
  ASSERT_TRUE(driver.WaitUntil([&] { return play::Shows("GetInVehicle"); }, 4));
  auto* motor = hero->Owner().Get<AnimationController>();
  ASSERT_NE(motor, nullptr);
  Press(driver, Key::F);
  ASSERT_TRUE(hero->MoveToCar) << "he runs for its door";
  VirtualInput::PressButton("Fire");
  int steps = 0;
  for (; hero->MoveToCar && steps < 200; ++steps) {
    driver.Step();
    if (!hero->MoveToCar) break;
    const AttackState& request = motor->CurrentInput().attackState;
    EXPECT_FALSE(request.Aim);
    EXPECT_EQ(request.meleeAttackState, MeleeAttackState::None);
  }
  VirtualInput::ReleaseButton("Fire");
  EXPECT_GT(steps, 1) << "the run lasted a while";
}

}  // namespace
}  // namespace bay
