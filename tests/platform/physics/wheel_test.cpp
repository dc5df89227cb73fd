#include <cmath>

#include "physics_fixture.h"

namespace bay {
namespace {

using WheelTest = PhysicsFixture;

struct Car {
  Rigidbody* body = nullptr;
  std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right
  void Drive(float motor, float brake, float steer) {
    for (size_t i = 0; i < wheels.size(); ++i) {
      wheels[i]->motorTorque = motor;
      wheels[i]->brakeTorque = brake;
      wheels[i]->steerAngle = i < 2 ? steer : 0;
    }
  }
  float Speed() const { return Dot(body->Velocity(), body->GetTransform().Forward()); }
};

Car BuildCar(const Vec3& at, const Quat& rotation = kQuatIdentity) {
  Car car;
  SceneObject& root = SceneObject::Create("car");
  root.transform.SetPositionAndRotation(at, rotation);
  SceneObject& hull = SceneObject::Create("hull", &root);
  hull.transform.SetLocalPosition(Vec3(0, 0.45f, 0));
  hull.Add<BoxCollider>(Vec3(1.8f, 0.6f, 4.2f));
  car.body = &root.Add<Rigidbody>(1500.0f);
  car.body->SetCenterOfMass(Vec3(0, 0.1f, 0));
  const Vec3 spots[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
  for (const Vec3& p : spots) {
    SceneObject& w = SceneObject::Create("wheel", &root);
    w.transform.SetLocalPosition(p);
    auto& wheel = w.Add<WheelCollider>();
    wheel.radius = 0.35f;
    car.wheels.push_back(&wheel);
  }
  return car;
}

TEST_F(WheelTest, CarAcceleratesCornersAndBrakesToAStop) {
  Ground(300);
  Car car = BuildCar(Vec3(0, 0.55f, 0));
  Steps(100);
  for (WheelCollider* w : car.wheels) {
    ASSERT_TRUE(w->IsGrounded());
    EXPECT_NEAR(w->Compression(), 0.15f, 0.01f);  // rests at the target position
  }
  EXPECT_LT(Length(car.body->Velocity()), 0.01f);

  car.Drive(400, 0, 0);  // 4 × 400 N·m on 0.35 m wheels: about 3 m/s²
  Steps(200);
  EXPECT_GT(car.Speed(), 9.0f);
  EXPECT_LT(std::abs(car.body->Velocity().x), 0.2f);  // straight
  EXPECT_GT(car.wheels[2]->Rpm(), 200.0f);            // 11 m/s on 0.35 m is about 300 rpm
  WheelHit hit;
  ASSERT_TRUE(car.wheels[0]->GetGroundHit(&hit));
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_GT(hit.force, 3000.0f);
  Vec3 pose;
  Quat spin;
  car.wheels[0]->WorldPose(&pose, &spin);
  EXPECT_NEAR(pose.y, 0.35f, 0.02f);  // the visual wheel sits on the ground
  EXPECT_EQ(car.wheels[0]->GetTransform().LocalPosition(), Vec3(-0.8f, 0, 1.4f));  // its object never moves

  float heading = car.body->GetTransform().EulerAngles().y;
  car.Drive(100, 0, 20);
  Steps(150);
  float turned = DeltaAngle(heading, car.body->GetTransform().EulerAngles().y);
  EXPECT_GT(turned, 30.0f);                           // positive steer turns right
  EXPECT_GT(car.body->GetTransform().Up().y, 0.95f);  // upright

  car.Drive(0, 3000, 0);
  Steps(250);
  EXPECT_LT(Length(car.body->Velocity()), 0.02f);
  Vec3 stop = car.body->Position();
  Steps(250);
  EXPECT_LT(Distance(car.body->Position(), stop), 0.01f);

  car.body->SetKinematic(true);
  Steps(1);
  EXPECT_TRUE(car.wheels[0]->IsGrounded());  // a kinematic car's wheels still see the ground
  car.body->Teleport(stop + Vec3(0, 5, 0), car.body->Rotation(), true);
  car.Drive(100, 0, 0);
  Steps(10);
  EXPECT_FALSE(car.wheels[0]->IsGrounded());
  EXPECT_GT(car.wheels[0]->Rpm(), 50.0f);  // spinning in the air
  car.Drive(0, 200, 0);
  Steps(20);
  EXPECT_EQ(car.wheels[0]->Rpm(), 0.0f);
  car.wheels[0]->SetEnabled(false);
  EXPECT_FALSE(car.wheels[0]->IsGrounded());

  ErrorCatcher errors;
  car.wheels[1]->motorTorque = std::numeric_limits<float>::quiet_NaN();
  Steps(2);
  EXPECT_EQ(errors.errors.size(), 1u);
  EXPECT_EQ(car.wheels[1]->motorTorque, 0.0f);
  EXPECT_TRUE(std::isfinite(car.wheels[1]->Rpm()));
}

// A car driven over a road of abutting tiles into a stack of crates does the same to the last bit with static boxes
// 500 m off, made between the tiles: the broadphase finds its pairs in another order, the solver does not care.
TEST_F(WheelTest, ADrivenCarRunsTheSameWithBoxesFarAway) {
  auto run = [&](int farBoxes) {
    PhysicsWorld fresh;
    std::vector<SceneObject*> made;
    for (int i = 0; i < 12; ++i) {
      made.push_back(&StaticBox("tile", Vec3(0, -0.5f, 8.0f * static_cast<float>(i) - 4), Vec3(8, 1, 8)));
      for (int k = 0; k < farBoxes; ++k)
        made.push_back(&StaticBox("far", Vec3(500, 1 + 3.0f * static_cast<float>(k), 7.0f * static_cast<float>(i)),
                                  Vec3(2)));
    }
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 6; ++i) {
      SceneObject& o = SceneObject::Create("crate");
      o.transform.SetPosition(Vec3(0.6f * static_cast<float>(i % 2) - 0.3f, 0.4f + 0.8f * static_cast<float>(i / 2), 30));
      o.Add<BoxCollider>(Vec3(0.8f));
      crates.push_back(&o.Add<Rigidbody>(40.0f));
      made.push_back(&o);
    }
    Car car = BuildCar(Vec3(0, 0.55f, 0));
    made.push_back(&car.body->Owner());
    std::vector<float> state;
    auto record = [&] {
      for (Rigidbody* rb : crates) {
        Vec3 p = rb->Position();
        state.insert(state.end(), {p.x, p.y, p.z});
      }
      Vec3 p = car.body->Position(), v = car.body->Velocity();
      Quat q = car.body->Rotation();
      state.insert(state.end(), {p.x, p.y, p.z, v.x, v.y, v.z, q.x, q.y, q.z, q.w, car.wheels[0]->Rpm()});
    };
    auto drive = [&](float motor, float brake, float steer, int steps) {
      car.Drive(motor, brake, steer);
      for (int i = 0; i < steps; ++i) {
        fresh.Step(0.02f);
        if (i % 25 == 0) record();
      }
    };
    drive(0, 0, 0, 50);
    drive(700, 0, 0, 150);
    drive(200, 0, 8, 50);
    drive(0, 3000, 0, 100);
    for (SceneObject* o : made) SceneObject::DestroyImmediate(*o);
    return state;
  };
  const std::vector<float> alone = run(0);
  EXPECT_EQ(run(3), alone);
  EXPECT_GT(alone[alone.size() - 11 + 2], 25.0f) << "the car got to the crates";
}

// A popped tyre has no radius left: the car drives on, limping, and every pose stays a number.
TEST_F(WheelTest, ACarOnAPoppedTyreDrivesOnWithFinitePoses) {
  Ground(300);
  Car car = BuildCar(Vec3(0, 0.55f, 0));
  Steps(50);
  car.wheels[0]->radius = 0;
  car.Drive(400, 0, 0);
  Steps(200);
  EXPECT_GT(car.Speed(), 3.0f);
  for (WheelCollider* w : car.wheels) {
    Vec3 p;
    Quat q;
    w->WorldPose(&p, &q);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    EXPECT_TRUE(std::isfinite(w->Rpm()));
  }
  EXPECT_TRUE(std::isfinite(car.body->Velocity().x) && std::isfinite(car.body->Velocity().z));
}

TEST_F(WheelTest, BrakedCarStaysPutOnASlopeAndRollsWithoutBrakes) {
  const Quat tilt = AngleAxis(-10, kVec3Right);  // rises towards +z
  StaticBox("slope", Vec3(0, -0.5f, 0), Vec3(60, 1, 200), tilt);
  Vec3 onSlope = tilt * Vec3(0, 0.55f, 0);
  Car car = BuildCar(onSlope, tilt);
  car.Drive(0, 2000, 0);
  Steps(150);
  Vec3 start = car.body->Position();
  float fastest = 0;
  for (int i = 0; i < 500; ++i) {
    car.body->WakeUp();  // held by the tyres, not by sleep
    Steps(1);
    fastest = std::max(fastest, Length(car.body->Velocity()));
  }
  EXPECT_LT(Distance(car.body->Position(), start), 0.01f);  // 10 s
  EXPECT_LT(fastest, 0.01f);                                // no shaking
  for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->IsGrounded());

  car.Drive(0, 0, 0);  // let go: it rolls down
  Steps(100);
  EXPECT_LT(car.Speed(), -1.0f);
  car.Drive(0, 800000, 0);  // a huge brake locks the wheels and never reverses them
  Steps(5);
  for (WheelCollider* w : car.wheels) EXPECT_LE(w->Rpm(), 0.5f);
  Steps(100);
  EXPECT_LT(Length(car.body->Velocity()), 0.05f);
}

// A light pole that falls into a wheel lands in its ray close to the top: the compression leaps in one step while
// nothing closes on it. The suspension may only stop and ease the wheel back out, as a contact would: the car must
// not hop and the pole, pushed back as hard, must not be shot off, whether it lies across the car or along one side
// and whether the car stands or drives on.
TEST_F(WheelTest, ALightPoleUnderTheArchNeitherLaunchesTheCarNorIsShotOff) {
  struct Case {
    const char* name;
    Vec3 at;
    Vec3 euler;
    float mass;
    float speed;
  };
  const Case cases[] = {
      {"across the front wheels, standing", {0, 0.4f, 1.4f}, {0, 0, 90}, 30, 0},
      {"across the front wheels, a heavier pole", {0, 0.4f, 1.4f}, {0, 0, 90}, 100, 0},
      {"along the left wheels, standing", {-0.8f, 0.4f, 0}, {90, 0, 0}, 100, 0},
      {"along the left wheels, driven onto", {-0.8f, 0.4f, 5}, {90, 0, 0}, 100, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.Shutdown();
    SetUp();
    Ground(300);
    Car car = BuildCar(Vec3(0, 0.55f, 0));
    Steps(50);
    SceneObject& pole = SceneObject::Create("pole");
    pole.transform.SetPositionAndRotation(c.at, QuatFromEuler(c.euler));
    pole.Add<BoxCollider>(Vec3(0.25f, 5.6f, 0.25f));
    Rigidbody& poleBody = pole.Add<Rigidbody>(c.mass);
    car.body->SetVelocity(Vec3(0, 0, c.speed));
    float rise = 0, spin = 0, carSpeed = 0, poleSpeed = 0;
    for (int i = 0; i < 200; ++i) {
      car.Drive(300, 0, 0);
      Steps(1);
      rise = std::max(rise, car.body->Velocity().y);
      spin = std::max(spin, Length(car.body->AngularVelocity()));
      carSpeed = std::max(carSpeed, Length(car.body->Velocity()));
      poleSpeed = std::max(poleSpeed, Length(poleBody.Velocity()));
    }
    // Before, the car hopped at up to 6.5 m/s and rolled at its 7 rad/s limit, and the pole flew at 100-350 m/s.
    EXPECT_LT(rise, 1.5f);
    EXPECT_LT(spin, 2.0f);
    EXPECT_LT(carSpeed, c.speed + 10);  // its own motor: about 8 m/s in these 4 s
    EXPECT_LT(poleSpeed, 25.0f);
    EXPECT_GT(car.body->GetTransform().Up().y, 0.95f);
  }
}

// A loose board or pole that comes to lie under a tyre (rolled or knocked there) lifts the ray's hit within the
// travel in one step. Nothing closes on it, so the damper may not answer the leap: it gave a wheel twenty times its
// load for a step, rocking the car and shooting a light prop off at up to fifty metres a second.
TEST_F(WheelTest, ALoosePropThatComesUnderATyreIsNeitherShotOffNorRocksTheCar) {
  struct Case {
    float thickness;  ///< m
    float mass;       ///< kg
  };
  const Case cases[] = {{0.07f, 100}, {0.1f, 100}, {0.1f, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.thickness << " m, " << c.mass << " kg");
    engine.Shutdown();
    SetUp();
    Ground(300);
    Car car = BuildCar(Vec3(0, 0.55f, 0));
    car.body->SetMass(1900);
    for (WheelCollider* w : car.wheels) {
      w->radius = 0.36f;
      w->suspensionDistance = 0.3f;
      w->suspensionSpring.spring = 53000;
      w->suspensionSpring.damper = 6300;
    }
    Steps(80);
    SceneObject& board = SceneObject::Create("board");
    board.transform.SetPosition(Vec3(-0.8f, c.thickness * 0.5f + 0.001f, 1.4f));  // under the front left tyre
    board.Add<BoxCollider>(Vec3(0.3f, c.thickness, 0.6f));
    Rigidbody& boardBody = board.Add<Rigidbody>(c.mass);
    float spin = 0, boardSpeed = 0;
    for (int i = 0; i < 100; ++i) {
      Steps(1);
      spin = std::max(spin, Length(car.body->AngularVelocity()));
      boardSpeed = std::max(boardSpeed, Length(boardBody.Velocity()));
    }
    // Before, the car rocked at 0.6-0.8 rad/s and the boards flew at 6-48 m/s.
    EXPECT_LT(spin, 0.4f);
    EXPECT_LT(boardSpeed, 10.0f);
    EXPECT_GT(car.body->GetTransform().Up().y, 0.99f);
  }
}

TEST_F(WheelTest, EachWheelStandsOnWhatIsUnderItAndNeverOnItsOwnCar) {
  SceneObject& ground = Ground();
  // A kerb under the left wheels, a plank under the rear right one, nothing but the road under the front right.
  SceneObject& kerb = StaticBox("kerb", Vec3(-0.8f, 0.05f, 0), Vec3(0.6f, 0.1f, 6));
  SceneObject& plank = StaticBox("plank", Vec3(0.8f, 0.1f, -1.4f), Vec3(0.6f, 0.2f, 0.6f));
  Car car = BuildCar(Vec3(0, 0.7f, 0));
  // A second car alongside: its wheels and body are no ground for the first, nor the first's for it.
  Car beside = BuildCar(Vec3(2.2f, 0.55f, 0));
  car.Drive(0, 5000, 0);  // braked, so it stays over what was laid under it
  Steps(100);
  const SceneObject* under[] = {&kerb, &ground, &kerb, &plank};
  const float top[] = {0.1f, 0.0f, 0.1f, 0.2f};
  for (size_t i = 0; i < car.wheels.size(); ++i) {
    WheelHit hit;
    ASSERT_TRUE(car.wheels[i]->GetGroundHit(&hit)) << "wheel " << i;
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(&hit.collider->Owner(), under[i]) << "wheel " << i << " stands on " << hit.collider->Owner().Name();
    EXPECT_NEAR(hit.point.y, top[i], 0.02f) << "wheel " << i;
  }
  for (WheelCollider* w : beside.wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(&hit));
    EXPECT_EQ(&hit.collider->Owner(), &ground);
  }
}

TEST_F(WheelTest, WhatComesUnderARestingCarsWheelsOrLeavesFromUnderThemIsFoundAtOnce) {
  SceneObject& ground = Ground();
  Car car = BuildCar(Vec3(0, 0.55f, 0));
  car.Drive(0, 5000, 0);
  Steps(100);  // at rest: the wheels' rays stay where they were
  SceneObject& far = SceneObject::Create("crate");
  far.transform.SetPosition(Vec3(40, 0.5f, 0));
  far.Add<BoxCollider>(Vec3(0.6f, 0.1f, 0.6f));
  far.Add<Rigidbody>(50.0f).SetKinematic(true);
  Steps(5);
  auto standsOn = [&](size_t wheel, const SceneObject* what, float top) {
    WheelHit hit;
    ASSERT_TRUE(car.wheels[wheel]->GetGroundHit(&hit)) << "wheel " << wheel;
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(&hit.collider->Owner(), what) << "wheel " << wheel << " stands on " << hit.collider->Owner().Name();
    EXPECT_NEAR(hit.point.y, top, 0.02f) << "wheel " << wheel;
  };
  // A plank laid under the front left wheel joins the world under it.
  SceneObject& plank = StaticBox("plank", Vec3(-0.8f, 0.05f, 1.4f), Vec3(0.6f, 0.1f, 0.6f));
  Steps(1);
  standsOn(0, &plank, 0.1f);
  // The crate is carried from afar to under the rear right wheel.
  far.transform.SetPosition(Vec3(0.8f, 0.05f, -1.4f));
  Steps(1);
  standsOn(3, &far, 0.1f);
  // Both go again, and the wheels are back on the road.
  SceneObject::DestroyImmediate(plank);
  SceneObject::Destroy(far);
  Steps(2);
  for (size_t i = 0; i < car.wheels.size(); ++i) standsOn(i, &ground, 0);
}

}  // namespace
}  // namespace bay
