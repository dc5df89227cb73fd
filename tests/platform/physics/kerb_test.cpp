#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "physics_fixture.h"

// A car rolled across a 12 cm kerb, square and at an angle, up it and off it.

namespace bay {
namespace {

constexpr float kKerbHeight = 0.12f;  ///< m
constexpr float kKerbAhead = 8.0f;    ///< m from the car's start to the kerb's edge
constexpr float kMass = 1500.0f;      ///< kg
constexpr float kGravity = 9.81f;     ///< m/s²
constexpr float kTravel = 0.3f;       ///< m
constexpr float kSpring = 42000;      ///< N/m, resting at half the travel

struct KerbCar {
  Rigidbody* body = nullptr;
  std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right
  float StaticLoad() const { return kMass * kGravity / static_cast<float>(wheels.size()); }
};

/// A town car: its wheels, travel, spring and damper as the city's cars have them.
KerbCar BuildKerbCar(float ground, float start) {
  KerbCar car;
  SceneObject& root = SceneObject::Create("car");
  root.transform.SetPosition(Vec3(0, ground + 0.52f, start));
  SceneObject& hull = SceneObject::Create("hull", &root);
  hull.transform.SetLocalPosition(Vec3(0, 0.55f, 0));
  hull.Add<BoxCollider>(Vec3(1.8f, 0.6f, 4.2f));
  car.body = &root.Add<Rigidbody>(kMass);
  car.body->SetCenterOfMass(Vec3(0, 0.05f, 0));
  const Vec3 spots[] = {{-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};
  for (const Vec3& p : spots) {
    SceneObject& w = SceneObject::Create("wheel", &root);
    w.transform.SetLocalPosition(p);
    auto& wheel = w.Add<WheelCollider>();
    wheel.radius = 0.36f;
    wheel.suspensionDistance = kTravel;
    wheel.suspensionSpring.spring = kSpring;
    wheel.suspensionSpring.damper = 5000;
    car.wheels.push_back(&wheel);
  }
  return car;
}

struct KerbRun {
  float peakForce = 0;    ///< N, the most any wheel carried
  float peakYawRate = 0;  ///< deg/s
  float headingOff = 0;   ///< deg the car turned from where it was rolling, once past
  float distance = 0;     ///< m rolled
};

}  // namespace

class KerbTest : public PhysicsFixture {
 protected:
  /// Rolls the car at `kmh` from `start` m along its way, heading `angle` degrees off the kerb's square. With `down`,
  /// the car starts on the raised block and drives off its edge.
  KerbRun RollAcross(float kmh, float angle, bool down, float start);
};

KerbRun KerbTest::RollAcross(float kmh, float angle, bool down, float start) {
  const Quat turn = AngleAxis(angle, kVec3Up);
  // The raised block: beyond the edge for a climb, before it for a drop, its edge kKerbAhead from the start.
  const float depth = 40;
  const Vec3 edge(0, kKerbHeight * 0.5f, kKerbAhead);
  const Vec3 centre = edge + turn * Vec3(0, 0, down ? -depth * 0.5f : depth * 0.5f);
  Ground(300);
  StaticBox("kerb", centre, Vec3(60, kKerbHeight, depth), turn);
  KerbCar car = BuildKerbCar(down ? kKerbHeight : 0, start);
  Steps(60);  // settle
  const float speed = kmh / 3.6f;
  car.body->SetVelocity(Vec3(0, 0, speed));
  const Vec3 from = car.body->Position();
  KerbRun run;
  const int steps = static_cast<int>((kKerbAhead + 9 - start) / speed / Time::FixedDelta());
  for (int i = 0; i < steps; ++i) {
    Steps(1);
    const float yawRate = Dot(car.body->AngularVelocity(), car.body->GetTransform().Up()) * kRad2Deg;
    run.peakYawRate = std::max(run.peakYawRate, std::abs(yawRate));
    for (WheelCollider* wheel : car.wheels) {
      WheelHit hit;
      if (wheel->GetGroundHit(&hit)) run.peakForce = std::max(run.peakForce, hit.force);
    }
  }
  const Vec3 v = car.body->Velocity();
  run.headingOff = std::abs(std::atan2(v.x, v.z) * kRad2Deg);
  run.distance = Distance(car.body->Position(), from);
  return run;
}

TEST_F(KerbTest, AWheelTakesAKerbOnItsSpringNotAsABlow) {
  struct Case {
    const char* name;
    float kmh;
    float angle;  ///< deg off square
    bool down;
  };
  const Case cases[] = {
      {"up, square, 20 km/h", 20, 0, false},  {"up, square, 40 km/h", 40, 0, false},
      {"up, square, 60 km/h", 60, 0, false},  {"up, at 20 deg, 20 km/h", 20, 20, false},
      {"up, at 20 deg, 40 km/h", 40, 20, false}, {"up, at 20 deg, 60 km/h", 60, 20, false},
      {"down, square, 40 km/h", 40, 0, true}, {"down, at 20 deg, 40 km/h", 40, 20, true},
  };
  const float load = kMass * kGravity / 4;
  const float fullSpring = load + kSpring * kTravel * 0.5f;
  for (const Case& c : cases) {
    // Where the ray first meets the kerb's top, and whether on its rounded edge, depends on where the step begins.
    KerbRun worst;
    for (float start : {0.0f, 0.03f, 0.06f, 0.09f, 0.12f, 0.15f, 0.18f}) {
      SCOPED_TRACE(testing::Message() << c.name << ", from " << start << " m");
      engine.Shutdown();
      SetUp();
      const KerbRun run = RollAcross(c.kmh, c.angle, c.down, start);
      EXPECT_GT(run.distance, kKerbAhead + 5 - start) << "rolled across";
      worst.peakForce = std::max(worst.peakForce, run.peakForce);
      worst.peakYawRate = std::max(worst.peakYawRate, run.peakYawRate);
      worst.headingOff = std::max(worst.headingOff, run.headingOff);
    }
    std::printf("%-26s peak force %5.2f x load, peak yaw rate %5.2f deg/s, heading off %5.2f deg\n", c.name,
                worst.peakForce / load, worst.peakYawRate, worst.headingOff);
    SCOPED_TRACE(c.name);
    // No wheel carries more than its spring does fully compressed, 2.7 loads; the blow it replaces gave ten and a
    // half. The damper still answers the body's own sinking, so a little over is allowed, not the pitching car's
    // forward speed along its tilted up, which took the rear wheels to 3.1.
    EXPECT_LT(worst.peakForce, 1.05f * fullSpring);
    // Before, the first wheel's blow and the steps without load after it kicked the car to 5 to 6 deg/s; crossing at
    // an angle it may turn a little, less than one degree of steer at 40 km/h turns it (about 4 deg/s).
    EXPECT_LT(worst.peakYawRate, 2.5f);
  }
}

// On a flat road the suspension is the plain spring and damper of the wheel's settings: hard acceleration, a full
// lock turn at speed and an emergency stop pitch and roll the car, and every step each wheel carries what the spring
// and the damper give at its compression and compression speed, within 1 %.
TEST_F(KerbTest, OnAFlatRoadTheWheelCarriesWhatItsSpringAndDamperGive) {
  Ground(400);
  KerbCar car = BuildKerbCar(0, 0);
  Steps(60);
  const float dt = Time::FixedDelta();
  const size_t n = car.wheels.size();
  std::vector<float> before(n), last(n);
  for (size_t k = 0; k < n; ++k) before[k] = last[k] = car.wheels[k]->Compression();
  struct Stage {
    float motor, brake, steer;
    int steps;
  };
  const Stage stages[] = {{900, 0, 0, 150}, {200, 0, 30, 100}, {0, 0, -30, 40}, {0, 6000, 0, 100}};
  int checked = 0;
  float fastest = 0, deepest = 0, shallowest = 1;
  for (const Stage& stage : stages) {
    for (int i = 0; i < stage.steps; ++i) {
      for (size_t k = 0; k < n; ++k) {
        car.wheels[k]->motorTorque = stage.motor;
        car.wheels[k]->brakeTorque = stage.brake;
        car.wheels[k]->steerAngle = k < 2 ? stage.steer : 0;
      }
      Steps(1);
      fastest = std::max(fastest, Length(car.body->Velocity()));
      for (size_t k = 0; k < n; ++k) {
        WheelCollider& w = *car.wheels[k];
        WheelHit hit;
        ASSERT_TRUE(w.GetGroundHit(&hit));
        // This step's force came from the compression the last step left and how fast it got there.
        const float x = last[k];
        const float rate = (last[k] - before[k]) / dt;
        const float spring = w.suspensionSpring.spring * (x - w.suspensionSpring.targetPosition * w.suspensionDistance);
        const float expected = std::max(0.0f, car.StaticLoad() + spring + w.suspensionSpring.damper * rate);
        EXPECT_NEAR(hit.force, expected, 0.01f * expected + 1) << "wheel " << k << ", step " << checked;
        deepest = std::max(deepest, x);
        shallowest = std::min(shallowest, x);
        before[k] = last[k];
        last[k] = w.Compression();
      }
      ++checked;
    }
  }
  EXPECT_GT(fastest, 12.0f);
  EXPECT_GT(deepest - shallowest, 0.05f) << "the drive worked the suspension";
}

// Dropped onto the road at speed, nose down as off a ramp, the car lands on its dampers: they answer the closing in
// full, past what the spring alone gives, so it neither bounces back up nor rocks on after two seconds.
TEST_F(KerbTest, ALandingFromAJumpIsDampedInFull) {
  const float load = kMass * kGravity / 4;
  for (float drop : {0.5f, 1.5f}) {
    SCOPED_TRACE(testing::Message() << "from " << drop << " m");
    engine.Shutdown();
    SetUp();
    Ground(300);
    KerbCar car = BuildKerbCar(0, 0);
    Steps(60);
    const float rest = car.body->Position().y;
    car.body->Teleport(car.body->Position() + Vec3(0, drop, 0), AngleAxis(4, kVec3Right), true);
    car.body->SetVelocity(Vec3(0, 0, 40 / 3.6f));
    float peakForce = 0;
    std::vector<float> heights;  // above the rest, from the first touch
    for (int i = 0; i < 125; ++i) {
      Steps(1);
      for (WheelCollider* wheel : car.wheels) {
        WheelHit hit;
        if (wheel->GetGroundHit(&hit)) peakForce = std::max(peakForce, hit.force);
      }
      if (peakForce > 0) heights.push_back(car.body->Position().y - rest);
    }
    ASSERT_FALSE(heights.empty()) << "it landed";
    const auto lowest = std::min_element(heights.begin(), heights.end());
    const float rebound = *std::max_element(lowest, heights.end());
    std::printf("from %.1f m: peak force %.2f x load, sank %.3f m, rose back to %+.3f m, at last %+.3f m, %.3f m/s\n",
                drop, peakForce / load, -*lowest, rebound, heights.back(), car.body->Velocity().y);
    EXPECT_GT(peakForce, 1.2f * (load + kSpring * kTravel * 0.5f)) << "the dampers took the landing";
    EXPECT_LT(rebound, 0.02f) << "no bounce back up";
    EXPECT_NEAR(heights.back(), 0, 0.005f) << "settled";
    EXPECT_LT(std::abs(car.body->Velocity().y), 0.02f) << "settled";
  }
}

}  // namespace bay
