/*
 * Drives a train through its pedals, its engine switch and a panel that holds the keys, and checks
 * how its speed answers. The fixture puts a spline follower 1000 along its track and hands it to a
 * manager. The tests choose a mode on the manager, let fixed steps pass, and read the outcome from
 * the follower's speed and distance, the manager's mode flags and whichever of the two direction
 * objects is active. A chosen mode stays on until another call replaces it, so one call is enough
 * for many seconds of running.
 */
#include <gtest/gtest.h>

#include <functional>

#include "../platform/physics/physics_fixture.h"
#include "platform/input/input.h"
#include "platform/system/spline_follower.h"
#include "vehicles/train/train_manager.h"

namespace bay {
namespace {

class TrainTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    SceneObject& train = SceneObject::Create("Train");
    follower = &train.Add<SplineFollower>();
    follower->spline = Spline({Vec3(0, 0, 0), Vec3(0, 0, 2000), Vec3(2000, 0, 2000), Vec3(2000, 0, 0)}, true);
    follower->SetDistance(1000);
    SceneObject& hub = SceneObject::Create("Hub");
    manager = &hub.Add<TrainManager>();
    manager->trainSpline = *follower;
    manager->forwarTrain = SceneObject::Create("Forward");
    manager->backwardTrain = SceneObject::Create("Backward");
    Steps(1);
  }
  void Seconds(float s) { Steps(static_cast<int>(s / Time::FixedDelta())); }
  // Looks before each step, so stepping stops at the first state that satisfies the condition and
  // the caller can examine that moment.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / Time::FixedDelta()); ++i) {
      if (done()) return true;
      Steps(1);
    }
    // One more look, or a condition met by the very last step would be reported as a failure.
    return done();
  }

  SplineFollower* follower = nullptr;
  TrainManager* manager = nullptr;
};

TEST_F(TrainTest, TheAcceleratorEasesTowardsCruisingSpeedAndReverseRunsBackThroughZero) {
  ASSERT_TRUE(manager->trainEngine) << "the engine runs from the start";
  manager->TrainAccelerator();
  Seconds(10);
  // 0.63 is 1 − 1/e, the share of the way an exponential approach covers in one time constant, so
  // this pins that constant to about ten seconds.
  EXPECT_NEAR(follower->speed, 0.63f * manager->trainMaxSpeed, 0.6f);
  EXPECT_GT(follower->Distance(), 1080) << "the follower carries the train along";
  EXPECT_TRUE(manager->forwarTrain->ActiveSelf());
  EXPECT_FALSE(manager->backwardTrain->ActiveSelf());

  manager->TrainReverse();
  EXPECT_FALSE(manager->trainAccelerator);
  Seconds(2);
  EXPECT_GT(follower->speed, 0) << "slows gradually";
  ASSERT_TRUE(StepUntil([&] { return follower->speed < 0; }, 30)) << "turns into reverse";
  // The loop above stops as soon as the speed turns negative; one more step gives the manager time
  // to swap the direction objects.
  Steps(1);
  EXPECT_FALSE(manager->forwarTrain->ActiveSelf());
  EXPECT_TRUE(manager->backwardTrain->ActiveSelf());

  manager->TrainBrake();
  Seconds(10);
  EXPECT_NEAR(follower->speed, 0, 0.2f);
  EXPECT_TRUE(manager->trainBrake);
  EXPECT_FALSE(manager->trainReverse);
}

TEST_F(TrainTest, WithTheEngineOffThePedalsDoNothingAndLeavingBrakesARunningTrain) {
  manager->TrainAccelerator();
  manager->TrainEngine();
  EXPECT_FALSE(manager->trainEngine);
  EXPECT_TRUE(manager->trainBrake) << "switching off forces the brake";
  EXPECT_FALSE(manager->trainAccelerator);
  manager->TrainAccelerator();
  EXPECT_FALSE(manager->trainAccelerator || manager->trainReverse) << "the gas pedal";
  manager->TrainReverse();
  EXPECT_FALSE(manager->trainAccelerator || manager->trainReverse) << "the reverse";
  manager->TrainEngine();
  EXPECT_TRUE(manager->trainEngine);
  EXPECT_TRUE(manager->trainBrake) << "the brake stays on when starting";
  // Puts the train under power again, so that getting out has a running mode to cancel.
  manager->TrainAccelerator();
  manager->GetOutOfTrain();
  EXPECT_TRUE(manager->trainBrake);
  EXPECT_FALSE(manager->trainAccelerator);
}

// The accelerator is a latched mode, not a held key: under a panel that holds the game's keys nobody can press the
// brake, so the train must brake by itself, and run on as chosen once the panel goes.
TEST_F(TrainTest, UnderAPanelThatHoldsTheKeysTheTrainBrakesAndRunsOnAfter) {
  Input input;
  manager->TrainAccelerator();
  Seconds(10);
  // Shows that the train was really moving before the panel came, so the later stop can't pass by
  // accident.
  const float cruising = follower->speed;
  ASSERT_GT(cruising, 15);
  SceneObject& notice = SceneObject::Create("HoldingNotice");
  notice.Add<HoldsGameKeys>();
  Seconds(10);
  EXPECT_LT(follower->speed, 0.2f) << "brakes to a stop";
  EXPECT_TRUE(manager->trainAccelerator) << "the chosen mode is kept";
  SceneObject::Destroy(notice);
  Seconds(5);
  EXPECT_GT(follower->speed, 5) << "and accelerates again";
}

}  // namespace
}  // namespace bay
