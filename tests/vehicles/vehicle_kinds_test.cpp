// What the kinds beyond the car add of their own, on the real templates: the motorbike that is mounted at any speed,
// and the helicopter left with its rotor turning, which winds down, falls quiet and loses its drag.

#include <gtest/gtest.h>

#include <cmath>

#include "../platform/physics/physics_fixture.h"
#include "content/layers.h"
#include "content/vehicles/kind_templates.h"
#include "content/vehicles/vehicle_kit.h"
#include "platform/physics/physics.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/base_sound_controller.h"
#include "vehicles/two_wheel/bike_controller.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {
namespace {

class VehicleKindsTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Ground(200).layer = layers::kTerrain;
    SceneObject::Create("Pools").Add<PoolManager>();
    kinds = BuildKindTemplates(nullptr);
  }
  int StepsFor(float seconds) const { return static_cast<int>(std::lround(seconds / Time::FixedDelta())); }
  KindTemplates kinds;
};

// Unlike a car, a motorbike is mounted on the move and whatever it is tagged; only deep water keeps him off it.
TEST_F(VehicleKindsTest, AMotorbikeIsMountedAtSpeedAndWhenTaggedButNotDeepInWater) {
  SceneObject& o = Instantiate(*kinds.motorbike, Vec3(0, 0.6f, 0), kQuatIdentity);
  auto* bike = o.Get<DrivableMotorcycle>();
  ASSERT_NE(bike, nullptr);
  Steps(5);
  struct Case {
    float speed;
    const char* tag;
    bool deep, able;
  } cases[] = {{0, "", false, true}, {30, "", false, true}, {0, "Racer", false, true}, {0, "", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " m/s, tag '" << c.tag << "', deep " << c.deep);
    o.tag = c.tag;
    bike->MainRigidbody()->SetVelocity(Vec3(0, 0, c.speed));
    bike->DeepInWater = c.deep;
    EXPECT_EQ(bike->IsAbleToEnter(), c.able);
  }
}

// The motorbike's and the water scooter's engines are heard from the saddle at the level of a car's from its seat,
// under the radio and a crash, not twice as loud.
TEST_F(VehicleKindsTest, ARidersEngineIsHeardAtTheLevelOfADriversOwn) {
  for (SceneObject* kind : {kinds.motorbike, kinds.waterScooter}) {
    ASSERT_NE(kind, nullptr);
    SCOPED_TRACE(kind->name);
    SceneObject* controller = kind->Get<DrivableVehicle>()->VehicleControllerPrefab.Get();
    ASSERT_NE(controller, nullptr);
    const auto* level = controller->Get<BaseSoundController>();
    ASSERT_NE(level, nullptr) << "the engine follows the sound volume";
    EXPECT_FLOAT_EQ(level->VolumeEffect, vehicle_kit::kOwnEngineVolume);
  }
}

// Left with its blades turning, the helicopter loses one unit of blade speed per second of physics time; its drag
// follows the blade speed down, and at a standstill the blade sound stops and the drag is gone.
TEST_F(VehicleKindsTest, AHelicopterLeftWithItsBladesTurningWindsThemDown) {
  SceneObject& o = Instantiate(*kinds.helicopter, Vec3(0, 0.5f, 0), kQuatIdentity);
  auto* heli = o.Get<DrivableHelicopter>();
  ASSERT_NE(heli, nullptr);
  ASSERT_GT(heli->maxBladeRotateSpeed, 0);
  Steps(10);
  heli->SetCurrentBladesRotateSpeed(2);
  Steps(1);
  ASSERT_NE(heli->bladesAudioSource.Get(), nullptr);
  EXPECT_TRUE(heli->bladesAudioSource->IsPlaying()) << "the blades are heard while they turn";
  Steps(StepsFor(1) - 1);
  const float step = Time::FixedDelta();
  EXPECT_NEAR(heli->CurrentBladesRotateSpeed(), 1, step * 1.5f) << "one unit a second";
  EXPECT_NEAR(heli->MainRigidbody()->Drag(),
              heli->CurrentBladesRotateSpeed() / heli->maxBladeRotateSpeed * heli->RigidbodyMaxDrag, 1e-4f);
  Steps(StepsFor(1.5f));
  EXPECT_EQ(heli->CurrentBladesRotateSpeed(), 0);
  EXPECT_FALSE(heli->bladesAudioSource->IsPlaying()) << "quiet once they stand";
  EXPECT_EQ(heli->MainRigidbody()->Drag(), 0);
}

// A motorbike's start-up sets it to animate the rider's get-off; a water scooter, a motorbike kind afloat, keeps the
// exit it was set up with. Before, the scooter's was overwritten as well.
TEST_F(VehicleKindsTest, AMotorbikeAnimatesItsGetOffAndAScooterKeepsItsOwn) {
  for (SceneObject* kind : {kinds.motorbike, kinds.waterScooter}) {
    auto* bike = kind->Get<DrivableMotorcycle>();
    ASSERT_NE(bike, nullptr);
    bike->HasExitAnim = false;
    SceneObject& o = Instantiate(*kind, Vec3(0, 0.8f, 0), kQuatIdentity);
    Steps(2);
    const bool boat = kind == kinds.waterScooter;
    EXPECT_EQ(o.Get<DrivableMotorcycle>()->HasExitAnimation(), !boat) << kind->Name();
    bike->HasExitAnim = true;
    SceneObject::Destroy(o);
  }
}

// A hard knock of the bicycle reaches its rider's controller, which throws him off, only while the player sits in a
// vehicle: a controller left on a bicycle he is not (or no longer) on throws nobody.
TEST_F(VehicleKindsTest, ABicycleHandsItsKnocksToTheRiderOnlyWhileThePlayerRides) {
  auto& interactions = SceneObject::Create("Interactions").Add<PlayerInteractionsManager>();
  SceneObject& o = Instantiate(*kinds.bicycle, Vec3(0, 0.6f, 0), kQuatIdentity);
  auto* bike = o.Get<DrivableBike>();
  ASSERT_NE(bike, nullptr);
  auto& rider = SceneObject::Create("Rider").Add<BikeController>();
  bike->controller = &rider;
  Collision knock;
  knock.relativeVelocity = Vec3(0, 0, 20);
  knock.contacts.push_back(ContactPoint{Vec3(0, 0.5f, 1), Vec3(0, 0, -1)});
  for (bool riding : {false, true}) {
    SCOPED_TRACE(riding ? "riding" : "not riding");
    interactions.inVehicle = riding;
    rider.crashed = false;
    bike->OnCollisionEnter(knock);
    EXPECT_EQ(rider.crashed, riding);
  }
  bike->controller = nullptr;
}

// A motorbike or bicycle that went back to its pool lying on its side, its roll free, is handed out standing on its
// stand: nudged, it stays up. Before, it came out with the roll it had been let fall with, stood balanced on its
// wheels at its spot, and fell flat at the first brush.
TEST_F(VehicleKindsTest, ATwoWheelerHandedOutByItsPoolStandsOnItsStand) {
  PoolManager& pools = PoolManager::Instance();
  for (SceneObject* kind : {kinds.motorbike, kinds.bicycle}) {
    SCOPED_TRACE(kind->Name());
    SceneObject* o = pools.GetFromPool(*kind, Vec3(0, 0.6f, 0), kQuatIdentity);
    ASSERT_NE(o, nullptr);
    Rigidbody* body = o->Get<Rigidbody>();
    body->SetLocks(kLockNone);  // let fall, as a thrown rider leaves it
    pools.ReturnToPool(o);
    o = pools.GetFromPool(*kind, Vec3(0, 0.6f, 0), kQuatIdentity);
    ASSERT_EQ(o->Get<Rigidbody>(), body) << "the same one again";
    Steps(StepsFor(1));
    body->SetAngularVelocity(o->transform.Forward() * 0.5f);
    Steps(StepsFor(2));
    EXPECT_GT(o->transform.Up().y, 0.95f) << "still standing";
    pools.ReturnToPool(o);
  }
}

}  // namespace
}  // namespace bay
