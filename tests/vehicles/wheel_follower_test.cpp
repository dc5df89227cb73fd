#include <gtest/gtest.h>

#include "../platform/physics/physics_fixture.h"
#include "vehicles/car/simple_wheel_controller.h"

namespace bay {
namespace {

/// A held body with one wheel of radius 0.4 under it, its model the wheel object's first child.
class WheelFollowerTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    SceneObject& root = SceneObject::Create("Cart");
    root.transform.SetPosition(kAir);
    body = &root.Add<Rigidbody>(200.0f);
    body->SetKinematic(true);
    root.Add<BoxCollider>(Vec3(1, 0.3f, 2), Vec3(0, 0.6f, 0));
    SceneObject& w = SceneObject::Create("Wheel", &root);
    w.transform.SetLocalPosition(Vec3(0.6f, 0, 0));
    wheel = &w.Add<WheelCollider>();
    wheel->radius = 0.4f;
    wheel->suspensionDistance = 0.2f;
    model = &SceneObject::Create("Model", &w);
    follower = &w.Add<SimpleWheelController>();
  }
  void Put(const Vec3& at) { body->Teleport(at, kQuatIdentity, true); }
  float Seconds(float s) {
    Steps(int(s / Time::FixedDelta() + 0.5f));
    return s;
  }

  static constexpr Vec3 kAir{0, 10, 0};
  static constexpr Vec3 kOnGround{0, 0.5f, 0};
  Rigidbody* body = nullptr;
  WheelCollider* wheel = nullptr;
  SceneObject* model = nullptr;
  SimpleWheelController* follower = nullptr;
};

// In the air the wheel grows by the step time every 0.1 s to half as big again, and on the ground it shrinks back at
// twice that rate; the model stands where the collider's wheel is.
TEST_F(WheelFollowerTest, TheRadiusGrowsInTheAirShrinksOnTheGroundAndTheModelFollows) {
  EXPECT_FLOAT_EQ(follower->startWheelRadius, 0.4f);
  EXPECT_FLOAT_EQ(follower->maxWheelRadius, 0.6f);
  Seconds(0.5f);
  EXPECT_FALSE(wheel->IsGrounded());
  EXPECT_NEAR(wheel->radius, 0.5f, 0.021f);
  Seconds(1.5f);
  EXPECT_GE(wheel->radius, 0.6f - 1e-4f);
  EXPECT_LE(wheel->radius, 0.62f + 1e-4f) << "overshoots by at most one step";
  Vec3 p;
  Quat q;
  wheel->WorldPose(&p, &q);
  EXPECT_LT(Distance(model->transform.Position(), p), 1e-4f);

  Put(kOnGround);
  Seconds(0.3f);
  EXPECT_TRUE(wheel->IsGrounded());
  EXPECT_LT(wheel->radius, 0.6f);
  EXPECT_GT(wheel->radius, 0.4f);
  Seconds(1);
  EXPECT_FLOAT_EQ(wheel->radius, 0.4f) << "and no smaller";

  Put(kAir);
  Seconds(1);
  ASSERT_GT(wheel->radius, 0.5f);
  follower->ResetWheelCollider();
  EXPECT_FLOAT_EQ(wheel->radius, 0.4f);
}

// A burst tyre has lost its radius for good: however long the wheel is in the air, it does not grow back.
TEST_F(WheelFollowerTest, ABurstTyreStaysFlatInTheAir) {
  wheel->radius = 0;
  Seconds(2);
  EXPECT_FALSE(wheel->IsGrounded());
  EXPECT_EQ(wheel->radius, 0);
}

// A bike's front wheel model keeps the fork's x and z wherever the collider is, and its height.
TEST_F(WheelFollowerTest, ABikeWheelModelHoldsToItsForkPoint) {
  SceneObject& fork = SceneObject::Create("Fork", &body->Owner());
  fork.transform.SetLocalPosition(Vec3(0.1f, 0.8f, 0.3f));
  follower->IsBikeWheel = true;
  follower->WheelPoint = fork;
  Put(kOnGround);
  Seconds(0.2f);
  Vec3 p;
  Quat q;
  wheel->WorldPose(&p, &q);
  const Vec3 at = model->transform.Position();
  const Vec3 f = fork.transform.Position();
  EXPECT_NEAR(at.x, f.x, 1e-4f);
  EXPECT_NEAR(at.z, f.z, 1e-4f);
  EXPECT_NEAR(at.y, p.y, 1e-4f);
  EXPECT_GT(std::abs(p.x - f.x), 0.4f) << "the collider stands elsewhere";
}

}  // namespace
}  // namespace bay
