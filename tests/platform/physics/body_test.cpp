/*
 * These tests drive rigid bodies through a fixture world, stepping it by hand and comparing
 * positions and velocities with values worked out beforehand. A step is 0.02 s, and the expected
 * numbers rest on that. The usual path is to build an object with a collider and a body, queue or
 * set motion, call Steps, then read the body or its transform; some checks skip the step on
 * purpose, to show that a change takes effect at once. Layers, queries, sleeping colliders left by
 * disabled bodies and refused input are checked against the same shared world.
 */
#include "physics_fixture.h"

namespace bay {
namespace {

using BodyTest = PhysicsFixture;

// With gravity and angular drag off, velocity changes only through what the test itself does;
// tests that need a fall switch gravity back on. The radius of 0.5 explains the resting heights
// below: on ground at y 0 the centre settles at 0.5. The scene object owns the body, so the
// reference is good only while that object lives.
Rigidbody& FreeBody(const char* name, float mass, const Vec3& at = Vec3(0, 10, 0)) {
  SceneObject& o = SceneObject::Create(name);
  o.transform.SetPosition(at);
  o.Add<SphereCollider>(0.5f);
  auto& rb = o.Add<Rigidbody>(mass);
  rb.SetUseGravity(false);
  rb.SetAngularDrag(0);
  return rb;
}

TEST_F(BodyTest, ForceModesQueueUntilTheStepAndAPlainForceLastsOneStep) {
  auto& rb = FreeBody("b", 2.0f);
  rb.AddForce(Vec3(10, 0, 0));
  EXPECT_EQ(rb.Velocity(), Vec3(0));  // queued, not applied yet
  Steps(1);
  // 10 N on 2 kg for one 0.02 s step gives 5 × 0.02 = 0.1 m/s.
  EXPECT_NEAR(rb.Velocity().x, 10.0f / 2.0f * 0.02f, 1e-5f);
  Steps(1);
  // Were the force still acting, this second step would have brought it to 0.2.
  EXPECT_NEAR(rb.Velocity().x, 0.1f, 1e-5f);

  rb.SetVelocity(Vec3(0));
  rb.AddForce(Vec3(0, 0, 4), ForceMode::Impulse);
  rb.SetVelocity(Vec3(0));  // setting velocity keeps what is queued
  Steps(1);
  // An impulse is divided by mass but not scaled by the step: 4 / 2 = 2 m/s.
  EXPECT_NEAR(rb.Velocity().z, 2.0f, 1e-5f);

  rb.SetVelocity(Vec3(0));
  rb.AddForce(Vec3(0, 3, 0), ForceMode::VelocityChange);
  for (int i = 0; i < 50; ++i) {
    // Acceleration lasts one step as a plain force does, so it is queued anew each time: 50 × 1 ×
    // 0.02 = 1 m/s. Dividing by the 2 kg mass would leave 0.5.
    rb.AddForce(Vec3(1, 0, 0), ForceMode::Acceleration);
    Steps(1);
  }
  EXPECT_NEAR(rb.Velocity().y, 3.0f, 1e-4f);  // mass plays no part
  EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-4f);

  rb.SetVelocity(Vec3(0));
  rb.SetAngularVelocity(Vec3(0));
  // The lever arm (1, 0, 0) crossed with the impulse (0, 0, 1) gives (0, -1, 0), hence the
  // negative spin about y. The centre still gains the full 1 / 2 = 0.5 m/s.
  rb.AddForceAtPosition(Vec3(0, 0, 1), rb.WorldCenterOfMass() + Vec3(1, 0, 0), ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(rb.Velocity().z, 0.5f, 1e-4f);
  EXPECT_LT(rb.AngularVelocity().y, -0.1f);  // pushed forward on its right side, it turns left
}

TEST_F(BodyTest, DragIsARatePerSecond) {
  auto& rb = FreeBody("b", 1.0f);
  rb.SetDrag(1.0f);
  rb.SetVelocity(Vec3(10, 0, 0));
  Steps(1);
  // Drag divides the velocity by 1 + drag × step, giving 9.804. The tolerance is tight enough to
  // reject multiplying by 1 - 0.02, which gives 9.800.
  EXPECT_NEAR(rb.Velocity().x, 10.0f / (1.0f + 0.02f), 1e-3f);
  Steps(49);
  // Fifty divisions leave about 3.715 m/s, distinguishable from a true exponential decay, which
  // would leave 3.679.
  EXPECT_NEAR(rb.Velocity().x, 10.0f * std::pow(1.02f, -50.0f), 0.02f);
}

TEST_F(BodyTest, RotationLocksHoldOnTheBodysOwnAxesAfterItTurns) {
  auto& rb = FreeBody("bike", 100.0f);
  rb.SetLocks(kLockRotationZ);
  // The turn separates the two readings of the lock. Held on world z, it would let the roll below
  // through, now about world x, and stop the pitch instead.
  rb.GetTransform().SetRotation(AngleAxis(90, kVec3Up));  // its own z now points along world x
  Steps(1);
  rb.AddRelativeTorque(Vec3(0, 0, 50), ForceMode::Impulse);  // roll: held
  Steps(5);
  EXPECT_LT(Length(rb.AngularVelocity()), 1e-4f);
  rb.AddRelativeTorque(Vec3(20, 0, 0), ForceMode::Impulse);  // pitch: free
  Steps(5);
  // Angular velocity is in world space, so it is turned back into the body's axes before the
  // locked one is checked.
  Vec3 local = Inverse(rb.Rotation()) * rb.AngularVelocity();
  EXPECT_GT(std::abs(local.x), 0.1f);
  EXPECT_LT(std::abs(local.z), 1e-4f);
  rb.SetAngularVelocity(Vec3(0, 0, 100));
  // Read without a step, so the setter itself must apply the cap.
  EXPECT_LE(Length(rb.AngularVelocity()), Rigidbody::kDefaultMaxAngularVelocity + 1e-4f);
}

TEST_F(BodyTest, AHugeSpinImpulseIsCappedBeforeTheBodyMeetsWhatItRestsOn) {
  // A car-sized box on the ground, spun about its length as a blast beside it spins a car.
  Ground();
  SceneObject& o = SceneObject::Create("car");
  o.transform.SetPosition(Vec3(0, 0.7f, 0));
  o.Add<BoxCollider>(Vec3(2, 1.4f, 4.5f));
  auto& rb = o.Add<Rigidbody>(1500.0f);
  Steps(20);
  // A uniform box of this size has about 1500 / 12 × (2² + 1.4²) = 745 kg m² about its length, so
  // uncapped this impulse would mean some 3500 rad/s and corners striking the ground at kilometres
  // per second.
  rb.AddTorque(Vec3(0, 0, 2.6e6f), ForceMode::Impulse);
  float highest = 0, fastestUp = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    // Peaks are gathered after every step, since a brief launch could be over by the last one.
    highest = std::max(highest, rb.Position().y);
    fastestUp = std::max(fastestUp, rb.Velocity().y);
  }
  // Rolling at the cap lifts its centre by about half its width, not into the sky.
  EXPECT_LT(highest, 3.0f);
  EXPECT_LT(fastestUp, 10.0f);
}

TEST_F(BodyTest, TransformWritesMoveTheBodyAtOnceAndKeepItsVelocity) {
  auto& rb = FreeBody("b", 1.0f);
  rb.SetVelocity(Vec3(1, 0, 0));
  Steps(1);
  rb.GetTransform().SetPosition(Vec3(50, 10, 0));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(50, 20, 0), kVec3Down, &hit));  // seen before any step
  EXPECT_EQ(hit.rigidbody, &rb);
  Steps(1);
  EXPECT_NEAR(rb.GetTransform().Position().x, 50.02f, 1e-4f);
  EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-5f);
  // The last argument drops the velocity, unlike the transform write above, which keeps it.
  rb.Teleport(Vec3(0, 10, 0), kQuatIdentity, true);
  Steps(1);
  EXPECT_EQ(rb.Velocity(), Vec3(0));

  // Interpolation keeps the last two poses.
  rb.SetVelocity(Vec3(0, 0, 5));
  Steps(2);
  Pose half = rb.InterpolatedPose(0.5f);
  EXPECT_NEAR(half.position.z, (rb.PreviousPose().position.z + rb.CurrentPose().position.z) * 0.5f, 1e-5f);
  // The two poses are one step apart: 5 m/s × 0.02 s = 0.1 m.
  EXPECT_NEAR(rb.CurrentPose().position.z - rb.PreviousPose().position.z, 0.1f, 1e-4f);
}

TEST_F(BodyTest, NonFiniteInputIsRefusedLoggedAndLeavesTheWorldSound) {
  Ground();
  auto& rb = FreeBody("b", 1.0f, Vec3(0, 2, 0));
  rb.SetUseGravity(true);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Created before the first bad call so that it collects every refusal.
  ErrorCatcher errors;
  rb.AddForce(Vec3(nan, 0, 0));
  rb.AddTorque(Vec3(0, std::numeric_limits<float>::infinity(), 0));
  rb.SetVelocity(Vec3(0, nan, 0));
  rb.MovePosition(Vec3(nan));
  rb.Owner().Get<SphereCollider>()->SetRadius(nan);
  Steps(1);
  rb.GetTransform().SetPosition(Vec3(nan, 0, 0));
  Steps(100);
  // Force, torque, velocity, move target, radius and transform position make six. The exact count
  // also shows that a refused value is not reported again on later steps.
  EXPECT_EQ(errors.errors.size(), 6u);
  EXPECT_NE(errors.errors.front().find("non-finite force"), std::string::npos);
  EXPECT_TRUE(IsFinite(rb.Position()));
  // A rest height of 0.5 shows the collider kept its old radius.
  EXPECT_NEAR(rb.Position().y, 0.5f, 0.02f);  // fell and landed as usual
  EXPECT_TRUE(IsFinite(rb.GetTransform().Position()));
}

TEST_F(BodyTest, LayerMatrixDecidesWhatCollides) {
  Physics::IgnoreLayerCollision(8, 9);
  // Asked in the opposite order to the call above: the matrix is symmetric, and ignoring a pair
  // leaves each layer's contact with itself alone.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
  EXPECT_FALSE(LayerMask::Contains(Physics::CollisionMaskOf(8), 9));
  // The shelf's top is at 2 + 0.1 = 2.1, so a sphere rests on it at 2.6 and a 0.2 m box at 2.2.
  StaticBox("shelf", Vec3(0, 2, 0), Vec3(4, 0.2f, 4)).layer = 9;
  Ground();
  auto& ghost = FreeBody("ghost", 1, Vec3(-1, 4, 0));
  ghost.Owner().layer = 8;
  ghost.SetUseGravity(true);
  auto& solid = FreeBody("solid", 1, Vec3(1, 4, 0));
  solid.SetUseGravity(true);
  // A body whose child collider is on an ignored layer: that child passes through, the other child lands.
  SceneObject& cart = SceneObject::Create("cart");
  cart.transform.SetPosition(Vec3(0, 4, 1.5f));
  auto& cartBody = cart.Add<Rigidbody>(1.0f);
  SceneObject& low = SceneObject::Create("low", &cart);
  low.layer = 8;
  low.transform.SetLocalPosition(Vec3(0, -0.5f, 0));
  low.Add<BoxCollider>(Vec3(0.2f));
  SceneObject& high = SceneObject::Create("high", &cart);
  high.transform.SetLocalPosition(Vec3(0, 0.5f, 0));
  high.Add<BoxCollider>(Vec3(0.2f));
  Steps(150);
  EXPECT_NEAR(ghost.Position().y, 0.5f, 0.02f);           // through the shelf, onto the ground
  EXPECT_NEAR(solid.Position().y, 2.6f, 0.02f);           // on the shelf
  EXPECT_NEAR(high.transform.Position().y, 2.2f, 0.03f);  // resting on the shelf, its ghost child below it
  EXPECT_NEAR(cartBody.Velocity().y, 0.0f, 0.01f);
}

TEST_F(BodyTest, KinematicBodyPushesAndMassCentreChangesKeepThePose) {
  Ground();
  SceneObject& pusher = SceneObject::Create("pusher");
  pusher.transform.SetPosition(Vec3(-3, 0.5f, 0));
  pusher.Add<BoxCollider>(Vec3(1));
  auto& kin = pusher.Add<Rigidbody>(10.0f);
  kin.SetKinematic(true);
  auto& crate = FreeBody("crate", 1.0f, Vec3(0, 0.5f, 0));
  crate.SetUseGravity(true);
  for (int i = 0; i < 100; ++i) {
    // Each target is 0.04 m further on, a push of 2 m/s, and the last is -3 + 0.04 × 100 = 1.
    kin.MovePosition(Vec3(-3 + 0.04f * static_cast<float>(i + 1), 0.5f, 0));
    Steps(1);
  }
  EXPECT_NEAR(pusher.transform.Position().x, 1.0f, 1e-4f);
  EXPECT_GT(crate.Position().x, 1.4f);

  Vec3 before = crate.Position();
  // Position is the object's origin, not its mass centre, so moving the mass centre must not shift
  // it. The offset is in body space, and the crate has rolled, hence the rotation in the last
  // check.
  crate.SetCenterOfMass(Vec3(0, -0.3f, 0));
  EXPECT_NEAR(Distance(crate.Position(), before), 0.0f, 1e-5f);
  EXPECT_NEAR(Distance(crate.WorldCenterOfMass(), before + crate.Rotation() * Vec3(0, -0.3f, 0)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(BodyTest, FastBodiesSweepAndCollidersFollowTheirParentBody) {
  StaticBox("wall", Vec3(0, 1, 10), Vec3(4, 4, 0.2f));
  auto shoot = [&](CollisionDetection mode, float x) {
    SceneObject& o = SceneObject::Create("bullet");
    o.transform.SetPosition(Vec3(x, 1, 0));
    o.Add<SphereCollider>(0.05f);
    auto& rb = o.Add<Rigidbody>(0.05f);
    rb.SetUseGravity(false);
    rb.SetDetection(mode);
    rb.AddForce(Vec3(0, 0, 150), ForceMode::VelocityChange);  // 3 m a step
    return &rb;
  };
  Rigidbody* swept = shoot(CollisionDetection::Continuous, -1);
  // The wall is 0.2 m thick around z 10. Moving 3 m a step, this one stands at 9 and then at 12,
  // so no step finds it touching. The two fly at different x to stay clear of each other.
  Rigidbody* plain = shoot(CollisionDetection::Discrete, 1);
  Steps(10);
  EXPECT_LT(swept->Position().z, 10.0f);
  EXPECT_GT(plain->Position().z, 10.0f);  // what sweeping is for

  // A child collider belongs to its parent's body; unparented, it becomes static; put back, it rejoins.
  auto& car = FreeBody("car", 100.0f, Vec3(20, 0, 0));
  SceneObject& wheel = SceneObject::Create("wheel", &car.Owner());
  wheel.transform.SetLocalPosition(Vec3(1, 0, 0));
  auto& tyre = wheel.Add<SphereCollider>(0.3f);
  Steps(1);
  EXPECT_EQ(tyre.AttachedRigidbody(), &car);
  wheel.SetParent(nullptr);
  Steps(1);
  EXPECT_EQ(tyre.AttachedRigidbody(), nullptr);
  RaycastHit hit;
  // Unparenting kept the wheel at world x 21, beyond the car's own sphere, which ends at 20.5, so
  // the ray can meet only the wheel.
  ASSERT_TRUE(Physics::Raycast(Vec3(21, 5, 0), kVec3Down, &hit));
  EXPECT_EQ(hit.rigidbody, nullptr);
  wheel.SetParent(&car.Owner());
  Steps(1);
  EXPECT_EQ(tyre.AttachedRigidbody(), &car);
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(BodyTest, RootMotionDrivesTheBodyAndKeepsItsFall) {
  auto& rb = FreeBody("walker", 70.0f, Vec3(0, 10, 0));
  rb.SetUseGravity(true);
  auto& animator = rb.Owner().Add<Animator>();
  Steps(10);
  float falling = rb.Velocity().y;
  // Motion becomes velocity by dividing by the time: 0.03 / 0.02 = 1.5 m/s. The vertical 0.5 would
  // mean 25 m/s upwards, but it is dropped in favour of the fall gathered so far. The 10° turn is
  // likewise spread over the 0.02 s, so one step completes it.
  rb.ReceiveRootMotion(animator, Vec3(0.03f, 0.5f, 0), AngleAxis(10, kVec3Up), 0.02f);
  EXPECT_NEAR(rb.Velocity().x, 1.5f, 1e-4f);
  EXPECT_NEAR(rb.Velocity().y, falling, 1e-4f);
  Steps(1);
  EXPECT_NEAR(rb.GetTransform().EulerAngles().y, 10.0f, 0.01f);
}

TEST_F(BodyTest, BodiesComeAndGoWithTheirComponentsInPlay) {
  Ground();
  auto& rb = FreeBody("crate", 1.0f, Vec3(0, 3, 0));
  rb.SetUseGravity(true);
  rb.SetVelocity(Vec3(2, 0, 0));
  Steps(1);
  EXPECT_EQ(world.BodyCount(), 1);
  rb.SetEnabled(false);  // the collider stays, as a static one where the body was
  // No step in between: the body leaves the world within the call.
  EXPECT_EQ(world.BodyCount(), 0);
  Vec3 held = rb.GetTransform().Position();
  Steps(20);
  EXPECT_EQ(rb.GetTransform().Position(), held);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(held + Vec3(0, 5, 0), kVec3Down, &hit));
  EXPECT_EQ(hit.object, &rb.Owner());
  EXPECT_EQ(hit.rigidbody, nullptr);
  rb.SetEnabled(true);  // back, with the velocity it had
  EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-4f);
  Steps(100);
  EXPECT_NEAR(rb.Position().y, 0.5f, 0.02f);
  SceneObject::Destroy(rb.Owner());
  Steps(1);
  EXPECT_EQ(world.BodyCount(), 0);
  EXPECT_EQ(world.ColliderCount(), 1);  // the ground
}

}  // namespace
}  // namespace bay
