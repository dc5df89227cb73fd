#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/rigidbody.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {
namespace {

using MetroEntrance = PhysicsFixture;

// A car left in a station's doorway goes back to its pool, so the traffic can send it out again; a crate stays.
TEST_F(MetroEntrance, ClearingTheDoorwaySendsParkedCarsHomeAndLeavesOtherBodies) {
  PoolManager& pools = SceneObject::Create("Pools").Add<PoolManager>();
  SceneObject& car = SceneObject::CreateTemplate("Car");
  car.Add<Rigidbody>(900.0f).SetKinematic(true);
  car.Add<BoxCollider>(Vec3(1.8f, 1.4f, 4));
  car.Add<DrivableMotorcycle>();
  SceneObject::Create("Metro").Add<MetroManager>();
  SceneObject& station = SceneObject::Create("Station");
  station.transform.SetPositionAndRotation({20, 0, 0}, QuatFromEuler(Vec3(0, 90, 0)));
  Metro& metro = station.Add<Metro>();
  metro.DeathBoxCenter = Vec3(0, 1, 3);
  metro.DeathBoxHalfSize = Vec3(2.5f, 1.5f, 2.5f);
  // The box's centre lies 3 m along the station's forward, which the turn points along +x.
  SceneObject* parked = pools.GetFromPool(car, {23, 1, 0}, kQuatIdentity);
  SceneObject* away = pools.GetFromPool(car, {33, 1, 0}, kQuatIdentity);
  ASSERT_TRUE(parked && away);
  SceneObject& crate = SceneObject::Create("Crate");
  crate.transform.SetPosition({22, 1, 1});
  crate.Add<Rigidbody>(20.0f).SetKinematic(true);
  crate.Add<BoxCollider>(Vec3(1));
  Steps(1);

  metro.RemoveObstructive();
  Steps(1);
  EXPECT_EQ(metro.m_ObstructiveRigids.size(), 2u);
  ASSERT_TRUE(Ref<SceneObject>(parked)) << "returned, not destroyed";
  EXPECT_FALSE(pools.IsInUse(*parked));
  EXPECT_FALSE(parked->ActiveSelf());
  EXPECT_TRUE(pools.IsInUse(*away));
  EXPECT_TRUE(crate.ActiveSelf());
}

}  // namespace
}  // namespace bay
