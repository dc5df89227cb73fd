#include <gtest/gtest.h>

#include "../platform/physics/physics_fixture.h"
#include "content/vehicles/car_templates.h"
#include "missions/achievements/achievement.h"
#include "missions/events/game_event_manager.h"
#include "vehicles/car/car_controller.h"
#include "vehicles/car/simple_wheel_controller.h"
#include "player/damage/hit_entity.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_car.h"

namespace bay {
namespace {

class DrivableVehicleTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Ground(100);
    kit = BuildCarKit();
    carTemplate = &BuildCar(kit, CityCars().front());
  }
  DrivableCar& Place(const Vec3& at = Vec3(0, 0.5f, 0), float yaw = 0) {
    SceneObject& o = Instantiate(*carTemplate, at, QuatFromEuler(Vec3(0, yaw, 0)));
    return *o.Get<DrivableCar>();
  }
  std::vector<WheelCollider*> Wheels(DrivableVehicle& v) {
    std::vector<WheelCollider*> w;
    v.CollectWheels(w);
    return w;
  }
  CarKit kit;
  SceneObject* carTemplate = nullptr;
};

TEST_F(DrivableVehicleTest, EntryNeedsASlowNonRacingCar) {
  DrivableCar& car = Place();
  Steps(1);
  struct Case {
    float speed;
    const char* tag;
    bool able;
  } cases[] = {{0, "", true}, {19.9f, "", true}, {20, "", false}, {30, "", false}, {0, "Racer", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    car.Owner().tag = c.tag;
    car.MainRigidbody()->SetVelocity(Vec3(0, 0, c.speed));
    EXPECT_EQ(car.IsAbleToEnter(), c.able);
  }
  car.Owner().tag = "";
  car.MainRigidbody()->SetVelocity(kVec3Zero);
  car.whileDoorOpenLock = true;
  EXPECT_FALSE(car.IsAbleToEnter());
}

TEST_F(DrivableVehicleTest, SidesAndExitPointsFollowTheBodyRightAxis) {
  DrivableCar& car = Place(Vec3(10, 0.5f, 0), 90);  // facing +x: its right is −z
  Steps(1);
  EXPECT_TRUE(car.PointOnTheLeft(Vec3(10, 0, -3)));
  EXPECT_FALSE(car.PointOnTheLeft(Vec3(10, 0, 3)));
  Vec3 door = car.GetExitPosition(false);  // point 0: the driver's door, on −x of the car
  Vec3 other = car.GetExitPosition(true);
  EXPECT_GT(door.z, 0.5f);
  EXPECT_LT(other.z, -0.5f);
}

TEST_F(DrivableVehicleTest, TheDriverGetsOutOnTheFreeSideOrOverTheTop) {
  constexpr int kWallLayer = 9;
  const int32_t mask = LayerMask::Of(kWallLayer);
  struct Case {
    bool leftWall, rightWall;
    bool blocked;
    Vec3 offset;
  } cases[] = {{false, false, false, Vec3(-1.6f, 0, 0)},
               {true, false, true, Vec3(1.6f, 0, 0)},
               {true, true, true, Vec3(0, 3, 0)}};
  float z = -40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leftWall + 2 * c.rightWall);
    DrivableCar& car = Place(Vec3(0, 0.5f, z));
    if (c.leftWall) StaticBox("LeftWall", Vec3(-1.6f, 1, z), Vec3(0.4f, 2, 6)).layer = kWallLayer;
    if (c.rightWall) StaticBox("RightWall", Vec3(1.6f, 1, z), Vec3(0.4f, 2, 6)).layer = kWallLayer;
    SceneObject& driver = SceneObject::Create("Driver");
    driver.transform.SetPosition(Vec3(-0.4f, 0.6f, z));
    Vec3 offset;
    EXPECT_EQ(car.IsDoorBlockedOffset(mask, driver.transform, &offset, false), c.blocked);
    EXPECT_LT(Distance(offset, c.offset), 1e-4f);
    z += 20;
  }
}

TEST_F(DrivableVehicleTest, SpeedIsSignedAndInertiaComesFromTheHull) {
  DrivableCar& car = Place();
  Steps(1);
  car.MainRigidbody()->SetVelocity(Vec3(0, 0, -5));
  EXPECT_NEAR(car.Speed(), -18, 1e-3f);
  car.ApplyCenterOfMass(nullptr);
  Vec3 size = car.GetVehicleStatus()->Owner().Get<BoxCollider>()->WorldBounds().Size();
  float m = car.MainRigidbody()->Mass() * DrivableVehicle::kMagicConstant;
  Vec3 inertia = car.MainRigidbody()->InertiaTensor();
  EXPECT_NEAR(inertia.y, m * (size.x * size.x + size.z * size.z), 1.0f);
  EXPECT_NEAR(inertia.x, m * (size.y * size.y + size.z * size.z), 1.0f);
  EXPECT_EQ(car.MainRigidbody()->AngularVelocity(), kVec3Zero);
}

TEST_F(DrivableVehicleTest, ATakenCarDrivesOnItsWheelsAndALeftOneRestsOnItsSubstrate) {
  DrivableCar& car = Place();
  Steps(20);
  car.Drive(nullptr);
  Steps(1);
  car.GetOut();
  Steps(int(1.1f / Time::FixedDelta()));  // the driver's door swings open and shut first
  EXPECT_FALSE(car.Wheels->ActiveSelf());
  EXPECT_TRUE(car.VehicleSubstrateColider->ActiveSelf());
  car.Init();  // handed out by the pool again, as traffic
  EXPECT_TRUE(car.Wheels->ActiveSelf());
  EXPECT_FALSE(car.VehicleSubstrateColider->ActiveSelf());
  EXPECT_FLOAT_EQ(car.GetVehicleStatus()->Health.Current, car.GetVehicleStatus()->Health.Max);
  // While driven the car is on its driver's side; once he is out, on nobody's.
  auto& taker = SceneObject::Create("Driver").Add<HitEntity>();
  taker.faction = Faction::Player;
  car.Drive(&taker);
  EXPECT_EQ(car.GetVehicleStatus()->faction, Faction::Player);
  car.GetOut();
  EXPECT_EQ(car.GetVehicleStatus()->faction, Faction::NoneFaction);
  Steps(int(1.1f / Time::FixedDelta()));
  // Boarded again before the door has shut behind the last driver: the new ride stays on its wheels.
  car.Drive(nullptr);
  Steps(1);
  car.GetOut();
  Steps(5);
  car.Drive(nullptr);
  Steps(int(1.1f / Time::FixedDelta()));
  EXPECT_TRUE(car.controller);
  EXPECT_TRUE(car.Wheels->ActiveSelf());
  EXPECT_FALSE(car.VehicleSubstrateColider->ActiveSelf());
}

/// Counts the leaves the event bus tells, as a mission task that waits for one does.
struct LeaveCounter : Achievement {
  int leaves = 0;
  void GetOutVehicleEvent(DrivableVehicle* /*vehicle*/) override { ++leaves; }
};

// The leave is told once the driver's door has shut behind him, and only if he is still out: boarded again before
// then, a task would count a leave while he sits at the wheel. Out, in and out again within the door's time, the
// leave is told once, and every controller the rides took goes back.
TEST_F(DrivableVehicleTest, ALeaveIsToldOnceTheDoorShutsAndNotIfHeBoardedAgainBeforeThat) {
  SceneObject::Create("Pools").Add<PoolManager>();
  GameEventManager& bus = SceneObject::Create("Events").Add<GameEventManager>();
  LeaveCounter& counter = SceneObject::Create("Counter").Add<LeaveCounter>();
  bus.activeAchievements.push_back(&counter);
  DrivableCar& car = Place();
  Steps(20);
  const int doorShuts = int(1.1f / Time::FixedDelta());
  auto controllersUnderTheCar = [&] {
    std::vector<VehicleController*> found;
    car.Owner().GetAllInChildren<VehicleController>(found, true);
    return found.size();
  };
  car.Drive(nullptr);
  Steps(1);
  car.GetOut();
  Steps(5);
  EXPECT_EQ(counter.leaves, 0) << "not while the door still swings";
  Steps(doorShuts);
  EXPECT_EQ(counter.leaves, 1);

  car.Drive(nullptr);
  Steps(1);
  car.GetOut();
  Steps(5);
  car.Drive(nullptr);
  Steps(doorShuts);
  EXPECT_EQ(counter.leaves, 1) << "he is back at the wheel";
  EXPECT_EQ(controllersUnderTheCar(), 1u) << "only the ride's own controller";

  car.GetOut();
  Steps(5);
  car.Drive(nullptr);
  Steps(5);
  car.GetOut();
  Steps(doorShuts * 2);
  EXPECT_EQ(counter.leaves, 2) << "the last leave, told once";
  EXPECT_EQ(controllersUnderTheCar(), 0u) << "every controller went back";
  EXPECT_TRUE(car.VehicleSubstrateColider->ActiveSelf());
}

TEST_F(DrivableVehicleTest, InitWithoutAControllerTemplateFails) {
  DrivableCar& car = Place();
  car.VehicleControllerPrefab = nullptr;
  try {
    car.Init();
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Saloon(Clone) DrivableVehicle is missing VehicleControllerPrefab");
  }
  car.Drive(nullptr);
  EXPECT_FALSE(car.controller);
}

// A car put away while moving (a traffic car going home to its pool) comes out again at rest: it is placed at a
// lane's start and must not roll off it sideways or backwards with the motion of its last trip.
TEST_F(DrivableVehicleTest, EnablingHoldsTheWheelsWithoutMotorAndTheBodyAtRest) {
  DrivableCar& car = Place();
  Steps(1);
  for (WheelCollider* w : Wheels(car)) w->motorTorque = 150;
  Rigidbody& body = *car.MainRigidbody();
  body.SetVelocity(Vec3(3, 0, -4));
  body.SetAngularVelocity(Vec3(0, 1.5f, 0));
  Steps(1);
  car.Owner().SetActive(false);
  car.Owner().SetActive(true);
  for (WheelCollider* w : Wheels(car)) {
    EXPECT_EQ(w->motorTorque, 0.0f);
    EXPECT_EQ(w->brakeTorque, DrivableVehicle::kBrakeTorqueOnStart);
  }
  EXPECT_LT(Length(body.Velocity()), 1e-4f);
  EXPECT_LT(Length(body.AngularVelocity()), 1e-4f);
}

TEST_F(DrivableVehicleTest, ATippedCarRightsItselfAfterThreeSecondsOnlyWhenSlow) {
  DrivableCar& car = Place(Vec3(0, 2, 0));
  car.GetTransform().SetEulerAngles(Vec3(0, 30, 180));
  Steps(100);
  float before = car.resetTime;
  EXPECT_GT(before, 1.5f);
  EXPECT_GT(car.GetTransform().Up().y, -1.01f);
  Steps(80);  // past 3 s tipped
  EXPECT_GT(car.GetTransform().Up().y, 0.9f);
  EXPECT_NEAR(car.GetTransform().EulerAngles().y, 30, 2);
}

TEST_F(DrivableVehicleTest, AirborneWheelsGrowAndShrinkBackOnLanding) {
  SceneObject& o = SceneObject::Create("Wheel");
  o.transform.SetPosition(Vec3(0, 20, 0));
  auto& body = o.Add<Rigidbody>(50.0f);
  body.SetKinematic(true);
  auto& wheel = o.Add<WheelCollider>();
  wheel.radius = 0.4f;
  SceneObject::Create("Model", &o);
  auto& follower = o.Add<SimpleWheelController>();
  EXPECT_FLOAT_EQ(follower.maxWheelRadius, 0.6f);
  Steps(30);  // 0.6 s in the air: grows by a step every 0.1 s
  EXPECT_NEAR(wheel.radius, 0.4f + 6 * 0.02f, 1e-4f);
  Steps(100);
  EXPECT_NEAR(wheel.radius, 0.6f, 0.021f);
  EXPECT_LT(wheel.radius, 0.6f + 0.021f);
  o.transform.SetPosition(Vec3(0, 0.5f, 0));
  Steps(11);
  EXPECT_LT(wheel.radius, 0.6f - 0.039f);
  Steps(100);
  EXPECT_FLOAT_EQ(wheel.radius, 0.4f);
  wheel.radius = 0.55f;
  follower.ResetWheelCollider();
  EXPECT_FLOAT_EQ(wheel.radius, 0.4f);
  Steps(1);
  Vec3 p;
  Quat q;
  wheel.WorldPose(&p, &q);
  EXPECT_LT(Distance(o.Child(0)->transform.Position(), p), 1e-4f);
}

// A police crew getting out opens the driver's door: the model's parts are borrowed for the door's time, the car
// cannot be entered for its first half, and the parts come back to the pool closed for the next car.
TEST_F(DrivableVehicleTest, ADoorOpensOnBorrowedPartsThatComeBackClosed) {
  PoolManager& pools = SceneObject::Create("Pools").Add<PoolManager>();
  DrivableCar& car = Place();
  Steps(2);
  car.OpenVehicleDoor(VehicleDoor::LeftDoor, false);
  ASSERT_TRUE(car.vehicleSpecific);
  auto* parts = dynamic_cast<CarSpecific*>(car.vehicleSpecific.Get());
  ASSERT_TRUE(parts && parts->CarAnimator);
  SceneObject* borrowed = &parts->Owner();
  Transform* door = borrowed->transform.FindDeep("DoorL");
  ASSERT_NE(door, nullptr);
  const float time = parts->GetOutAnimationTime;
  car.OpenVehicleDoor(VehicleDoor::RightDoor, false);
  EXPECT_EQ(car.vehicleSpecific.Get(), parts) << "one door at a time";
  Steps(int(time * 0.3f / Time::FixedDelta()));
  EXPECT_FALSE(car.IsAbleToEnter()) << "while the door swings";
  Steps(int(time * 0.3f / Time::FixedDelta()));
  EXPECT_TRUE(car.IsAbleToEnter()) << "from half the door's time";
  // Cut short while open (the door stands as the swing left it): the parts come back closed.
  door->SetLocalRotation(QuatFromEuler(Vec3(0, 65, 0)));
  pools.ReturnToPool(borrowed);
  EXPECT_FALSE(car.vehicleSpecific);
  EXPECT_TRUE(car.IsAbleToEnter());
  EXPECT_EQ(door->LocalRotation(), kQuatIdentity) << "back in the template's pose";
  car.OpenVehicleDoor(VehicleDoor::LeftDoor, true);
  EXPECT_EQ(&car.vehicleSpecific->Owner(), borrowed) << "the same parts serve again";
  Steps(int((time + 0.2f) / Time::FixedDelta()));
  EXPECT_FALSE(car.vehicleSpecific) << "and go home once the door has shut";
}

}  // namespace
}  // namespace bay
