#include <gtest/gtest.h>

#include <memory>

#include "app/game_driver.h"
#include "content/layers.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/npc/driver_status.h"
#include "population/pedestrians/pedestrian_humanoid_controller.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "combat/weapons/weapon.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic_probe.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sectors/sector_manager.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {
namespace {

class TrafficDrivers : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScenes();
    ASSERT_TRUE(driver.Boot());
    ASSERT_TRUE(driver.WaitUntil([this] { return (seat = FirstSeatedDriver(&vehicle)) != nullptr; }, 15));
    traffic = &TrafficManager::Instance();
  }
  /// The NPC that came out of the car, found among the manager's pedestrians near the given point.
  BaseNPC* NpcNear(const Vec3& at, float within) const {
    for (const auto& npc : traffic->spawnedNpcs)
      if (npc && npc->Owner().ActiveInHierarchy() && Distance(npc->Owner().transform.Position(), at) < within)
        return npc.Get();
    return nullptr;
  }
  GameDriver driver{{.scene = "Game", .width = 160, .height = 90}};
  DummyDriver* seat = nullptr;
  DrivableVehicle* vehicle = nullptr;
  TrafficManager* traffic = nullptr;
};

// Pulled out by the hero, the driver comes out on the forced side as a pedestrian NPC counted by the traffic, the
// hero has committed a crime, and the car, its traffic driver gone, stands braked with nobody at the wheel.
TEST_F(TrafficDrivers, APulledOutDriverLeavesAsAPedestrianAndTheCarStops) {
  HitEntity* hero = SceneObject::FindWithTag("Player")->GetInChildren<HitEntity>();
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->faction, Faction::Player);
  int exits = 0;
  seat->DummyExitEvent.Add(nullptr, 1, [&] { ++exits; });
  const int pedestrians = traffic->currentPedestrianCount;
  const double crimes = FactionsManager::Instance().LastCrimeTime();
  seat->InitOutOfVehicle(true, hero, false);
  // Put at the way out with his gun out of sight, he draws it once he stands there.
  driver.Step(1);
  BaseNPC* leaving = traffic->spawnedNpcs.empty() ? nullptr : traffic->spawnedNpcs.back().Get();
  auto* brain = leaving ? dynamic_cast<SmartHumanoidController*>(leaving->CurrentController()) : nullptr;
  Weapon* gun = brain && brain->WeaponController ? brain->WeaponController->CurrentWeapon() : nullptr;
  ASSERT_NE(gun, nullptr) << "he comes out unarmed";
  EXPECT_FALSE(gun->Owner().ActiveSelf()) << "his gun shows while he is moved out of the car";
  driver.Step(3);
  EXPECT_TRUE(gun->Owner().ActiveSelf()) << "he never drew it";
  const VehicleProbe car = ProbeVehicle(*vehicle);
  EXPECT_FALSE(car.trafficDriven);
  EXPECT_FALSE(car.hasDummyDriver);
  EXPECT_EQ(car.motorTorque, 0);
  EXPECT_GT(car.brakeTorque, 0);
  EXPECT_EQ(exits, 1);
  BaseNPC* npc = NpcNear(car.exitPoint[DummyDriver::kForcedExit], 1.5f);
  ASSERT_NE(npc, nullptr) << "nobody at the forced exit";
  EXPECT_EQ(traffic->currentPedestrianCount, pedestrians + 1);
  EXPECT_EQ(npc->QuietControllerType, NPCControllerType::Pedestrian);
  EXPECT_GT(FactionsManager::Instance().LastCrimeTime(), crimes);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Shot dead at the wheel, the driver slumps there and the car stops; knocked out alive, a driver is thrown clear of
// his car as a ragdoll, gets up and walks the sidewalks where he fell. However far that is from the hero, he stays
// in play while his sector is active.
TEST_F(TrafficDrivers, ADeadDriverStopsTheCarAndAThrownOutOneGetsUpAndWalks) {
  DriverStatus* proxy = seat->Status();
  ASSERT_NE(proxy, nullptr);
  proxy->OnHit(DamageType::Bullet, nullptr, proxy->Health.Current + 1, Vec3(0), Vec3(0), 0);
  driver.Step(2);
  EXPECT_TRUE(seat->DriverDead);
  EXPECT_TRUE(seat->HaveDriver());
  VehicleProbe car = ProbeVehicle(*vehicle);
  EXPECT_FALSE(car.trafficDriven);
  EXPECT_EQ(car.motorTorque, 0);

  DrivableVehicle* other = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] { return (seat = FirstSeatedDriver(&other)) != nullptr && other != vehicle; }, 15));
  const int pedestrians = traffic->currentPedestrianCount;
  const Vec3 at = PoseOf(*other).position;
  // Thrown ahead, as by a blow from behind: out of the seat that way lies the dashboard, not a way out.
  seat->DropRagdoll(nullptr, PoseOf(*other).forward + Vec3(0, 0.3f, 0), true, false, 0);
  EXPECT_EQ(traffic->currentPedestrianCount, pedestrians + 1);
  EXPECT_FALSE(ProbeVehicle(*other).trafficDriven);
  ASSERT_FALSE(traffic->spawnedNpcs.empty());
  BaseNPC* thrown = traffic->spawnedNpcs.back().Get();
  ASSERT_NE(thrown, nullptr);
  auto sentHome = std::make_shared<bool>(false);
  PoolManager::Instance().AddBeforeReturnEvent(
      &thrown->Owner(), PoolEventProcessor::PoolEvent::Of(nullptr, 1, [sentHome](SceneObject&) { *sentHome = true; }));
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        return *sentHome || (thrown->Owner().ActiveInHierarchy() &&
                             dynamic_cast<PedestrianHumanoidController*>(thrown->CurrentController()));
      },
      12));
  ASSERT_FALSE(*sentHome) << "the thrown-out driver went back to his pool";
  const Vec3 up = thrown->Owner().transform.Position();
  EXPECT_LT(Distance(up, at), 8) << "he got up far from where his car stood";
  EXPECT_GT(Distance(up, SceneObject::FindWithTag("Player")->transform.Position()),
            SectorManager::Instance().SectorSize)
      << "the car stood near the hero";
  EXPECT_TRUE(SectorManager::Instance().IsInActiveSector(up));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Thrown towards a wall that stands against his door, a driver comes out of the car by the far side, not into
// the wall; with the door's side free he comes out there.
TEST_F(TrafficDrivers, AThrownOutDriverLeavesByASideWithRoomToFall) {
  const CarPose pose = PoseOf(*vehicle);
  const Vec3 door = ProbeVehicle(*vehicle).exitPoint[DummyDriver::kNormalExit];
  SceneObject& wall = SceneObject::Create("Wall");
  wall.layer = layers::kSimpleStaticObject;
  wall.transform.SetPositionAndRotation(door + Vec3(0, 1.5f, 0), LookRotation(pose.forward));
  wall.Add<BoxCollider>(Vec3(1.2f, 3, 12));
  driver.Step(1);
  const Vec3 at = PoseOf(*vehicle).position;
  const Vec3 right = PoseOf(*vehicle).right;
  const size_t before = traffic->spawnedNpcs.size();
  seat->DropRagdoll(nullptr, -pose.right + Vec3(0, 0.3f, 0), true, false, 0);
  ASSERT_EQ(traffic->spawnedNpcs.size(), before + 1);
  BaseNPC* thrown = traffic->spawnedNpcs.back().Get();
  ASSERT_NE(thrown, nullptr);
  EXPECT_GT(Dot(thrown->Owner().transform.Position() - at, right), 0.5f) << "he came out into the wall";
  SceneObject::DestroyImmediate(wall);

  DrivableVehicle* other = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] { return (seat = FirstSeatedDriver(&other)) != nullptr && other != vehicle; }, 15));
  const CarPose free = PoseOf(*other);
  seat->DropRagdoll(nullptr, -free.right + Vec3(0, 0.3f, 0), true, false, 0);
  BaseNPC* out = traffic->spawnedNpcs.back().Get();
  ASSERT_NE(out, nullptr);
  EXPECT_LT(Dot(out->Owner().transform.Position() - free.position, free.right), -0.5f) << "the door's side was free";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Thrown out by the hero, a driver is a crime against a person whether he will get up or not. Thrown out of a car
// that sinks, he knows the water stands 1.6 m above where he last stood on the bottom.
TEST_F(TrafficDrivers, ThrowingADriverOutIsACrimeAndOneFromASinkingCarKnowsTheWater) {
  HitEntity* hero = SceneObject::FindWithTag("Player")->GetInChildren<HitEntity>();
  ASSERT_NE(hero, nullptr);
  const struct {
    const char* what;
    bool canWakeUp, onWater;
  } cases[] = {{"knocked out", true, false}, {"thrown out for good", false, false}, {"out of a sinking car", true, true}};
  for (const auto& c : cases) {
    DrivableVehicle* car = nullptr;
    ASSERT_TRUE(driver.WaitUntil([&] { return (seat = FirstSeatedDriver(&car)) != nullptr; }, 15)) << c.what;
    const double crimes = FactionsManager::Instance().LastCrimeTime();
    driver.Step(1);
    seat->DropRagdoll(c.onWater ? nullptr : hero, PoseOf(*car).right + Vec3(0, 0.3f, 0), c.canWakeUp, c.onWater, 5);
    auto* status = traffic->spawnedNpcs.back()->Owner().Get<HumanoidStatusNPC>();
    ASSERT_NE(status, nullptr) << c.what;
    EXPECT_EQ(status->IsInWater, c.onWater) << c.what;
    EXPECT_FLOAT_EQ(status->LastWaterHeight, 5 - 1.6f) << c.what;
    EXPECT_EQ(FactionsManager::Instance().LastCrimeTime() > crimes, !c.onWater) << c.what;
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
