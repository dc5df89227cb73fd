// The autopilot's sensor boxes: how far ahead they reach at a speed, what they count, and how what they see shapes
// the throttle and the steering.

#include <gtest/gtest.h>

#include <utility>

#include "../platform/physics/physics_fixture.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

using Sensor = CollisionTrigger::Sensor;

class AutopilotTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Ground(200);
    car = &SceneObject::Create("Car");
    car->transform.SetPosition(Vec3(0, 1, 0));
    body = &car->Add<Rigidbody>(1500);
    car->Add<BoxCollider>(Vec3(2, 1.5f, 4.5f));
    car->Add<DrivableVehicle>().MaxSpeed = 100;
    SceneObject& pilotTemplate = SceneObject::CreateTemplate("Pilot");
    auto& pilot = pilotTemplate.Add<Autopilot>();
    SceneObject& triggers = SceneObject::CreateTemplate("Triggers", &pilotTemplate);
    pilot.Triggers = &triggers;
    for (Sensor kind : {Sensor::Front, Sensor::Right, Sensor::Left, Sensor::RightBlocking, Sensor::LeftBlocking}) {
      SceneObject& s = SceneObject::CreateTemplate("Sensor", &triggers);
      s.Add<BoxCollider>(Vec3(1, 1, 0.01f)).SetTrigger(true);
      s.Add<CollisionTrigger>().SensorType = kind;
    }
    autopilot = Instantiate(pilotTemplate, car, false).Get<Autopilot>();
    for (const char* name : {"A", "B"}) {
      SceneObject& point = SceneObject::Create(name);
      point.transform.SetPosition(Vec3(0, 0, name[0] == 'A' ? 100.f : 200.f));
      points.emplace_back(&point);
    }
    autopilot->InitWaypointTour(points, *body);
  }
  /// Length of a sensor box along the car, and how far ahead its centre lies.
  std::pair<float, float> Reach(Sensor kind) const {
    const BoxCollider& box = *autopilot->sensors.at(kind);
    return {box.Size().z, box.Center().z};
  }
  Rigidbody& MovingBox(const Vec3& at, const Vec3& velocity) {
    SceneObject& o = SceneObject::Create("Other");
    o.transform.SetPosition(at);
    auto& b = o.Add<Rigidbody>(1500);
    b.SetUseGravity(false);
    o.Add<BoxCollider>(Vec3(2, 1.5f, 4.5f));
    b.SetVelocity(velocity);
    return b;
  }
  SceneObject* car = nullptr;
  Rigidbody* body = nullptr;
  Autopilot* autopilot = nullptr;
  std::vector<Ref<SceneObject>> points;
};

// Each box reaches from the car forward, longer the faster it goes: the blocking boxes always 3 m beyond that.
TEST_F(AutopilotTest, SensorsReachFurtherAheadTheFasterTheCarGoes) {
  ASSERT_EQ(autopilot->sensors.size(), 5u);
  const struct {
    float speed;  // m/s
    Sensor kind;
    float length;
  } cases[] = {
      {0, Sensor::Front, 0},          {0, Sensor::Left, 0},          {0, Sensor::RightBlocking, 3},
      {10, Sensor::Front, 12},        {10, Sensor::Right, 6},        {10, Sensor::LeftBlocking, 9},
      {-10, Sensor::Front, 12},       {80, Sensor::Front, 60},       {80, Sensor::RightBlocking, 33},
  };
  for (const auto& c : cases) {
    autopilot->speed = c.speed;
    autopilot->UpdateSensors();
    const auto [length, centre] = Reach(c.kind);
    EXPECT_NEAR(length, c.length, 1e-4f) << c.speed << " m/s, sensor " << static_cast<int>(c.kind);
    EXPECT_NEAR(centre, c.length * 0.5f, 1e-4f) << "reaches from the car forward";
  }
}

// A thing without a body always counts; a moving body counts when, at the speed the gap closes, it comes within 5 m
// of the car in a second.
TEST_F(AutopilotTest, ASensorCountsWhatTheCarWouldMeetWithinASecond) {
  SceneObject& post = StaticBox("Post", Vec3(0, 1, 5), Vec3(0.3f, 2, 0.3f));
  Rigidbody& away = MovingBox(Vec3(0, 1, 20), Vec3(0, 0, 10));
  Rigidbody& alongside = MovingBox(Vec3(0, 1, 3), Vec3(0, 0, 10));
  Rigidbody& standing = MovingBox(Vec3(0, 1, 20), Vec3(0));
  const struct {
    const char* what;
    Collider* other;
    Vec3 ownVelocity;
    bool counts;
  } cases[] = {
      {"a post", post.Get<BoxCollider>(), Vec3(0), true},
      {"a car 20 m ahead driving away", away.Owner().Get<BoxCollider>(), Vec3(0), false},
      {"a car 3 m ahead going with it", alongside.Owner().Get<BoxCollider>(), Vec3(0, 0, 10), true},
      {"a car standing 20 m ahead, met at 20 m/s", standing.Owner().Get<BoxCollider>(), Vec3(0, 0, 20), true},
      {"a car standing 20 m ahead, met at 10 m/s", standing.Owner().Get<BoxCollider>(), Vec3(0, 0, 10), false},
  };
  for (const auto& c : cases) {
    body->SetVelocity(c.ownVelocity);
    autopilot->frontS = false;
    autopilot->OnSensorStay(*c.other, Sensor::Front);
    EXPECT_EQ(autopilot->frontS, c.counts) << c.what;
  }
}

// What the boxes see shapes the drive: something ahead holds the car to 95 % of its speed, whatever the tactic
// asked; a side box steers away from its side, and a blocking box forbids a turn towards it.
TEST_F(AutopilotTest, WhatTheSensorsSeeShapesThrottleAndSteering) {
  const struct {
    const char* what;
    bool front, left, right, leftBlock, rightBlock;
    float steerIn, throttle, steer;
  } cases[] = {
      {"clear road", false, false, false, false, false, 0.2f, 1, 0.2f},
      {"a car ahead", true, false, false, false, false, 0, (34.2f - 36) / 5, 0},
      {"both sides: the left box wins", false, true, true, false, false, 0, 1, 0.5f},
      {"right only", false, false, true, false, false, 0, 1, -0.5f},
      {"left, but the right blocked", false, true, false, false, true, 0.8f, 1, 0},
      {"right, but the left blocked", false, false, true, true, false, -0.8f, 1, 0},
      {"a turn past full lock", false, true, false, false, false, 0.9f, 1, 1},
  };
  autopilot->speed = 10;  // 36 km/h
  for (const auto& c : cases) {
    autopilot->frontS = c.front;
    autopilot->leftS = c.left;
    autopilot->rightS = c.right;
    autopilot->leftBlockS = c.leftBlock;
    autopilot->rightBlockS = c.rightBlock;
    float throttle = 0, steer = c.steerIn;
    autopilot->ProceedSensors(throttle, steer, 100);
    EXPECT_NEAR(throttle, c.throttle, 1e-4f) << c.what;
    EXPECT_NEAR(steer, c.steer, 1e-4f) << c.what;
  }
}

// Stuck, the car backs out for about two seconds steering away from where it was heading, then drives forward for
// about a second on the opposite lock; the side it chose stays stored for the next time.
TEST_F(AutopilotTest, AStuckCarBacksOutThenDrivesOnWithTheOppositeSteer) {
  Steps(1);  // a step's time for the manoeuvre's countdown
  autopilot->isStacked = true;
  autopilot->stackTimer = Autopilot::StackTimeToAction + Time::FixedDelta();
  float reversing = 0, forward = 0, reverseAfterForward = 0;
  int steps = 0;
  while (autopilot->isStacked && ++steps < 1000) {
    float throttle = 0, steer = 0.4f;  // the way it wanted to go: right
    autopilot->ProceedStack(throttle, steer);
    if (throttle < 0) {
      EXPECT_EQ(steer, -1) << "backs out steering left";
      reversing += Time::FixedDelta();
      if (forward > 0.1f) reverseAfterForward += Time::FixedDelta();
    } else {
      EXPECT_EQ(throttle, 1);
      EXPECT_EQ(steer, 1) << "drives on steering right";
      forward += Time::FixedDelta();
    }
  }
  EXPECT_NEAR(reversing, 2, 0.05f);
  EXPECT_NEAR(forward, 1, 0.05f);
  EXPECT_EQ(reverseAfterForward, 0) << "backs out first, then drives on";
  EXPECT_EQ(autopilot->stackSteerSign, -1) << "the side is kept for the next time";
}

}  // namespace
}  // namespace bay
