// The tank's skid steering on a real tank: which track gets what torque for the stick, the holding brake when idle,
// the hard brake while rolling forward, and the ride's exhaust and wheel effects.

#include <gtest/gtest.h>

#include "../platform/physics/physics_fixture.h"
#include "content/layers.h"
#include "content/vehicles/kind_templates.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/wheel_collider.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "vehicles/tank/tank_controller.h"

namespace bay {
namespace {

class TankControllerTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Ground(200).layer = layers::kTerrain;
    SceneObject::Create("Pools").Add<PoolManager>();
    VirtualInput::RegisterAxis("Vertical");
    VirtualInput::RegisterAxis("Horizontal");
    kinds = BuildKindTemplates(nullptr);
    SceneObject& o = Instantiate(*kinds.tank, Vec3(0, 0.8f, 0), kQuatIdentity);
    tank = o.Get<DrivableTank>();
    Steps(40);  // settled on its wheels
    tank->Drive(nullptr);
    controller = dynamic_cast<TankController*>(tank->controller.Get());
  }
  void TearDown() override {
    VirtualInput::Clear();
    PhysicsFixture::TearDown();
  }
  void Stick(float throttle, float steer) {
    VirtualInput::SetAxis("Vertical", throttle);
    VirtualInput::SetAxis("Horizontal", steer);
    Steps(2);  // read in one step, driven in the next
  }
  static float Torque(const std::vector<Ref<WheelCollider>>& side) { return side.front()->motorTorque; }
  KindTemplates kinds;
  DrivableTank* tank = nullptr;
  TankController* controller = nullptr;
};

TEST_F(TankControllerTest, TheStickDrivesOneTrackAgainstTheOther) {
  ASSERT_NE(controller, nullptr);
  const float full = controller->EngineTorque;
  struct Case {
    const char* name;
    float throttle, steer;
    float left, right;  ///< Torque as a share of the full engine torque (the curve is about 1 at a standstill).
  } cases[] = {
      {"ahead", 1, 0, 1, 1},
      {"ahead and right", 1, 1, 1, 0},
      {"right on the spot", 0, 1, 1, -1},
      {"left on the spot", 0, -1, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stick(c.throttle, c.steer);
    for (const Ref<WheelCollider>& w : tank->WheelCollidersLeft) EXPECT_NEAR(w->motorTorque / full, c.left, 0.06f);
    for (const Ref<WheelCollider>& w : tank->WheelCollidersRight) EXPECT_NEAR(w->motorTorque / full, c.right, 0.06f);
    Stick(0, 0);
    Steps(60);
  }
}

TEST_F(TankControllerTest, IdleHoldsTheTracksAndPullingBackWhileRollingBrakesHard) {
  ASSERT_NE(controller, nullptr);
  Stick(0, 0);
  for (const Ref<WheelCollider>& w : controller->allWheelColliders)
    EXPECT_FLOAT_EQ(w->brakeTorque, controller->BrakeTorque / 5) << "held while idle and slow";
  VirtualInput::SetAxis("Vertical", 1);
  Steps(150);
  ASSERT_GT(controller->allWheelColliders.front()->Rpm(), TankController::kMinSpeedToHardBrake) << "rolling ahead";
  Stick(-1, 0);
  for (const Ref<WheelCollider>& w : controller->allWheelColliders)
    EXPECT_FLOAT_EQ(w->brakeTorque, controller->BrakeTorque) << "the stick back brakes";
  EXPECT_FALSE(controller->reversing);
}

TEST_F(TankControllerTest, TheRideSmokesUntilTheEngineDiesOrTheDriverLeaves) {
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->initedNormalExhaustGas && controller->initedHeavyExhaustGas) << "both plumes on";
  EXPECT_EQ(controller->wheelParticles.size(), controller->allWheelColliders.size()) << "dust at every wheel";
  controller->DisableEngine();
  EXPECT_FALSE(controller->initedNormalExhaustGas || controller->initedHeavyExhaustGas);
  EXPECT_TRUE(controller->wheelParticles.empty()) << "a dead engine gives no smoke";
  tank->GetOut();
  tank->Drive(nullptr);
  controller = dynamic_cast<TankController*>(tank->controller.Get());
  ASSERT_NE(controller, nullptr);
  SceneObject* plume = controller->initedNormalExhaustGas.Get();
  ASSERT_NE(plume, nullptr) << "a new ride smokes again";
  tank->GetOut();
  EXPECT_FALSE(plume->ActiveSelf()) << "back in its pool once the driver is out";
  for (const Ref<WheelCollider>& w : tank->WheelCollidersLeft) EXPECT_EQ(w->motorTorque, 0);
}

// The turret steers by which side of it the target lies, except where that would take it across the rear, past its
// 160-degree stop: then it swings the long way round at full torque.
TEST_F(TankControllerTest, TheTurretTurnsTowardsTheTargetTheWayItsStopsAllow) {
  ASSERT_TRUE(tank->Tower);
  TankGunController* gun = &SceneObject::Create("Gun").Add<TankGunController>();
  gun->Init(*tank, nullptr);
  Transform& hull = tank->GetTransform();
  Transform& tower = tank->Tower->transform;
  auto around = [&](float degrees) {
    return tower.Position() + QuatFromEuler(Vec3(0, degrees, 0)) * hull.Forward() * 20.0f;
  };
  struct Case {
    float tower, target, steer;
  } cases[] = {
      {0, 30, 0.5f},      // ahead and to the right: by the sine of the angle
      {0, -90, -1},       // square to the left
      {100, 140, 0.64f},  // round to the right, short of the stop
      {-150, 120, 1},     // the short way crosses the rear: the long way, rightwards
      {150, -120, -1},    // and leftwards
      {100, -175, 0.996f},  // in the gap behind: to the stop on its own side, by the shorter way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turret at " << c.tower << ", target at " << c.target);
    tower.SetRotation(hull.Rotation() * QuatFromEuler(Vec3(0, c.tower, 0)));
    gun->MoveBarrel(around(c.target));
    EXPECT_NEAR(gun->inputSteer, c.steer, 0.02f);
  }
}

}  // namespace
}  // namespace bay
