// The combat brain's frame layer on its own: how it bends its way round what its sensors touch, and how long it
// holds its aim.
#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "population/smart/smart_humanoid_controller.h"

namespace bay {
namespace {

class SmartBrainFrame : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    brain = &SceneObject::Create("Brain").Add<SmartHumanoidController>();
    Steps(1);  // a frame, so that the frame time is the physics step
  }
  SmartHumanoidController* brain = nullptr;
};

const Vec3 kAhead(0, 0, 1);

TEST_F(SmartBrainFrame, ABlockedFrontVeersAwayFromTheBlockedSideAndHoldsTheVeer) {
  const Vec3 left = Normalize(Vec3(-1, 0, 1)), right = Normalize(Vec3(1, 0, 1));
  const struct {
    const char* what;
    bool front, rightSide, leftSide;
    Vec3 expected;
  } cases[] = {
      {"nothing ahead", false, true, false, kAhead},
      {"ahead only", true, false, false, right},
      {"ahead and on the right", true, true, false, left},
      {"ahead and on the left", true, false, true, right},
      {"ahead and both sides", true, true, true, right},
  };
  for (const auto& c : cases) {
    brain->evadeTimer = 0;
    brain->stashedMoveVector = kVec3Zero;
    brain->frontBlocked = c.front;
    brain->rightBlocked = c.rightSide;
    brain->leftBlocked = c.leftSide;
    const Vec3 v = brain->CalculateMoveVectorWithObstaclesAvoid(kAhead, true, SmartHumanoidController::EvadeTime);
    EXPECT_NEAR(Distance(v, c.expected), 0, 1e-5f) << c.what;
  }

  // Once the way is clear the veer is kept for its evade time: a second on a path, five while fleeing.
  const float step = Time::FixedDelta();
  for (float evadeTime : {SmartHumanoidController::EvadeTime, SmartHumanoidController::RunOutEvadeTime}) {
    brain->evadeTimer = 0;
    brain->stashedMoveVector = kVec3Zero;
    brain->frontBlocked = true;
    brain->rightBlocked = true;
    brain->leftBlocked = false;
    brain->CalculateMoveVectorWithObstaclesAvoid(kAhead, true, evadeTime);
    brain->DropSensorStatus();
    int veering = 0;
    while (veering < 1000 && Distance(brain->CalculateMoveVectorWithObstaclesAvoid(kAhead, true, evadeTime), left) < 1e-5f)
      ++veering;
    EXPECT_NEAR(static_cast<float>(veering) * step, evadeTime, 2 * step) << evadeTime;
    EXPECT_EQ(brain->stashedMoveVector, kVec3Zero);
  }
}

TEST_F(SmartBrainFrame, AimIsHeldTwoSecondsAfterItIsDroppedAndAFriendInTheLineStartsASidestep) {
  auto frame = [&](bool aim, RangedAttackState ranged = RangedAttackState::None) {
    AttackState state;
    state.Aim = aim;
    state.rangedAttackState = ranged;
    brain->UpdateAttack(state);
    return state.Aim;
  };
  EXPECT_TRUE(frame(true));
  EXPECT_TRUE(frame(false)) << "just dropped";
  Steps(95);
  EXPECT_TRUE(frame(false)) << "1.9 s on";
  Steps(10);
  EXPECT_FALSE(frame(false)) << "2.1 s on";
  // Wanting it again inside the hold leaves no gap, and the hold starts over when it is dropped again.
  EXPECT_TRUE(frame(true));
  EXPECT_TRUE(frame(false));
  Steps(50);
  EXPECT_TRUE(frame(true));
  EXPECT_TRUE(frame(false));
  Steps(95);
  EXPECT_TRUE(frame(false)) << "held from the last drop";

  EXPECT_EQ(brain->strafeTimer, 0);
  frame(true, RangedAttackState::ShootInFriendly);
  EXPECT_EQ(brain->strafeTimer, SmartHumanoidController::StrafeTime);
}

}  // namespace
}  // namespace bay
